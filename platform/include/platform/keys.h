// The keyboard: a key is a logical key (0..59) of the binding table, or a
// plain character (CP437). Waiting for a key blocks; the idle call (the
// title-bar clock) runs once a second while a key is awaited.
#pragma once
#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace platform {

constexpr int LOGICAL_KEY_COUNT = 60;

// Logical keys by what the programs make them do.
enum LogicalKey : uint8_t {
  LK_ESC = 0,          // continue, leave
  LK_EXIT = 1,         // the exit question
  LK_RESTORE = 2,      // back to the value the edit started with
  LK_BACKSPACE = 3,
  LK_FIELD_HELP = 4,   // a field's own help (choices)
  LK_DELETE = 5,
  LK_EDIT_END = 6,     // edit with the cursor at the end
  LK_ENTER = 7,        // select
  LK_HELP = 8,
  LK_FILE = 9,         // F5
  LK_FLIP = 10,        // flip a Yes/No field; next help page
  LK_INSERT = 11,
  LK_UP = 12,
  LK_DOWN = 13,
  LK_LEFT = 14,
  LK_RIGHT = 15,
  LK_FIRST_PAGE = 16,
  LK_LAST_PAGE = 17,
  LK_HOME = 18,
  LK_END = 19,
  LK_PGUP = 20,
  LK_PGDN = 21,
  LK_BACKTAB = 22,
  LK_TAB = 23,
  LK_F12 = 24,
  LK_F2 = 25,
  LK_F3 = 26,
  LK_F4 = 27,
  LK_F6 = 28,
  LK_F7 = 29,
  LK_F11 = 30,
  LK_F8 = 31,
  LK_F9 = 32,
  LK_F10 = 33,
  LK_REDRAW = 34,      // repaint the terminal
};

struct Key {
  uint8_t code = 0;
  bool logical = false;
  static Key Logical(uint8_t k) { return Key{k, true}; }
  static Key Char(uint8_t c) { return Key{c, false}; }
  bool Is(uint8_t k) const { return logical && code == k; }
  bool operator==(const Key&) const = default;
};

// Where keys come from: the terminal decoder, or a script in tests.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits up to timeout_ms (negative: for ever) for a key; nothing on timeout.
  virtual std::optional<Key> ReadKey(int timeout_ms) = 0;
  // True when a key is waiting (no wait).
  virtual bool KeyWaiting() = 0;
  // Drops the keys typed and not yet read.
  virtual void DiscardTypeAhead() {}
};

void SetKeySource(KeySource* source);
KeySource* CurrentKeySource();

// Reads the next key: pushed-back keys first; disabled logical keys are
// dropped; hot keys run their routine and the wait goes on. The screen is
// flushed before waiting.
Key GetKey();
void PushBackKey(Key key);
// True when a key is waiting (pushed back or in the source).
bool KeyAvailable();
// Empties the push-back queue (InitKeyboard).
void FlushKeys();
// Drops the keys the user typed and the program has not read yet: keys
// pressed while the program was busy must not act on what comes after.
void DiscardTypeAhead();

// Enabled logical keys.
using KeySet = std::bitset<LOGICAL_KEY_COUNT>;
void SetKeyEnabled(int key, bool enabled);
bool IsKeyEnabled(int key);
void EnableAllKeys();
void DisableAllKeys();
KeySet SaveEnabledKeys();
void RestoreEnabledKeys(const KeySet& keys);

// Hot keys: two sets (normal and user); the selected set is active.
using HotKeyRoutine = std::function<void()>;
struct HotKeys {
  std::array<HotKeyRoutine, LOGICAL_KEY_COUNT> normal;
  std::array<HotKeyRoutine, LOGICAL_KEY_COUNT> user;
  bool user_selected = false;
};
void SetHotKey(int key, HotKeyRoutine routine);
void SetUserHotKey(int key, HotKeyRoutine routine);
HotKeys SaveHotKeys();
void ClearHotKeys();
void RestoreHotKeys(const HotKeys& keys);
// 0 normal set selected, 1 user set.
int GetHotKeySet();
void SelectNormalHotKeys();
void SelectUserHotKeys();

// Key names (the driver overlay's data).
const std::string& KeyName(int key);
void SetKeyName(int key, std::string name);

// Called once a second while a key is awaited; StopIdleCall removes it.
void SetIdleCall(std::function<void()> call);
void StopIdleCall();
bool HasIdleCall();

// Back to the start state: all keys enabled, no hot keys, no idle call,
// empty push-back queue, built-in names.
void ResetKeyboard();

}  // namespace platform
