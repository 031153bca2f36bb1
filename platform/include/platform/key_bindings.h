// The compiled-in binding table from physical keys (as the terminal library
// reports them) to the programs' keys. A pure function, so tests can call it
// without a terminal.
#pragma once
#include <optional>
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

// Built-in name of a logical key; empty for keys without a binding.
std::string_view DefaultKeyName(int logical_key);

}  // namespace platform
