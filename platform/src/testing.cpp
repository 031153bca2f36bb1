/*
 * Replaces the screen and keyboard with memory: the display copies presented cells and records
 * frames, and the key source plays back queued keys and waits, moving a clock instead of sleeping.
 */
#include "platform/testing.h"

namespace platform {

void MemoryDisplay::Present(const ScreenBuffer& screen, const CursorState& cursor) {
  int changed = 0;
  auto& dst = shown_.Cells();
  const auto& src = screen.Cells();
  for (size_t i = 0; i < src.size(); ++i) {
    if (invalidated_ || !(dst[i] == src[i])) {
      dst[i] = src[i];
      ++changed;
    }
  }
  invalidated_ = false;
  // Presents that change no cell add no frame, and the history stops growing at 500.
  if (changed > 0 && frames_.size() < 500) frames_.push_back(shown_);
  cursor_ = cursor;
  last_changed_ = changed;
  ++presents_;
}

ScriptedKeys& ScriptedKeys::Text(std::string_view text) {
  for (char c : text) Add(Key::Char(static_cast<uint8_t>(c)));
  return *this;
}

ScriptedKeys& ScriptedKeys::Add(Key key) {
  steps_.push_back(key);
  return *this;
}

ScriptedKeys& ScriptedKeys::Wait(int64_t ms) {
  if (ms > 0) steps_.push_back(ms);
  return *this;
}

ScriptedKeys& ScriptedKeys::Typed(Key key) {
  typed_.push_back(key);
  return *this;
}

std::optional<Key> ScriptedKeys::ReadKey(int timeout_ms) {
  if (!typed_.empty()) {
    Key k = typed_.front();
    typed_.pop_front();
    return k;
  }
  // The callback may queue more steps; returning true without doing so gets it called again.
  while (steps_.empty()) {
    if (!on_empty_ || !on_empty_()) throw ScriptEnded{};
  }
  Step& step = steps_.front();
  if (Key* key = std::get_if<Key>(&step)) {
    Key k = *key;
    steps_.pop_front();
    return k;
  }
  int64_t& wait = std::get<int64_t>(step);
  // A wait of 100 read with timeout 30 yields no key four times, advancing 30, 30, 30 and 10. A
  // negative timeout uses up the whole wait at once.
  int64_t slice = (timeout_ms < 0 || timeout_ms > wait) ? wait : timeout_ms;
  if (clock_) clock_->Advance(slice);
  wait -= slice;
  if (wait <= 0) steps_.pop_front();
  return std::nullopt;
}

bool ScriptedKeys::KeyWaiting() {
  if (!typed_.empty()) return true;
  return !steps_.empty() && std::holds_alternative<Key>(steps_.front());
}

}  // namespace platform
