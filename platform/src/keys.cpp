/*
 * Delivers keys to the program and runs what has to happen while it waits. GetKey takes
 * pushed-back keys first, then reads the source, makes the idle call, runs hot keys and filters
 * out disabled keys. The enabled set, both hot key sets and the key names are global state, which
 * callers save and restore around their own use. Without a source set by SetKeySource, GetKey
 * returns Esc once the pushed keys are used up.
 */
#include "platform/keys.h"

#include <deque>

#include "platform/clock.h"
#include "platform/key_bindings.h"
#include "platform/screen.h"

namespace platform {
namespace {

KeySource* g_source = nullptr;
std::deque<Key> g_pushed;
KeySet g_enabled = KeySet().set();
HotKeys g_hot;
// Marks hot keys whose routine is under way. If that routine calls GetKey, the same key does not
// start it again but is treated as an ordinary key.
KeySet g_hot_running;
std::array<std::string, LOGICAL_KEY_COUNT> g_names;
bool g_names_set = false;
std::function<void()> g_idle;
int64_t g_idle_second = -1;

const HotKeyRoutine* ActiveHotKey(int k) {
  const auto& set = g_hot.user_selected ? g_hot.user : g_hot.normal;
  return set[k] ? &set[k] : nullptr;
}

bool Valid(int k) { return k >= 0 && k < LOGICAL_KEY_COUNT; }

}  // namespace

void SetKeySource(KeySource* source) { g_source = source; }
KeySource* CurrentKeySource() { return g_source; }

void PushBackKey(Key key) { g_pushed.push_back(key); }
// Drops only pushed-back keys; input still waiting in the source is left to DiscardTypeAhead.
void FlushKeys() { g_pushed.clear(); }
void DiscardTypeAhead() {
  if (g_source) g_source->DiscardTypeAhead();
}

bool KeyAvailable() { return !g_pushed.empty() || (g_source && g_source->KeyWaiting()); }

Key GetKey() {
  for (;;) {
    // Pushed keys come back in the order they were pushed and skip both the hot keys and the
    // enabled test.
    if (!g_pushed.empty()) {
      Key k = g_pushed.front();
      g_pushed.pop_front();
      return k;
    }
    FlushScreen();
    if (!g_source) return Key::Logical(LK_ESC);
    int timeout = -1;
    if (g_idle) {
      int64_t ms = CurrentClock().MillisecondsOfDay();
      if (g_idle_second < 0) g_idle_second = ms / 1000;
      // Wait no longer than the next full second: at 12345 ms the timeout is 655. Without an idle
      // call the timeout stays -1.
      timeout = static_cast<int>(1000 - ms % 1000);
    }
    std::optional<Key> k = g_source->ReadKey(timeout);
    if (g_idle) {
      int64_t second = CurrentClock().MillisecondsOfDay() / 1000;
      if (second != g_idle_second) {
        g_idle_second = second;
        // Work on a copy, because the routine may itself replace or stop the idle call.
        auto idle = g_idle;
        idle();
      }
    }
    if (!k) continue;
    if (k->logical) {
      if (!Valid(k->code)) continue;
      if (const HotKeyRoutine* hot = ActiveHotKey(k->code); hot && !g_hot_running[k->code]) {
        // Copied for the same reason: the routine may change the hot key sets while it runs.
        HotKeyRoutine routine = *hot;
        // The routine's boxes give back the cells under them; the cursor
        // goes back too, to where the interrupted wait had it.
        const CursorState cursor = ScreenCursor();
        g_hot_running[k->code] = true;
        routine();
        g_hot_running[k->code] = false;
        SetScreenCursorState(cursor);
        continue;
      }
      if (!g_enabled[k->code]) continue;
    }
    return *k;
  }
}

void SetKeyEnabled(int key, bool enabled) {
  if (Valid(key)) g_enabled[key] = enabled;
}
bool IsKeyEnabled(int key) { return Valid(key) && g_enabled[key]; }
void EnableAllKeys() { g_enabled.set(); }
void DisableAllKeys() { g_enabled.reset(); }
KeySet SaveEnabledKeys() { return g_enabled; }
void RestoreEnabledKeys(const KeySet& keys) { g_enabled = keys; }

void SetHotKey(int key, HotKeyRoutine routine) {
  if (Valid(key)) g_hot.normal[key] = std::move(routine);
}
void SetUserHotKey(int key, HotKeyRoutine routine) {
  if (Valid(key)) g_hot.user[key] = std::move(routine);
}
HotKeys SaveHotKeys() { return g_hot; }
void ClearHotKeys() {
  // Clearing removes the routines of both sets but keeps the choice of set.
  bool user = g_hot.user_selected;
  g_hot = HotKeys{};
  g_hot.user_selected = user;
}
void RestoreHotKeys(const HotKeys& keys) { g_hot = keys; }
int GetHotKeySet() { return g_hot.user_selected ? 1 : 0; }
void SelectNormalHotKeys() { g_hot.user_selected = false; }
void SelectUserHotKeys() { g_hot.user_selected = true; }

const std::string& KeyName(int key) {
  if (!g_names_set) {
    for (int k = 0; k < LOGICAL_KEY_COUNT; ++k) g_names[k] = std::string(DefaultKeyName(k));
    g_names_set = true;
  }
  static const std::string none;
  return Valid(key) ? g_names[key] : none;
}

void SetKeyName(int key, std::string name) {
  // Loads the default names first; otherwise the first later call of KeyName would overwrite the
  // name set here.
  KeyName(0);
  if (Valid(key)) g_names[key] = std::move(name);
}

void SetIdleCall(std::function<void()> call) {
  g_idle = std::move(call);
  // Makes GetKey take the current second as its start, so the new call first runs when the second
  // changes.
  g_idle_second = -1;
}
void StopIdleCall() { g_idle = nullptr; }
bool HasIdleCall() { return static_cast<bool>(g_idle); }

// Returns everything to its starting state except the key source, which stays connected. The
// default names are loaded again on the next use.
void ResetKeyboard() {
  g_pushed.clear();
  g_enabled.set();
  g_hot = HotKeys{};
  g_hot_running.reset();
  g_names_set = false;
  g_idle = nullptr;
  g_idle_second = -1;
}

}  // namespace platform
