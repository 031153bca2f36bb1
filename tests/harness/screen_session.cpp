/*
 * Runs a routine against a memory display, scripted keys and a test clock, and turns screens into
 * text that tests can search. Each time the keys run out, the session takes a snapshot and feeds
 * the next batch; when no batch is left, the routine is ended by an exception that Run catches.
 */
#include "screen_session.h"

#include <cstdio>
#include <sstream>

#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/reset.h"

namespace harness {

bool Snapshot::Contains(std::string_view s) const { return Find(s) >= 0; }

int Snapshot::Find(std::string_view s) const {
  for (int r = 0; r < platform::SCREEN_ROWS; ++r)
    if (Row(r).find(s) != std::string::npos) return r;
  return -1;
}

// The character two columns left of the found text is taken as the frame, and the box goes down as
// long as that column holds it. In "| No file |" the text starts at column 2, the frame is "|" and
// the right edge is column 10. The first words must stand on one row; if they are not found the
// result is empty.
std::string Snapshot::BoxWords(std::string_view first_words) const {
  const int top = Find(first_words);
  if (top < 0) return "";
  const size_t text_col = Row(top).find(first_words);
  if (text_col < 2) return "";
  const char frame = Row(top)[text_col - 2];
  const size_t right = Row(top).find(frame, text_col);
  std::string words;
  for (int r = top; r < platform::SCREEN_ROWS && Row(r)[text_col - 2] == frame; ++r) {
    const std::string row = Words(Row(r).substr(text_col, right - text_col));
    if (!row.empty()) words += (words.empty() ? "" : " ") + row;
  }
  return words;
}

std::string Words(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string words;
  for (std::string word; in >> word;) words += (words.empty() ? "" : " ") + word;
  return words;
}

std::map<std::string, std::string> KeysListLines(const std::vector<Snapshot>& pages) {
  // The columns of the list: what the key is, its name, what it does.
  constexpr size_t NAME_COLUMN = 20, TEXT_COLUMN = 40;
  std::map<std::string, std::string> lines;
  for (const Snapshot& page : pages) {
    const int heading = page.Find("Function            Key");
    if (heading < 0) continue;
    const size_t left = page.Row(heading).find("Function");
    std::string last;  // the key whose texts a row without a name goes on with
    for (int r = heading + 1; r < platform::SCREEN_ROWS; ++r) {
      const std::string& row = page.Row(r);
      if (row.size() < left + TEXT_COLUMN + 1) continue;
      const std::string name = Words(row.substr(left + NAME_COLUMN, TEXT_COLUMN - NAME_COLUMN));
      const std::string what = Words(row.substr(left, NAME_COLUMN));
      const std::string does = Words(row.substr(left + TEXT_COLUMN, 38));
      if (name.empty()) {
        // A row with only a description continues the key above it, on the same page.
        if (!last.empty() && what.empty() && !does.empty()) lines[last] += " " + does;
        continue;
      }
      // A name of several words is left out, and clearing the key keeps its continuation rows from
      // joining the entry before it. A key met again replaces its earlier entry.
      last = name.find(' ') == std::string::npos ? name : std::string();
      if (!last.empty()) lines[last] = what + " | " + does;
    }
  }
  return lines;
}

std::string Snapshot::Dump() const {
  std::string out;
  for (int r = 0; r < platform::SCREEN_ROWS; ++r) {
    char num[8];
    std::snprintf(num, sizeof num, "%02d|", r);
    out += num + Row(r) + "|\n";
  }
  return out;
}

Snapshot TakeSnapshot(const platform::ScreenBuffer& screen, int beeps) {
  Snapshot s;
  for (int r = 0; r < platform::SCREEN_ROWS; ++r) {
    std::string& t = s.text[static_cast<size_t>(r)];
    std::string& k = s.classes[static_cast<size_t>(r)];
    std::string& a = s.attrs[static_cast<size_t>(r)];
    for (int c = 0; c < platform::SCREEN_COLS; ++c) {
      const platform::Cell& cell = screen.At(r, c);
      t += static_cast<char>(cell.ch);
      k += cell.cls <= 9 ? static_cast<char>('0' + cell.cls) : '.';
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", cell.attr);
      // Two digits a cell: the attribute of column c starts at 2 * c, while text and classes use c
      // itself.
      a += hex;
    }
  }
  // This is the cursor at the time of the call, not one kept with the buffer, so OnEmpty puts the
  // display's own in its place.
  s.cursor = platform::ScreenCursor();
  s.beeps = beeps;
  return s;
}

ScreenSession::ScreenSession() {
  platform::ResetPlatform();
  platform::SetDisplay(&display_);
  platform::SetKeySource(&keys_);
  platform::SetClock(&clock_);
  // The hook holds this object's address, so the session must stay where it was built.
  keys_.SetOnEmpty([this] { return OnEmpty(); });
}

ScreenSession::~ScreenSession() {
  platform::ResetPlatform();
  // The display, keys and clock are members, so the platform must let go of them before they are
  // destroyed.
  platform::SetDisplay(nullptr);
  platform::SetKeySource(nullptr);
  platform::SetClock(nullptr);
}

ScreenSession& ScreenSession::Then(std::function<void(platform::ScriptedKeys&)> batch) {
  batches_.push_back(std::move(batch));
  return *this;
}

Snapshot ScreenSession::Now() const { return TakeSnapshot(platform::Screen(), display_.Beeps()); }

bool ScreenSession::OnEmpty() {
  // Flushed first, so that the snapshot shows what the program has drawn up to this wait. Two
  // batches that both supply keys give three snapshots: one before each, and one at the wait that
  // ends the script.
  platform::FlushScreen();
  snapshots_.push_back(TakeSnapshot(display_.Shown(), display_.Beeps()));
  snapshots_.back().cursor = display_.Cursor();
  if (next_batch_ >= batches_.size()) return false;
  batches_[next_batch_++](keys_);
  return true;
}

bool ScreenSession::Run(const std::function<void()>& routine) {
  try {
    routine();
    return true;
  } catch (const platform::ScriptEnded&) {
    return false;
  }
}

}  // namespace harness
