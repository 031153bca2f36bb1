#include "platform/key_bindings.h"

#include <array>

#include "platform/codepage.h"

namespace platform {
namespace {

constexpr int CTRL_E = 0x05;
constexpr int CTRL_H = 0x08;
constexpr int TAB = 0x09;
constexpr int LINE_FEED = 0x0A;
constexpr int CTRL_L = 0x0C;
constexpr int CARRIAGE_RETURN = 0x0D;
constexpr int CTRL_O = 0x0F;
constexpr int CTRL_T = 0x14;
constexpr int CTRL_U = 0x15;
constexpr int CTRL_X = 0x18;
constexpr int ESCAPE = 0x1B;
constexpr int DEL = 0x7F;

struct Binding {
  int code;
  uint8_t logical;
};

constexpr std::array<Binding, 24> FUNCTION_KEYS = {{
    {NC_KEY_F0 + 1, LK_HELP},     {NC_KEY_F0 + 2, LK_F2},
    {NC_KEY_F0 + 3, LK_F3},       {NC_KEY_F0 + 4, LK_F4},
    {NC_KEY_F0 + 5, LK_FILE},     {NC_KEY_F0 + 6, LK_F6},
    {NC_KEY_F0 + 7, LK_F7},       {NC_KEY_F0 + 8, LK_F8},
    {NC_KEY_F0 + 9, LK_F9},       {NC_KEY_F0 + 10, LK_F10},
    {NC_KEY_F0 + 11, LK_F11},     {NC_KEY_F0 + 12, LK_F12},
    {NC_KEY_UP, LK_UP},           {NC_KEY_DOWN, LK_DOWN},
    {NC_KEY_LEFT, LK_LEFT},       {NC_KEY_RIGHT, LK_RIGHT},
    {NC_KEY_HOME, LK_HOME},       {NC_KEY_END, LK_END},
    {NC_KEY_PPAGE, LK_PGUP},      {NC_KEY_NPAGE, LK_PGDN},
    {NC_KEY_BTAB, LK_BACKTAB},    {NC_KEY_BACKSPACE, LK_BACKSPACE},
    {NC_KEY_DC, LK_DELETE},       {NC_KEY_IC, LK_INSERT},
}};

// Several codes share a logical key because terminals differ: Enter may arrive as carriage return
// or line feed, Backspace as 0x7F or 0x08.
constexpr std::array<Binding, 12> CONTROL_CHARS = {{
    {ESCAPE, LK_ESC},
    {CARRIAGE_RETURN, LK_ENTER},
    {LINE_FEED, LK_ENTER},
    {TAB, LK_TAB},
    {DEL, LK_BACKSPACE},
    {CTRL_H, LK_BACKSPACE},
    {CTRL_X, LK_EXIT},
    {CTRL_U, LK_RESTORE},
    {CTRL_O, LK_FIELD_HELP},
    {CTRL_E, LK_EDIT_END},
    {CTRL_T, LK_FLIP},
    {CTRL_L, LK_REDRAW},
}};

// Indexed by logical key code, so the order must follow the numbering of the logical keys.
constexpr std::array<std::string_view, 35> NAMES = {
    "Esc",    "Ctrl-X", "Ctrl-U",    "Backspace", "Ctrl-O",    "Del",       "Ctrl-E",
    "Enter",  "F1",     "F5",        "Ctrl-T",    "Ins",       "Up",        "Down",
    "Left",   "Right",  "Ctrl-PgUp", "Ctrl-PgDn", "Home",      "End",       "PgUp",
    "PgDn",   "Shift-Tab", "Tab",    "F12",       "F2",        "F3",        "F4",
    "F6",     "F7",     "F11",       "F8",        "F9",        "F10",       "Ctrl-L",
};

template <size_t N>
std::optional<Key> Find(const std::array<Binding, N>& table, int code) {
  for (const Binding& b : table) {
    if (b.code == code) return Key::Logical(b.logical);
  }
  return std::nullopt;
}

// The codes for Ctrl-PgUp and Ctrl-PgDn are supplied by the caller at run time, which is why they
// can't stand in the constant table. Callers that have none pass an empty set.
std::optional<Key> BindFunctionKey(int code, const ExtendedKeyCodes& extended) {
  if (code == NC_KEY_ENTER) return Key::Logical(LK_ENTER);
  // Extended codes are only valid when found; -1 never matches a real key.
  if (extended.ctrl_pgup >= 0 && code == extended.ctrl_pgup) return Key::Logical(LK_FIRST_PAGE);
  if (extended.ctrl_pgdn >= 0 && code == extended.ctrl_pgdn) return Key::Logical(LK_LAST_PAGE);
  return Find(FUNCTION_KEYS, code);
}

// Alt-digits stand in for the F-keys that terminal emulators keep for
// themselves; Alt-X is the exit key as on the PC.
std::optional<Key> BindAltChar(int code) {
  // Alt-1 becomes F1 and so LK_HELP; Alt-0 below stands for F10.
  if (code >= '1' && code <= '9') return BindFunctionKey(NC_KEY_F0 + (code - '0'), {});
  if (code == '0') return Key::Logical(LK_F10);
  if (code == 'x' || code == 'X') return Key::Logical(LK_EXIT);
  return std::nullopt;
}

// The keypad in application mode (SS3 with these finals): Num Lock on
// gives its digits, point and operators; with Num Lock off the terminal
// sends the cursor keys instead, which are bound as they are.
constexpr std::string_view KEYPAD_FINALS = "pqrstuvwxyjkmnolX";
constexpr std::string_view KEYPAD_CHARS = "0123456789*+-./,=";
constexpr int KEYPAD_ENTER_FINAL = 'M';

// Shared by SS3 and CSI sequences, as terminals send the cursor keys and F1 to F4 with the same
// final letters in either form.
std::optional<Key> BindCursorFinal(int final_byte) {
  switch (final_byte) {
    case 'A': return Key::Logical(LK_UP);
    case 'B': return Key::Logical(LK_DOWN);
    case 'C': return Key::Logical(LK_RIGHT);
    case 'D': return Key::Logical(LK_LEFT);
    case 'H': return Key::Logical(LK_HOME);
    case 'F': return Key::Logical(LK_END);
    case 'P': return BindFunctionKey(NC_KEY_F0 + 1, {});
    case 'Q': return BindFunctionKey(NC_KEY_F0 + 2, {});
    case 'R': return BindFunctionKey(NC_KEY_F0 + 3, {});
    case 'S': return BindFunctionKey(NC_KEY_F0 + 4, {});
    default: return std::nullopt;
  }
}

std::optional<Key> BindSs3(int final_byte) {
  if (size_t at = KEYPAD_FINALS.find(static_cast<char>(final_byte)); at != std::string_view::npos) {
    return Key::Char(static_cast<uint8_t>(KEYPAD_CHARS[at]));
  }
  if (final_byte == KEYPAD_ENTER_FINAL) return Key::Logical(LK_ENTER);
  if (final_byte == 'I') return Key::Logical(LK_TAB);
  return BindCursorFinal(final_byte);
}

// The editing keys of CSI n ~ (VT220 and xterm numbering).
std::optional<Key> BindTildeKey(int n) {
  switch (n) {
    // Home and End each have two numbers, depending on the terminal.
    case 1: case 7: return Key::Logical(LK_HOME);
    case 2: return Key::Logical(LK_INSERT);
    case 3: return Key::Logical(LK_DELETE);
    case 4: case 8: return Key::Logical(LK_END);
    case 5: return Key::Logical(LK_PGUP);
    case 6: return Key::Logical(LK_PGDN);
    default: break;
  }
  // The position in this table gives the F-key, because the numbering has gaps at 16 and 22. So 15
  // is at index 4 and means F5, and 17 at index 5 means F6.
  constexpr std::array<int, 12> F_KEYS = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  for (size_t i = 0; i < F_KEYS.size(); ++i) {
    if (F_KEYS[i] == n) return BindFunctionKey(NC_KEY_F0 + static_cast<int>(i) + 1, {});
  }
  return std::nullopt;
}

// Parameters "n;m" as numbers (missing ones count as 1); false when the
// body holds anything else (private markers, intermediates, a third one).
bool ParseParameters(const std::string& body, int& n, int& modifier) {
  // Both start at 1, so an empty body gives 1 and 1, ";5" gives 1 and 5, and "6;5" gives 6 and 5.
  n = 1;
  modifier = 1;
  int* target = &n;
  bool digits = false;
  int value = 0;
  for (char c : body) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      // Bounds the value before the next digit could make it overflow.
      if (value > 9999) return false;
      digits = true;
    } else if (c == ';' && target == &n) {
      if (digits) n = value;
      // Moving the target also makes a second semicolon fail the test above, which rejects a third
      // parameter.
      target = &modifier;
      value = 0;
      digits = false;
    } else {
      return false;
    }
  }
  // The last number has no semicolon after it, so it is stored here.
  if (digits) *target = value;
  return true;
}

// Terminals send 1 plus a bit mask of the modifiers; Ctrl is bit 4, hence 5.
constexpr int CTRL_MODIFIER = 5;

// Ctrl-PgDn arrives as body "6;5" with final '~' and gives LK_LAST_PAGE.
std::optional<Key> BindCsi(const std::string& body, int final_byte) {
  int n = 1, modifier = 1;
  if (!ParseParameters(body, n, modifier)) return std::nullopt;
  if (final_byte == '~') {
    if (modifier == 1) return BindTildeKey(n);
    if (modifier == CTRL_MODIFIER && n == 5) return Key::Logical(LK_FIRST_PAGE);
    if (modifier == CTRL_MODIFIER && n == 6) return Key::Logical(LK_LAST_PAGE);
    return std::nullopt;
  }
  // A cursor key with a modifier is left unbound and not taken for the plain key: Ctrl-Up, "1;5"
  // with final 'A', gives nothing.
  if (n != 1 || modifier != 1) return std::nullopt;
  if (final_byte == 'Z') return Key::Logical(LK_BACKTAB);
  return BindCursorFinal(final_byte);
}

bool IsParameterByte(int ch) { return ch >= 0x30 && ch <= 0x3F; }
bool IsIntermediateByte(int ch) { return ch >= 0x20 && ch <= 0x2F; }
bool IsFinalByte(int ch) { return ch >= 0x40 && ch <= 0x7E; }

}  // namespace

EscapeSequence::Step EscapeSequence::Feed(int ch) {
  // A second '[' straight after the first marks the Linux console form, such as ESC [ [ A for F1.
  // This has to come before the final-byte test, since '[' would otherwise end the sequence.
  if (intro_ == '[' && body_.empty() && !console_ && ch == '[') {
    console_ = true;
    return Step::MORE;
  }
  // In the console form exactly one final byte follows, so parameters break it.
  if (console_) {
    if (!IsFinalByte(ch)) return Step::BROKEN;
    final_ = ch;
    return Step::DONE;
  }
  if (IsParameterByte(ch) || IsIntermediateByte(ch)) {
    // A runaway sequence is no key: stop it before it grows for ever.
    if (body_.size() >= 32) return Step::BROKEN;
    body_.push_back(static_cast<char>(ch));
    return Step::MORE;
  }
  if (!IsFinalByte(ch)) return Step::BROKEN;
  final_ = ch;
  return Step::DONE;
}

std::optional<Key> EscapeSequence::Bound() const {
  // No final byte has been seen, so the sequence is not complete.
  if (final_ == 0) return std::nullopt;
  if (console_) {
    // The Linux console's F1-F5.
    if (final_ >= 'A' && final_ <= 'E') return BindFunctionKey(NC_KEY_F0 + (final_ - 'A') + 1, {});
    return std::nullopt;
  }
  // SS3 sequences with parameters are not bound; only CSI has its body parsed.
  if (intro_ == 'O') return body_.empty() ? BindSs3(final_) : std::nullopt;
  return BindCsi(body_, final_);
}

bool IsKeypadFinal(int final_byte) {
  if (final_byte == KEYPAD_ENTER_FINAL) return true;
  return IsFinalByte(final_byte) &&
         KEYPAD_FINALS.find(static_cast<char>(final_byte)) != std::string_view::npos;
}

std::optional<Key> BindKey(const PhysicalKey& key, const ExtendedKeyCodes& extended) {
  if (key.function_key) return BindFunctionKey(key.code, extended);
  if (key.code < 0) return std::nullopt;
  // Control characters are looked up before the Alt flag is tested, so Alt with Enter still counts
  // as Enter.
  if (key.code < 0x20 || key.code == DEL) return Find(CONTROL_CHARS, key.code);
  if (key.alt) return BindAltChar(key.code);
  // A character that the code page can't represent is dropped.
  std::optional<uint8_t> ch = UnicodeToCodePage(static_cast<char32_t>(key.code));
  if (!ch) return std::nullopt;
  return Key::Char(*ch);
}

std::string_view DefaultKeyName(int logical_key) {
  if (logical_key < 0 || logical_key >= static_cast<int>(NAMES.size())) return {};
  return NAMES[static_cast<size_t>(logical_key)];
}

}  // namespace platform
