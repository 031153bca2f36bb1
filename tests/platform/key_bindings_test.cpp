#include "platform/key_bindings.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// BindKey takes these two codes as an argument. The table reads them back through the fields, so
// its rows still hold if the numbers change.
constexpr ExtendedKeyCodes EXTENDED{0x230, 0x231};
constexpr int F(int n) { return NC_KEY_F0 + n; }

// An empty expected value means that the key must be dropped, not that the row is unchecked.
struct BindCase {
  const char* what;
  PhysicalKey key;
  std::optional<Key> expected;
};

std::optional<Key> L(uint8_t k) { return Key::Logical(k); }
std::optional<Key> C(uint8_t c) { return Key::Char(c); }
constexpr std::nullopt_t DROPPED = std::nullopt;

// The second member marks a function code and the third marks Alt, so one number can mean
// different keys: 'a' is typed as a character through Ch but dropped through Fn.
PhysicalKey Fn(int code) { return {code, true, false}; }
PhysicalKey Ch(int code) { return {code, false, false}; }
PhysicalKey Alt(int code) { return {code, false, true}; }

// The prefix keeps the two kinds of key apart when their codes are equal: logical 7 and character
// 7 give different texts. A missing key has its own word, so it can be compared like the others.
std::string Describe(const std::optional<Key>& k) {
  if (!k) return "dropped";
  return (k->logical ? "logical " : "char ") + std::to_string(k->code);
}

TEST(KeyBindings, Table) {
  // Characters enter as Unicode and leave as CP437, so e acute goes from 0xE9 to 0x82, while the
  // euro sign has no place there and is dropped. Alt with a digit stands in for a function key:
  // Alt-1 gives logical 8 as F1 does, and Alt-0 gives 33 as F10 does. Logical numbers do not
  // follow the order of the function keys, as F5 is 9 but F11 is 30.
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
  // The same code binds to Ctrl-PgUp or Ctrl-PgDn when EXTENDED is passed, so the binding must
  // come from the argument and not from a fixed number.
  EXPECT_FALSE(BindKey(Fn(0x230), ExtendedKeyCodes{}).has_value());
}

// Sequences the terminal library passed on as characters: the bytes after
// ESC, what they end in, and the key they give.
struct SequenceCase {
  const char* bytes;  // from the character after ESC
  // MORE here means that the bytes run out before the sequence ends.
  EscapeSequence::Step last;
  std::optional<Key> expected;
};

// Feeding starts at index 1 because the constructor has taken the first byte, so bytes must not be
// empty. On return, fed is the index after the last byte taken: for "[6~" the tilde gives DONE and
// fed is 3, the terminating zero. If a sequence ended too soon, fed would point at a leftover
// byte, which the caller checks.
std::string FeedSequence(const SequenceCase& c, size_t& fed) {
  EscapeSequence sequence(c.bytes[0]);
  EscapeSequence::Step step = EscapeSequence::Step::MORE;
  for (fed = 1; c.bytes[fed] != '\0' && step == EscapeSequence::Step::MORE; ++fed) {
    // Where char is signed, a byte above 0x7F would otherwise arrive as a negative number.
    step = sequence.Feed(static_cast<unsigned char>(c.bytes[fed]));
  }
  if (step == EscapeSequence::Step::MORE) return "unfinished";
  if (step == EscapeSequence::Step::BROKEN) return "broken";
  return Describe(sequence.Bound());
}

TEST(EscapeSequences, AreReadWholeAndBoundOrDropped) {
  using S = EscapeSequence::Step;
  // The number after the semicolon is the modifier: 1 is none, so "[1;1A" is plain Up, and 5 is
  // Ctrl, so "[5;5~" gives the first-page key while "[5;2~" with Shift is dropped. A second
  // bracket must not end the sequence, although it lies in the range of final bytes; otherwise the
  // A of "[[A" would be left over and typed as a letter.
  const SequenceCase cases[] = {
      // The keypad in application mode, Num Lock on.
      {"Op", S::DONE, C('0')}, {"Oq", S::DONE, C('1')}, {"Or", S::DONE, C('2')},
      {"Os", S::DONE, C('3')}, {"Ot", S::DONE, C('4')}, {"Ou", S::DONE, C('5')},
      {"Ov", S::DONE, C('6')}, {"Ow", S::DONE, C('7')}, {"Ox", S::DONE, C('8')},
      {"Oy", S::DONE, C('9')}, {"On", S::DONE, C('.')}, {"Ol", S::DONE, C(',')},
      {"Oj", S::DONE, C('*')}, {"Ok", S::DONE, C('+')}, {"Om", S::DONE, C('-')},
      {"Oo", S::DONE, C('/')}, {"OX", S::DONE, C('=')}, {"OM", S::DONE, L(LK_ENTER)},
      // Num Lock off: the cursor keys in either form; the centre key is none.
      {"OF", S::DONE, L(LK_END)}, {"OB", S::DONE, L(LK_DOWN)}, {"OH", S::DONE, L(LK_HOME)},
      {"[F", S::DONE, L(LK_END)}, {"[B", S::DONE, L(LK_DOWN)}, {"[6~", S::DONE, L(LK_PGDN)},
      {"[2~", S::DONE, L(LK_INSERT)}, {"[3~", S::DONE, L(LK_DELETE)},
      {"OE", S::DONE, DROPPED}, {"[E", S::DONE, DROPPED}, {"[G", S::DONE, DROPPED},
      // Keys of other terminals that the description may not list.
      {"OP", S::DONE, L(LK_HELP)}, {"[11~", S::DONE, L(LK_HELP)}, {"[15~", S::DONE, L(LK_FILE)},
      {"[21~", S::DONE, L(LK_F10)}, {"[24~", S::DONE, L(LK_F12)}, {"[Z", S::DONE, L(LK_BACKTAB)},
      {"[5;5~", S::DONE, L(LK_FIRST_PAGE)}, {"[6;5~", S::DONE, L(LK_LAST_PAGE)},
      {"[1;1A", S::DONE, L(LK_UP)}, {"[[A", S::DONE, L(LK_HELP)}, {"[[E", S::DONE, L(LK_FILE)},
      // Read whole and dropped: never a character typed.
      {"OM", S::DONE, L(LK_ENTER)},
      {"[25~", S::DONE, DROPPED},      // F13
      {"[200~", S::DONE, DROPPED},     // bracketed paste starts
      {"[201~", S::DONE, DROPPED},     // and ends
      {"[1;5A", S::DONE, DROPPED},     // Ctrl-Up
      {"[5;2~", S::DONE, DROPPED},     // Shift-PgUp
      {"[?1;2c", S::DONE, DROPPED},    // a terminal's answer
      {"[1;2;3~", S::DONE, DROPPED},
      {"[ q", S::DONE, DROPPED},       // with an intermediate byte
      {"O2P", S::DONE, DROPPED},       // SS3 with a modifier
      {"[99999~", S::DONE, DROPPED},
      {"[[z", S::DONE, DROPPED},
      // Not a sequence after all: the byte that breaks it is a key of its own.
      {"[2\r", S::BROKEN, DROPPED},
      {"[\x1b", S::BROKEN, DROPPED},
      {"O\x7f", S::BROKEN, DROPPED},
      {"[[\x01", S::BROKEN, DROPPED},
      {"[123", S::MORE, DROPPED},
  };
  for (const SequenceCase& c : cases) {
    size_t fed = 0;
    const std::string result = FeedSequence(c, fed);
    // Uses the same words as FeedSequence, so a wrong step and a wrong key both show up as
    // differing text.
    std::string expected = c.last == S::DONE     ? Describe(c.expected)
                           : c.last == S::BROKEN ? "broken"
                                                 : "unfinished";
    EXPECT_EQ(result, expected) << "ESC " << c.bytes;
    // A sequence ends at its final byte: nothing after it is taken.
    EXPECT_EQ(c.bytes[fed], '\0') << "ESC " << c.bytes << " stopped early";
  }
}

// The terminal layer has the library pass exactly these SS3 finals on as
// characters; any other keeps the code the terminal's description gives it.
TEST(EscapeSequences, TheKeypadFinalsAreTheApplicationKeypad) {
  struct FinalCase {
    int final_byte;
    bool keypad;
  };
  const FinalCase cases[] = {
      {'p', true},  {'q', true},  {'r', true},  {'s', true},  {'t', true},  {'u', true},
      {'v', true},  {'w', true},  {'x', true},  {'y', true},  {'n', true},  {'l', true},
      {'j', true},  {'k', true},  {'m', true},  {'o', true},  {'X', true},  {'M', true},
      // Num Lock off: the cursor keys and the centre key keep their codes.
      {'A', false}, {'B', false}, {'C', false}, {'D', false}, {'H', false}, {'F', false},
      {'E', false},
      // PF1-PF4 are function keys, ESC O I is Tab.
      {'P', false}, {'Q', false}, {'R', false}, {'S', false}, {'I', false},
      // Not finals, or not a byte at all although the low byte would be one.
      {'2', false}, {'[', false}, {0x7F, false}, {0, false}, {-1, false},
      {0x100 + 'p', false}, {0x100 + 'M', false},
  };
  for (const FinalCase& c : cases) {
    EXPECT_EQ(IsKeypadFinal(c.final_byte), c.keypad) << "final " << c.final_byte;
  }
}

// A keypad final passed on as characters must type its key when it is read
// back from the bytes; a final that types a character or Enter and is not
// passed on would type under one TERM and not under another.
TEST(EscapeSequences, EveryFinalThatTypesOrEntersIsAKeypadFinal) {
  for (int final_byte = 0x40; final_byte <= 0x7E; ++final_byte) {
    EscapeSequence sequence('O');
    ASSERT_EQ(sequence.Feed(final_byte), EscapeSequence::Step::DONE) << final_byte;
    const std::optional<Key> key = sequence.Bound();
    const bool types = key && (!key->logical || key->Is(LK_ENTER));
    EXPECT_EQ(IsKeypadFinal(final_byte), types)
        << "ESC O " << static_cast<char>(final_byte) << " gives " << Describe(key);
  }
}

// Digits are valid parameter bytes and never end a sequence, so the reader has to give up by
// itself or it would swallow input without end. The cap of 1000 stops the loop if it does not, and
// then both checks fail. The exact limit is left open as long as it is below 100.
TEST(EscapeSequences, ARunawaySequenceBreaksOff) {
  EscapeSequence sequence('[');
  EscapeSequence::Step step = EscapeSequence::Step::MORE;
  int fed = 0;
  while (step == EscapeSequence::Step::MORE && fed < 1000) {
    step = sequence.Feed('1');
    ++fed;
  }
  EXPECT_EQ(step, EscapeSequence::Step::BROKEN);
  EXPECT_LT(fed, 100);
}

TEST(KeyBindings, DefaultNames) {
  // The position is the logical key number, so the order must match the binding table: entry 8 is
  // F1, which that table binds to logical 8.
  const char* names[] = {
      "Esc",  "Ctrl-X", "Ctrl-U",    "Backspace", "Ctrl-O", "Del",  "Ctrl-E", "Enter", "F1",
      "F5",   "Ctrl-T", "Ins",       "Up",        "Down",   "Left", "Right",  "Ctrl-PgUp",
      "Ctrl-PgDn", "Home", "End",    "PgUp",      "PgDn",   "Shift-Tab", "Tab", "F12", "F2",
      "F3",   "F4",     "F6",        "F7",        "F11",    "F8",   "F9",     "F10", "Ctrl-L",
  };
  // The bound is the number of names above and has to change with the list, or new names go
  // unchecked or the loop reads past its end.
  for (int k = 0; k < 35; ++k) EXPECT_EQ(DefaultKeyName(k), names[k]) << "key " << k;
  // Tries the edges: the first number after the listed names, the last logical key and a negative
  // number.
  EXPECT_EQ(DefaultKeyName(35), "");
  EXPECT_EQ(DefaultKeyName(LOGICAL_KEY_COUNT - 1), "");
  EXPECT_EQ(DefaultKeyName(-1), "");
}

}  // namespace
}  // namespace platform
