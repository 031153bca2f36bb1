// Windows on the text screen: a frame (border and title) around a content
// area, drawn over the cells under it, which are saved and put back when the
// window closes. Drawing goes into the window's own content buffer and shows
// on screen when the window is updated (or at once for direct windows).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/palette.h"

namespace platform {

using WindowHandle = int16_t;
constexpr WindowHandle NO_WINDOW = -1;

// Failure codes of the window layer (negative handles).
constexpr int WINDOW_ERR_PLACE = -1;    // does not fit on the screen
constexpr int WINDOW_ERR_TABLE = -2;    // window table full
constexpr int WINDOW_ERR_SIZE = -3;     // content or frame sizes invalid

// Border styles of a window's frame.
constexpr uint8_t BORDER_NONE = 0;
constexpr uint8_t BORDER_SINGLE = 1;
constexpr uint8_t BORDER_DOUBLE = 2;
constexpr uint8_t BORDER_DEFAULT = 255;  // the library's default frame: drawn double

struct WindowSpec {
  int top = 0, left = 0;          // outer corner on the screen
  int height = 0, width = 0;      // outer size
  int content_rows = 0, content_cols = 0;
  bool save_under = true;
  std::string title;              // copied; empty for none
  uint8_t title_class = CLASS_LABEL;
  uint8_t border_style = BORDER_NONE;
  uint8_t border_class = CLASS_LABEL;
  bool cursor = false;
  bool direct = false;            // draws show at once
  bool hidden = false;            // exists, shown only by ExplodeWindow/UpdateWindow
};

// A window at (top, left) of an outer size and a content size, framed in a
// border style and class; the other members keep their defaults.
WindowSpec MakeWindowSpec(int top, int left, int height, int width, int content_rows, int content_cols,
                          uint8_t border_style = BORDER_NONE, uint8_t border_class = CLASS_LABEL);

// Placement: a coordinate with PLACE_EXACTLY set is explicit (its low 7
// bits), 0 is centred (rows in the work area), any other value is explicit.
// Returns 0 and the corner, or WINDOW_ERR_PLACE.
constexpr int PLACE_EXACTLY = 0x80;
int PlaceWindow(int row, int col, int height, int width, int& top, int& left);
// The work area runs from the row set here to the bottom of the screen, but
// never over the title bar: while that is open it starts below it.
// WorkAreaTop is the row as set (forms placed explicitly at the work area
// count from it); WorkAreaFirstRow is where the work area starts.
void SetWorkAreaTop(int row);
int WorkAreaTop();
int WorkAreaFirstRow();
// The title bar's window, or NO_WINDOW; closing the window forgets it.
void SetTitleBarWindow(WindowHandle w);
// Centre of the work area.
void GetScreenCentre(int& row, int& col);

WindowHandle OpenWindow(const WindowSpec& spec);
void CloseWindow(WindowHandle w);
bool IsWindowOpen(WindowHandle w);
// Takes the window off the screen (its saved cells back) and keeps it.
void HideWindow(WindowHandle w);

void SelectWindow(WindowHandle w);
WindowHandle CurrentWindow();
// Paints the window (frame and visible content) onto the screen; the first
// paint of a hidden window shows it.
void UpdateWindow(WindowHandle w = NO_WINDOW);
// Shows the window, its content blanked first in `cls` when `blank`.
void ExplodeWindow(WindowHandle w, bool blank, int cls);
void DrawWindowFrame(WindowHandle w, bool active);
// Another border style for an open window (same size: BORDER_SINGLE and
// BORDER_DOUBLE only).
void SetWindowBorder(WindowHandle w, uint8_t style);

// The current window becomes inactive (frame drawn inactive) and is kept on
// a stack; ResumeWindow makes the last one current and active again.
void SuspendWindow();
void ResumeWindow();
// A window that SuspendWindow and ResumeWindow leave alone (the error window).
void SetUnsuspendedWindow(WindowHandle w);

void SetWindowScroll(WindowHandle w, int row, int col);
// Screen position of content cell (0, 0), less the scroll offset.
void GetWindowOrigin(WindowHandle w, int& row, int& col);
void GetWindowSpec(WindowHandle w, WindowSpec& spec);
int WindowPalette(WindowHandle w);

// Drawing in the current window's content area, clipped to it.
void PutText(int row, int col, std::string_view text, int cls);
void FillArea(int row, int col, int rows, int cols, uint8_t ch, int cls);
// Recolours an area of the current window's content, keeping its characters.
void PaintArea(int row, int col, int rows, int cols, int cls);
// Word-wrapped write from (row, col), each line starting at col. Returns
// true when all of the text fitted; end_row/end_col give where it ended.
bool WriteWrapped(int row, int col, std::string_view text, int cls, int& end_row,
                  int& end_col);
bool WriteWrapped(int row, int col, std::string_view text, int cls);

// Measures a text word-wrapped at `width`: widest line, number of lines and
// whether a word had to be cut.
struct TextMeasure {
  int widest = 0;
  int lines = 0;
  bool cut = false;
};
TextMeasure MeasureWrappedText(std::string_view text, int width);
// The lines that text word-wrapped at `width` is written as.
std::vector<std::string> WrapTextLines(std::string_view text, int width);

// Window cursor: placed in content coordinates of the current window.
void PlaceCursor(int row, int col);
void ShowCursor();
void HideCursor();

// Closes every window without restoring anything (start-up and tests).
void ResetWindows();

}  // namespace platform
