#include "platform/key_bindings.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

constexpr ExtendedKeyCodes EXTENDED{0x230, 0x231};
constexpr int F(int n) { return NC_KEY_F0 + n; }

struct BindCase {
  const char* what;
  PhysicalKey key;
  std::optional<Key> expected;
};

std::optional<Key> L(uint8_t k) { return Key::Logical(k); }
std::optional<Key> C(uint8_t c) { return Key::Char(c); }
constexpr std::nullopt_t DROPPED = std::nullopt;

PhysicalKey Fn(int code) { return {code, true, false}; }
PhysicalKey Ch(int code) { return {code, false, false}; }
PhysicalKey Alt(int code) { return {code, false, true}; }

std::string Describe(const std::optional<Key>& k) {
  if (!k) return "dropped";
  return (k->logical ? "logical " : "char ") + std::to_string(k->code);
}

TEST(KeyBindings, Table) {
  const BindCase cases[] = {
      {"Esc", Ch(0x1B), L(0)},
      {"KEY_ENTER", Fn(NC_KEY_ENTER), L(7)},
      {"CR", Ch('\r'), L(7)},
      {"LF", Ch('\n'), L(7)},
      {"F1", Fn(F(1)), L(8)},
      {"F2", Fn(F(2)), L(25)},
      {"F3", Fn(F(3)), L(26)},
      {"F4", Fn(F(4)), L(27)},
      {"F5", Fn(F(5)), L(9)},
      {"F6", Fn(F(6)), L(28)},
      {"F7", Fn(F(7)), L(29)},
      {"F8", Fn(F(8)), L(31)},
      {"F9", Fn(F(9)), L(32)},
      {"F10", Fn(F(10)), L(33)},
      {"F11", Fn(F(11)), L(30)},
      {"F12", Fn(F(12)), L(24)},
      {"shifted F1 is not bound", Fn(F(13)), DROPPED},
      {"Up", Fn(NC_KEY_UP), L(12)},
      {"Down", Fn(NC_KEY_DOWN), L(13)},
      {"Left", Fn(NC_KEY_LEFT), L(14)},
      {"Right", Fn(NC_KEY_RIGHT), L(15)},
      {"Home", Fn(NC_KEY_HOME), L(18)},
      {"End", Fn(NC_KEY_END), L(19)},
      {"PgUp", Fn(NC_KEY_PPAGE), L(20)},
      {"PgDn", Fn(NC_KEY_NPAGE), L(21)},
      {"Ctrl-PgUp", Fn(EXTENDED.ctrl_pgup), L(16)},
      {"Ctrl-PgDn", Fn(EXTENDED.ctrl_pgdn), L(17)},
      {"Shift-Tab", Fn(NC_KEY_BTAB), L(22)},
      {"Tab", Ch('\t'), L(23)},
      {"KEY_BACKSPACE", Fn(NC_KEY_BACKSPACE), L(3)},
      {"DEL as Backspace", Ch(0x7F), L(3)},
      {"Ctrl-H as Backspace", Ch(0x08), L(3)},
      {"Delete", Fn(NC_KEY_DC), L(5)},
      {"Insert", Fn(NC_KEY_IC), L(11)},
      {"Ctrl-X", Ch(0x18), L(1)},
      {"Alt-x", Alt('x'), L(1)},
      {"Alt-X", Alt('X'), L(1)},
      {"Ctrl-U", Ch(0x15), L(2)},
      {"Ctrl-O", Ch(0x0F), L(4)},
      {"Ctrl-E", Ch(0x05), L(6)},
      {"Ctrl-T", Ch(0x14), L(10)},
      {"Ctrl-L", Ch(0x0C), L(34)},
      {"Alt-1", Alt('1'), L(8)},
      {"Alt-2", Alt('2'), L(25)},
      {"Alt-5", Alt('5'), L(9)},
      {"Alt-9", Alt('9'), L(32)},
      {"Alt-0", Alt('0'), L(33)},
      {"Alt with another letter", Alt('a'), DROPPED},
      {"Alt with a control key keeps the control key", Alt('\r'), L(7)},
      {"Ctrl-G", Ch(0x07), DROPPED},
      {"Ctrl-@", Ch(0x00), DROPPED},
      {"Ctrl-A", Ch(0x01), DROPPED},
      {"Ctrl-Z", Ch(0x1A), DROPPED},
      {"Ctrl-\\", Ch(0x1C), DROPPED},
      {"Ctrl-_", Ch(0x1F), DROPPED},
      {"space", Ch(' '), C(0x20)},
      {"a", Ch('a'), C(0x61)},
      {"x is a plain letter", Ch('x'), C(0x78)},
      {"digit without Alt", Ch('1'), C(0x31)},
      {"tilde", Ch('~'), C(0x7E)},
      {"e acute", Ch(0xE9), C(0x82)},
      {"sharp s", Ch(0xDF), C(0xE1)},
      {"degree", Ch(0xB0), C(0xF8)},
      {"C1 control", Ch(0x85), DROPPED},
      {"euro, not in CP437", Ch(0x20AC), DROPPED},
      {"unknown function key", Fn(NC_KEY_F0 + 63), DROPPED},
      {"function code equal to a character is still a function key", Fn('a'), DROPPED},
      {"negative code", Ch(-1), DROPPED},
  };
  for (const BindCase& c : cases) {
    EXPECT_EQ(Describe(BindKey(c.key, EXTENDED)), Describe(c.expected)) << c.what;
  }
}

TEST(KeyBindings, UnknownExtendedCodesBindNothing) {
  // Without kPRV5/kNXT5 in the terminal description the codes stay -1;
  // no key may then turn into Ctrl-PgUp/PgDn.
  EXPECT_FALSE(BindKey(Fn(-1), ExtendedKeyCodes{}).has_value());
  EXPECT_FALSE(BindKey(Fn(0x230), ExtendedKeyCodes{}).has_value());
}

TEST(KeyBindings, DefaultNames) {
  const char* names[] = {
      "Esc",  "Ctrl-X", "Ctrl-U",    "Backspace", "Ctrl-O", "Del",  "Ctrl-E", "Enter", "F1",
      "F5",   "Ctrl-T", "Ins",       "Up",        "Down",   "Left", "Right",  "Ctrl-PgUp",
      "Ctrl-PgDn", "Home", "End",    "PgUp",      "PgDn",   "Shift-Tab", "Tab", "F12", "F2",
      "F3",   "F4",     "F6",        "F7",        "F11",    "F8",   "F9",     "F10", "Ctrl-L",
  };
  for (int k = 0; k < 35; ++k) EXPECT_EQ(DefaultKeyName(k), names[k]) << "key " << k;
  EXPECT_EQ(DefaultKeyName(35), "");
  EXPECT_EQ(DefaultKeyName(LOGICAL_KEY_COUNT - 1), "");
  EXPECT_EQ(DefaultKeyName(-1), "");
}

}  // namespace
}  // namespace platform
