// Screen tests: a routine runs on the memory display with scripted keys and
// the fake clock; whenever it waits for a key and the script is empty, a
// snapshot of the screen is taken and the next batch of keys (if any) is fed.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"
#include "platform/testing.h"

namespace harness {

struct Snapshot {
  std::array<std::string, platform::SCREEN_ROWS> text;     // CP437 bytes
  std::array<std::string, platform::SCREEN_ROWS> classes;  // '0'-'3', '.' unknown
  std::array<std::string, platform::SCREEN_ROWS> attrs;    // two hex digits a cell
  platform::CursorState cursor;
  int beeps = 0;

  const std::string& Row(int r) const { return text[static_cast<size_t>(r)]; }
  std::string Text(int r, int c, int n) const { return Row(r).substr(static_cast<size_t>(c), static_cast<size_t>(n)); }
  char Class(int r, int c) const { return classes[static_cast<size_t>(r)][static_cast<size_t>(c)]; }
  bool Contains(std::string_view s) const;
  // Row of the first line that contains s, -1 for none.
  int Find(std::string_view s) const;
  std::string Dump() const;  // the whole screen, for failure messages
  // The words inside the frame of the box whose text begins with
  // `first_words`, row by row, blanks closed up: what the box shows
  // however its text was wrapped, and nothing cut off. Empty for none.
  std::string BoxWords(std::string_view first_words) const;
};

Snapshot TakeSnapshot(const platform::ScreenBuffer& screen, int beeps = 0);

// The words of a text, blanks closed up to one.
std::string Words(std::string_view text);

// The lines of the help's list of keys on the snapshots of its pages, by
// key name: "what it is | what it does", blanks closed up.
std::map<std::string, std::string> KeysListLines(const std::vector<Snapshot>& pages);

// Installs the memory display, a scripted key source and a fake clock, and
// puts the platform back to its start state (also when it ends).
class ScreenSession {
 public:
  ScreenSession();
  ~ScreenSession();
  ScreenSession(const ScreenSession&) = delete;
  ScreenSession& operator=(const ScreenSession&) = delete;

  platform::ScriptedKeys& Keys() { return keys_; }
  platform::FakeClock& Clock() { return clock_; }
  platform::MemoryDisplay& Display() { return display_; }

  // Keys to feed after the next snapshot; batches are used in order.
  ScreenSession& Then(std::function<void(platform::ScriptedKeys&)> batch);

  // Runs the routine until it returns (true) or the script ends (false).
  bool Run(const std::function<void()>& routine);
  const std::vector<Snapshot>& Snapshots() const { return snapshots_; }
  const Snapshot& Last() const { return snapshots_.back(); }
  Snapshot Now() const;

 private:
  bool OnEmpty();
  platform::FakeClock clock_;
  platform::MemoryDisplay display_;
  platform::ScriptedKeys keys_{&clock_};
  std::vector<std::function<void(platform::ScriptedKeys&)>> batches_;
  size_t next_batch_ = 0;
  std::vector<Snapshot> snapshots_;
};

}  // namespace harness
