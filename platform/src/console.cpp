#include "platform/console.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/screen.h"

namespace platform {
namespace {

void ScrollUp() {
  ScreenBuffer& s = Screen();
  for (int r = 1; r < SCREEN_ROWS; ++r)
    for (int c = 0; c < SCREEN_COLS; ++c) s.At(r - 1, c) = s.At(r, c);
  FillScreenArea(SCREEN_ROWS - 1, 0, 1, SCREEN_COLS, ' ', CLASS_VALUE);
}

// The rows a console text changed: from the cursor's row to the row it
// ended on, or every row once it scrolled the screen.
struct WrittenRows {
  int first = 0;
  int last = 0;
};

WrittenRows WriteAtCursor(std::string_view text) {
  CursorState cur = ScreenCursor();
  int row = cur.row, col = cur.col;
  WrittenRows written{row, row};
  for (char ch : text) {
    switch (ch) {
      case '\n':
        col = 0;
        ++row;
        break;
      case '\r':
        col = 0;
        break;
      case '\b':
        if (col > 0) --col;
        break;
      case '\a':
        Beep();
        break;
      default:
        PutScreenText(row, col, std::string_view(&ch, 1), CLASS_VALUE);
        if (++col >= SCREEN_COLS) {
          col = 0;
          ++row;
        }
    }
    if (row >= SCREEN_ROWS) {
      ScrollUp();
      row = SCREEN_ROWS - 1;
      written.first = 0;
    }
    written.last = std::max(written.last, row);
  }
  SetScreenCursor(row, col);
  return written;
}

}  // namespace

void ConsoleWrite(std::string_view text) { WriteAtCursor(text); }

uint8_t ConsolePrompt(std::string_view text) {
  const CursorState cursor = ScreenCursor();
  // Where the text goes is known only once it is written (a scroll moves
  // every row): the whole screen is kept, and what the text changed goes
  // back, so that nothing else drawn meanwhile (the clock) is undone.
  const SavedArea screen = SaveScreenArea(0, 0, SCREEN_ROWS, SCREEN_COLS);
  const WrittenRows written = WriteAtCursor(text);
  const uint8_t key = ConsoleReadKey();
  SavedArea covered{written.first, 0, written.last - written.first + 1, SCREEN_COLS, {}};
  covered.cells.assign(screen.cells.begin() + written.first * SCREEN_COLS,
                       screen.cells.begin() + (written.last + 1) * SCREEN_COLS);
  RestoreScreenArea(covered);
  SetScreenCursorState(cursor);
  FlushScreen();
  return key;
}

uint8_t ConsoleReadKey() {
  Key k = GetKey();
  // A logical key has no character and comes back as 0.
  return k.logical ? 0 : k.code;
}

bool ConsoleKeyAvailable() { return KeyAvailable(); }

}  // namespace platform
