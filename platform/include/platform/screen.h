// The text screen: one 80x25 array of (CP437 character, attribute) cells.
// It is the truth of what is on screen; a Display shows it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;

// The attribute class a cell was drawn with (CLASS_VALUE .. CLASS_INACTIVE
// of palette.h) is kept beside it so tests can read it back; it plays no
// part in what is shown.
constexpr uint8_t CLASS_UNKNOWN = 0xFF;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  uint8_t cls = CLASS_UNKNOWN;
  bool SameLook(const Cell& o) const { return ch == o.ch && attr == o.attr; }
  bool operator==(const Cell&) const = default;
};

struct CursorState {
  int row = 0;
  int col = 0;
  bool visible = false;
  bool operator==(const CursorState&) const = default;
};

class ScreenBuffer {
 public:
  Cell& At(int row, int col) { return cells_[row * SCREEN_COLS + col]; }
  const Cell& At(int row, int col) const { return cells_[row * SCREEN_COLS + col]; }
  static bool Inside(int row, int col) {
    return row >= 0 && row < SCREEN_ROWS && col >= 0 && col < SCREEN_COLS;
  }
  // Characters of one row as CP437 bytes.
  std::string RowText(int row) const;
  std::array<Cell, SCREEN_ROWS * SCREEN_COLS>& Cells() { return cells_; }
  const std::array<Cell, SCREEN_ROWS * SCREEN_COLS>& Cells() const { return cells_; }

 private:
  std::array<Cell, SCREEN_ROWS * SCREEN_COLS> cells_{};
};

// Shows the screen buffer somewhere: a terminal, or memory for tests.
class Display {
 public:
  virtual ~Display() = default;
  // Brings the display in line with the buffer; implementations write only
  // the cells that changed since the last call.
  virtual void Present(const ScreenBuffer& screen, const CursorState& cursor) = 0;
  // Forgets what was shown, so the next Present writes every cell.
  virtual void Invalidate() {}
  virtual void Beep() = 0;
};

ScreenBuffer& Screen();
// The display the screen goes to; null shows nothing.
void SetDisplay(Display* display);
Display* CurrentDisplay();
// Presents the buffer and the cursor on the display.
void FlushScreen();

void SetScreenCursor(int row, int col);
void ShowScreenCursor();
void HideScreenCursor();
CursorState ScreenCursor();
void SetScreenCursorState(const CursorState& cursor);
void Beep();

void GetScreenSize(int& rows, int& cols);

// Screen-level drawing, clipped to the screen, in the current palette.
void PutScreenText(int row, int col, std::string_view text, int cls);
void FillScreenArea(int row, int col, int rows, int cols, uint8_t ch, int cls);
// Raw attribute variants for the layers that resolve classes themselves.
void PutScreenTextAttr(int row, int col, std::string_view text, uint8_t attr, uint8_t cls);
void FillScreenAreaAttr(int row, int col, int rows, int cols, uint8_t ch, uint8_t attr,
                        uint8_t cls);

struct SavedArea {
  int row = 0, col = 0, rows = 0, cols = 0;
  std::vector<Cell> cells;
};
SavedArea SaveScreenArea(int row, int col, int rows, int cols);
void RestoreScreenArea(const SavedArea& area);

}  // namespace platform
