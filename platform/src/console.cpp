#include "platform/console.h"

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

}  // namespace

void ConsoleWrite(std::string_view text) {
  CursorState cur = ScreenCursor();
  int row = cur.row, col = cur.col;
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
    }
  }
  SetScreenCursor(row, col);
}

uint8_t ConsoleReadKey() {
  Key k = GetKey();
  return k.logical ? 0 : k.code;
}

bool ConsoleKeyAvailable() { return KeyAvailable(); }

}  // namespace platform
