#include <curses.h>

#include <cstdio>

#include "platform/codepage.h"
#include "terminal_internal.h"

namespace platform {
namespace {

// DOS colour numbers 0-7 (black blue green cyan red magenta brown grey) in
// curses order.
constexpr std::array<short, 8> CURSES_COLOUR = {
    COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE,
};

// One pair for each foreground and background; 8-colour terminals often
// have just 64 pairs, so black on black takes pair 0, which cannot be set
// (see DrawCell).
short PairFor(int fg, int bg, int fg_count) { return static_cast<short>(fg + fg_count * bg); }
constexpr int GREY = 7;

}  // namespace

TerminalDisplay::TerminalDisplay() {
  if (has_colors() && COLORS >= 16 && COLOR_PAIRS >= 16 * 8) {
    mode_ = ColourMode::SIXTEEN;
  } else if (has_colors() && COLORS >= 8 && COLOR_PAIRS >= 8 * 8) {
    mode_ = ColourMode::EIGHT_BOLD;
  } else {
    mode_ = ColourMode::MONO;
  }
  int fg_count = mode_ == ColourMode::SIXTEEN ? 16 : 8;
  if (mode_ != ColourMode::MONO) {
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < fg_count; ++fg) {
        if (PairFor(fg, bg, fg_count) == 0) continue;
        short colour = CURSES_COLOUR[static_cast<size_t>(fg & 7)];
        if (fg >= 8) colour = static_cast<short>(colour + 8);
        init_pair(PairFor(fg, bg, fg_count), colour, CURSES_COLOUR[static_cast<size_t>(bg)]);
      }
    }
  }
}

void TerminalDisplay::DrawCell(int row, int col, const Cell& cell) {
  // Attribute byte as on the PC: foreground in the low nibble, background
  // in bits 4-6; bit 7 (blink) is not shown.
  int fg = cell.attr & 0x0F;
  int bg = (cell.attr >> 4) & 0x07;
  attr_t attrs = A_NORMAL;
  short pair = 0;
  switch (mode_) {
    case ColourMode::SIXTEEN:
      pair = PairFor(fg, bg, 16);
      break;
    case ColourMode::EIGHT_BOLD:
      if (fg == 8 && bg == 0) {
        // Dark grey on black: bold black would need pair 0; dim grey is near.
        pair = PairFor(GREY, 0, 8);
        attrs |= A_DIM;
      } else {
        pair = PairFor(fg & 7, bg, 8);
        if (fg >= 8) attrs |= A_BOLD;
      }
      break;
    case ColourMode::MONO:
      if (bg != 0) attrs |= A_REVERSE;
      if (fg >= 8) attrs |= A_BOLD;
      break;
  }
  wchar_t glyph = static_cast<wchar_t>(ScreenGlyph(cell.ch));
  if (fg == 0 && bg == 0) {
    // Black on black hides the character; a blank in grey on black looks
    // the same and needs no pair of its own.
    pair = mode_ == ColourMode::MONO ? 0 : PairFor(GREY, 0, mode_ == ColourMode::SIXTEEN ? 16 : 8);
    glyph = L' ';
  }
  wchar_t text[2] = {glyph, L'\0'};
  cchar_t cc;
  setcchar(&cc, text, attrs, pair, nullptr);
  // The bottom-right cell cannot move the cursor on; the cell is set all
  // the same, so the error is of no interest.
  mvwadd_wch(stdscr, row, col, &cc);
}

void TerminalDisplay::Present(const ScreenBuffer& screen, const CursorState& cursor) {
  if (too_small_) return;  // the note stays until the terminal is large enough
  bool changed = false;
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    for (int c = 0; c < SCREEN_COLS; ++c) {
      const Cell& cell = screen.At(r, c);
      Cell& shown = shown_.At(r, c);
      if (shown_valid_ && cell.SameLook(shown)) continue;
      DrawCell(r, c, cell);
      shown = cell;
      changed = true;
    }
  }
  shown_valid_ = true;
  if (!cursor_valid_ || cursor.visible != shown_cursor_.visible) {
    curs_set(cursor.visible ? 1 : 0);
  }
  if (!cursor_valid_ || !(cursor == shown_cursor_) || changed) {
    if (ScreenBuffer::Inside(cursor.row, cursor.col)) wmove(stdscr, cursor.row, cursor.col);
    shown_cursor_ = cursor;
    cursor_valid_ = true;
    wrefresh(stdscr);
  }
}

void TerminalDisplay::Invalidate() {
  shown_valid_ = false;
  cursor_valid_ = false;
  // The terminal itself may be garbled too: clear it on the next refresh.
  clearok(curscr, TRUE);
}

void TerminalDisplay::Beep() { beep(); }

void TerminalDisplay::ShowTooSmall(int rows, int cols) {
  char note[96];
  std::snprintf(note, sizeof note, "Needs %dx%d, now %dx%d: please enlarge the terminal.",
                SCREEN_COLS, SCREEN_ROWS, cols, rows);
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, note, cols);
  curs_set(0);
  wrefresh(stdscr);
}

void TerminalDisplay::Repaint() {
  int rows = 0, cols = 0;
  getmaxyx(stdscr, rows, cols);
  too_small_ = rows < SCREEN_ROWS || cols < SCREEN_COLS;
  Invalidate();
  if (too_small_) {
    ShowTooSmall(rows, cols);
    return;
  }
  werase(stdscr);
  Present(Screen(), ScreenCursor());
}

}  // namespace platform
