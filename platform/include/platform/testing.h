// Test doubles of the machine: a display that keeps the screen in memory and
// a key source that plays a script (keys, and waits on a fake clock).
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/screen.h"

namespace platform {

class MemoryDisplay : public Display {
 public:
  void Present(const ScreenBuffer& screen, const CursorState& cursor) override;
  void Invalidate() override { invalidated_ = true; }
  void Beep() override { ++beeps_; }

  const ScreenBuffer& Shown() const { return shown_; }
  const CursorState& Cursor() const { return cursor_; }
  int Beeps() const { return beeps_; }
  int Presents() const { return presents_; }
  // Cells that changed in the last Present (all of them after Invalidate).
  int LastChangedCells() const { return last_changed_; }
  // Every screen presented that differed from the one before (tests that
  // look at screens shown without a key wait, such as the start screen).
  const std::vector<ScreenBuffer>& Frames() const { return frames_; }

 private:
  ScreenBuffer shown_;
  CursorState cursor_;
  bool invalidated_ = true;
  int beeps_ = 0;
  int presents_ = 0;
  int last_changed_ = 0;
  std::vector<ScreenBuffer> frames_;
};

// Thrown by ScriptedKeys when a key is wanted and the script has ended.
struct ScriptEnded {};

class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(FakeClock* clock = nullptr) : clock_(clock) {}

  ScriptedKeys& Logical(uint8_t key) { return Add(Key::Logical(key)); }
  ScriptedKeys& Char(uint8_t ch) { return Add(Key::Char(ch)); }
  ScriptedKeys& Text(std::string_view text);
  ScriptedKeys& Add(Key key);
  // Lets time pass on the fake clock before the next key.
  ScriptedKeys& Wait(int64_t ms);
  // A key the user types while the program is busy (from inside a routine
  // the test supplies): read before the script, and dropped by
  // DiscardTypeAhead, which the script's own keys never are.
  ScriptedKeys& Typed(Key key);
  size_t TypedWaiting() const { return typed_.size(); }
  void DiscardTypeAhead() override { typed_.clear(); }

  // Called when a key is wanted and the script is empty; it may add more and
  // return true, else the script has ended (ScriptEnded is thrown).
  void SetOnEmpty(std::function<bool()> on_empty) { on_empty_ = std::move(on_empty); }
  bool Empty() const { return steps_.empty(); }
  size_t Remaining() const { return steps_.size(); }

  std::optional<Key> ReadKey(int timeout_ms) override;
  bool KeyWaiting() override;

 private:
  using Step = std::variant<Key, int64_t>;
  std::deque<Step> steps_;
  std::deque<Key> typed_;
  FakeClock* clock_;
  std::function<bool()> on_empty_;
};

}  // namespace platform
