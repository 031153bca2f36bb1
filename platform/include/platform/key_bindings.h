// The compiled-in binding table from physical keys (as the terminal library
// reports them) to the programs' keys. A pure function, so tests can call it
// without a terminal.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace platform {

// Key codes of the terminal library (ncurses) that the table binds. The
// terminal layer checks at compile time that they match the library's.
constexpr int NC_KEY_DOWN = 0402;
constexpr int NC_KEY_UP = 0403;
constexpr int NC_KEY_LEFT = 0404;
constexpr int NC_KEY_RIGHT = 0405;
constexpr int NC_KEY_HOME = 0406;
constexpr int NC_KEY_BACKSPACE = 0407;
constexpr int NC_KEY_F0 = 0410;  // F(n) is NC_KEY_F0 + n
constexpr int NC_KEY_DC = 0512;
constexpr int NC_KEY_IC = 0513;
constexpr int NC_KEY_NPAGE = 0522;
constexpr int NC_KEY_PPAGE = 0523;
constexpr int NC_KEY_ENTER = 0527;
constexpr int NC_KEY_BTAB = 0541;
constexpr int NC_KEY_END = 0550;

// Codes the terminal library gives keys it knows only by extended name;
// they differ between terminals and are looked up at start. -1: unknown.
struct ExtendedKeyCodes {
  int ctrl_pgup = -1;  // kPRV5
  int ctrl_pgdn = -1;  // kNXT5
};

struct PhysicalKey {
  int code = 0;               // key code, or the character's code point
  bool function_key = false;  // came as a key code, not a character
  bool alt = false;           // preceded by Esc within the escape delay
};

// The key the programs get, or nothing when the key is not bound (unbound
// function keys, control characters, characters CP437 lacks).
std::optional<Key> BindKey(const PhysicalKey& key, const ExtendedKeyCodes& extended = {});

// An escape sequence that the terminal library passed on as characters
// because the terminal's description does not list it (the keypad in
// application mode, keys of another terminal, bracketed paste marks). It is
// read whole by the grammar of control sequences, so that its tail is never
// typed: CSI is ESC [ then parameter bytes 0x30-0x3F, intermediate bytes
// 0x20-0x2F and one final byte 0x40-0x7E; SS3 is ESC O with the same shape;
// the Linux console's ESC [ [ x is one more. A sequence of a key the
// programs know gives that key; any other is dropped.
class EscapeSequence {
 public:
  // Whether the character after ESC starts a sequence.
  static bool Starts(int ch) { return ch == '[' || ch == 'O'; }
  explicit EscapeSequence(int intro) : intro_(intro) {}

  enum class Step {
    MORE,    // the sequence goes on
    DONE,    // ch ended it
    BROKEN,  // ch is no part of a sequence: the sequence so far is dropped
             // and ch is a key of its own
  };
  Step Feed(int ch);
  // The key a finished sequence stands for; nothing when it is not bound.
  std::optional<Key> Bound() const;

 private:
  int intro_;
  std::string body_;  // parameter and intermediate bytes
  int final_ = 0;
  bool console_ = false;  // ESC [ [: one final byte follows
};

// Whether ESC O final_byte is a key of the keypad in application mode: a
// digit, the point, an operator, '=' or Enter. Terminal descriptions name
// some of these as keys of their own and not others; the terminal layer has
// the terminal library pass all of them on as characters, so that each is
// read by EscapeSequence from its bytes and means the same under every TERM.
bool IsKeypadFinal(int final_byte);

// The longest a terminal takes between the characters of one sequence.
constexpr int ESCAPE_SEQUENCE_GAP_MS = 100;

// Built-in name of a logical key; empty for keys without a binding.
std::string_view DefaultKeyName(int logical_key);

}  // namespace platform
