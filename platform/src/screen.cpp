/*
 * Keeps the text screen as a buffer of cells plus a cursor, and hands both to a display on
 * request. Drawing changes only the buffer; nothing reaches the display until FlushScreen().
 * Drawing, saving and restoring accept areas that lie partly or wholly off the screen and clip
 * them.
 */
#include "platform/screen.h"

#include <algorithm>

#include "platform/palette.h"

namespace platform {
namespace {

ScreenBuffer g_screen;
Display* g_display = nullptr;
CursorState g_cursor;

}  // namespace

std::string ScreenBuffer::RowText(int row) const {
  std::string text(SCREEN_COLS, ' ');
  for (int c = 0; c < SCREEN_COLS; ++c) text[c] = static_cast<char>(At(row, c).ch);
  return text;
}

ScreenBuffer& Screen() { return g_screen; }
// The display is not owned and must stay alive until another, or null, is set. Without one,
// FlushScreen() and Beep() do nothing.
void SetDisplay(Display* display) {
  g_display = display;
  if (g_display) g_display->Invalidate();
}
Display* CurrentDisplay() { return g_display; }

void FlushScreen() {
  if (g_display) g_display->Present(g_screen, g_cursor);
}

void SetScreenCursor(int row, int col) {
  g_cursor.row = std::clamp(row, 0, SCREEN_ROWS - 1);
  g_cursor.col = std::clamp(col, 0, SCREEN_COLS - 1);
}
void ShowScreenCursor() { g_cursor.visible = true; }
void HideScreenCursor() { g_cursor.visible = false; }
CursorState ScreenCursor() { return g_cursor; }
void SetScreenCursorState(const CursorState& cursor) {
  SetScreenCursor(cursor.row, cursor.col);
  g_cursor.visible = cursor.visible;
}

void Beep() {
  if (g_display) g_display->Beep();
}

void GetScreenSize(int& rows, int& cols) {
  rows = SCREEN_ROWS;
  cols = SCREEN_COLS;
}

void PutScreenTextAttr(int row, int col, std::string_view text, uint8_t attr, uint8_t cls) {
  if (row < 0 || row >= SCREEN_ROWS) return;
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    // Text starting left of the screen loses only its head: "ABCDE" at column -2 puts C in column
    // 0.
    if (c < 0) continue;
    if (c >= SCREEN_COLS) break;
    Cell& cell = g_screen.At(row, c);
    cell.ch = static_cast<uint8_t>(text[i]);
    cell.attr = attr;
    cell.cls = cls;
  }
}

void FillScreenAreaAttr(int row, int col, int rows, int cols, uint8_t ch, uint8_t attr,
                        uint8_t cls) {
  int r0 = std::max(row, 0), r1 = std::min(row + rows, SCREEN_ROWS);
  int c0 = std::max(col, 0), c1 = std::min(col + cols, SCREEN_COLS);
  for (int r = r0; r < r1; ++r)
    for (int c = c0; c < c1; ++c) g_screen.At(r, c) = Cell{ch, attr, cls};
}

// The attribute is worked out now and stored in the cell, so a later palette change does not
// recolour text already drawn.
void PutScreenText(int row, int col, std::string_view text, int cls) {
  PutScreenTextAttr(row, col, text, PaletteAttr(cls), static_cast<uint8_t>(cls));
}

void FillScreenArea(int row, int col, int rows, int cols, uint8_t ch, int cls) {
  FillScreenAreaAttr(row, col, rows, cols, ch, PaletteAttr(cls), static_cast<uint8_t>(cls));
}

// Cells off the screen are saved as blanks, so the list stays row by row and RestoreScreenArea()
// can match cells by position alone.
SavedArea SaveScreenArea(int row, int col, int rows, int cols) {
  SavedArea area{row, col, std::max(rows, 0), std::max(cols, 0), {}};
  area.cells.reserve(static_cast<size_t>(area.rows * area.cols));
  for (int r = row; r < row + area.rows; ++r)
    for (int c = col; c < col + area.cols; ++c)
      area.cells.push_back(ScreenBuffer::Inside(r, c) ? g_screen.At(r, c) : Cell{});
  return area;
}

void RestoreScreenArea(const SavedArea& area) {
  size_t i = 0;
  for (int r = area.row; r < area.row + area.rows; ++r)
    for (int c = area.col; c < area.col + area.cols; ++c, ++i)
      if (ScreenBuffer::Inside(r, c) && i < area.cells.size()) g_screen.At(r, c) = area.cells[i];
}

}  // namespace platform
