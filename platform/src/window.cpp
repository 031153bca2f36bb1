/*
 * Keeps a fixed table of text windows and copies them onto the shared screen buffer. Each window
 * holds its own grid of content cells, which the drawing calls change in content coordinates,
 * always for the current window; the copy to the screen happens later in UpdateWindow or
 * ExplodeWindow, or at once for a direct window. The usual order is OpenWindow, SelectWindow,
 * drawing, UpdateWindow and finally CloseWindow. The current window, the suspend stack and the
 * title bar are shared state that closing a window has to tidy up. No stacking order is kept, so
 * whatever is painted last lies on top.
 */
#include "platform/window.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/palette.h"
#include "platform/screen.h"
#include "wrap.h"

namespace platform {
namespace {

constexpr int MAX_WINDOWS = 64;

// One slot of the table. The content grid has content_rows x content_cols cells, stored row after
// row, and may be larger or smaller than the frame; the scroll offsets pick the part that shows.
// has_saved is set only while the window is shown, and selected_from is the window that was
// current before this one was selected.
struct Window {
  bool used = false;
  WindowSpec spec;
  int palette = PALETTE_PLAIN;
  std::vector<Cell> content;
  int scroll_row = 0, scroll_col = 0;
  bool shown = false;
  bool active = true;
  SavedArea saved;
  bool has_saved = false;
  WindowHandle selected_from = NO_WINDOW;
  int cursor_row = 0, cursor_col = 0;
};

std::array<Window, MAX_WINDOWS> g_windows;
WindowHandle g_current = NO_WINDOW;
WindowHandle g_unsuspended = NO_WINDOW;
WindowHandle g_title_bar = NO_WINDOW;
int g_work_top = 0;

// One entry for each SuspendWindow call. touched tells whether that call really took the current
// window away, so that ResumeWindow undoes only what was done.
struct Suspended {
  WindowHandle window;
  bool touched;
};
std::vector<Suspended> g_suspended;

// A handle is an index into the table. An out-of-range handle or a free slot gives nullptr, which
// the callers treat as nothing to do or as a default.
Window* Get(WindowHandle w) {
  if (w < 0 || w >= MAX_WINDOWS || !g_windows[w].used) return nullptr;
  return &g_windows[w];
}

int BorderWidth(const WindowSpec& s) { return s.border_style ? 1 : 0; }
int TitleRows(const WindowSpec& s) { return s.title.empty() ? 0 : 2; }

// Screen rectangle in which the content shows.
struct Rect {
  int top, left, rows, cols;
};
// A border takes one cell on each side and a title two rows, the text and its rule. A bordered,
// titled window 10 high at row 5 thus has its content from row 8, 10 - 2 - 2 = 6 rows deep.
Rect Interior(const WindowSpec& s) {
  int b = BorderWidth(s);
  return {s.top + b + TitleRows(s), s.left + b, s.height - 2 * b - TitleRows(s),
          s.width - 2 * b};
}

uint8_t Attr(const Window& w, int cls) { return PaletteAttr(cls, w.palette); }

Cell Blank(const Window& w, int cls) {
  return Cell{' ', Attr(w, cls), static_cast<uint8_t>(cls)};
}

void PaintFrame(Window& w) {
  const WindowSpec& s = w.spec;
  int cls = w.active ? s.border_class : CLASS_INACTIVE;
  uint8_t attr = Attr(w, cls);
  auto put = [&](int r, int c, uint8_t ch, uint8_t a, int k) {
    // Cells off the screen are skipped, so the frame loops need no clipping of their own.
    if (ScreenBuffer::Inside(r, c)) Screen().At(r, c) = Cell{ch, a, static_cast<uint8_t>(k)};
  };
  const bool dbl = s.border_style != BORDER_SINGLE;
  int bottom = s.top + s.height - 1, right = s.left + s.width - 1;
  if (s.border_style) {
    uint8_t h = dbl ? 0xCD : 0xC4, v = dbl ? 0xBA : 0xB3;
    put(s.top, s.left, dbl ? 0xC9 : 0xDA, attr, cls);
    put(s.top, right, dbl ? 0xBB : 0xBF, attr, cls);
    put(bottom, s.left, dbl ? 0xC8 : 0xC0, attr, cls);
    put(bottom, right, dbl ? 0xBC : 0xD9, attr, cls);
    for (int c = s.left + 1; c < right; ++c) {
      put(s.top, c, h, attr, cls);
      put(bottom, c, h, attr, cls);
    }
    for (int r = s.top + 1; r < bottom; ++r) {
      put(r, s.left, v, attr, cls);
      put(r, right, v, attr, cls);
    }
  }
  if (!s.title.empty()) {
    int b = BorderWidth(s);
    int row = s.top + b, inner = s.width - 2 * b;
    uint8_t tattr = Attr(w, s.title_class);
    FillScreenAreaAttr(row, s.left + b, 1, inner, ' ', tattr, s.title_class);
    std::string_view t = s.title;
    // A title wider than the inside is cut at its right end; a shorter one is centred, so 7
    // characters in 20 columns start 6 columns in.
    if (static_cast<int>(t.size()) > inner) t = t.substr(0, static_cast<size_t>(std::max(inner, 0)));
    PutScreenTextAttr(row, s.left + b + (inner - static_cast<int>(t.size())) / 2, t, tattr,
                      s.title_class);
    // The rule under the title joins the border.
    int sep = row + 1;
    for (int c = s.left + b; c < s.left + b + inner; ++c) put(sep, c, 0xC4, attr, cls);
    if (s.border_style) {
      put(sep, s.left, dbl ? 0xC7 : 0xC3, attr, cls);
      put(sep, right, dbl ? 0xB6 : 0xB4, attr, cls);
    }
  }
}

void PaintContent(Window& w) {
  Rect in = Interior(w.spec);
  for (int r = 0; r < in.rows; ++r) {
    for (int c = 0; c < in.cols; ++c) {
      // The scroll offset turns a place in the interior into a content cell. Places beyond the
      // content are painted blank, so nothing of an earlier picture stays inside the frame.
      int cr = r + w.scroll_row, cc = c + w.scroll_col;
      int sr = in.top + r, sc = in.left + c;
      if (!ScreenBuffer::Inside(sr, sc)) continue;
      if (cr >= 0 && cr < w.spec.content_rows && cc >= 0 && cc < w.spec.content_cols)
        Screen().At(sr, sc) = w.content[static_cast<size_t>(cr * w.spec.content_cols + cc)];
      else
        Screen().At(sr, sc) = Blank(w, CLASS_VALUE);
    }
  }
}

void Paint(Window& w) {
  // The area beneath is saved only on the change from hidden to shown. Saving it on a later
  // repaint would capture the window's own picture, and hiding the window would then put that
  // back.
  if (!w.shown) {
    if (w.spec.save_under) {
      w.saved = SaveScreenArea(w.spec.top, w.spec.left, w.spec.height, w.spec.width);
      w.has_saved = true;
    }
    w.shown = true;
  }
  PaintFrame(w);
  PaintContent(w);
}

// Puts back what was on the screen when the window was first painted, so overlapping windows need
// to be hidden in the reverse order. A window without save_under leaves its picture on the screen.
void Unpaint(Window& w) {
  if (w.shown && w.has_saved) RestoreScreenArea(w.saved);
  w.has_saved = false;
  w.shown = false;
}

// After drawing into a direct window the screen follows at once.
void Drew(Window& w) {
  // Since this goes through Paint, drawing into a hidden direct window also shows it.
  if (w.spec.direct) Paint(w);
}

void SetCell(Window& w, int row, int col, uint8_t ch, int cls) {
  // Cells outside the content are dropped silently; PutText, FillArea and WriteWrapped rely on
  // this for clipping.
  if (row < 0 || col < 0 || row >= w.spec.content_rows || col >= w.spec.content_cols) return;
  w.content[static_cast<size_t>(row * w.spec.content_cols + col)] =
      Cell{ch, Attr(w, cls), static_cast<uint8_t>(cls)};
}

// Decodes a requested row or column. With bit 7 set, the low seven bits are the position, so 0x85
// means 5 and 0x80 means 0; a plain 0 asks for centring. Any other value is taken as it is. A size
// of 10 in a span of 23 from row 2 is centred at 2 + 13 / 2 = 8.
int PlaceOne(int v, int size, int lo, int span) {
  if (v & 0x80) return v & 0x7F;
  if (v == 0) return lo + (span - size) / 2;
  return v;
}

}  // namespace

void SetWorkAreaTop(int row) { g_work_top = std::clamp(row, 0, SCREEN_ROWS - 1); }
int WorkAreaTop() { return g_work_top; }

int WorkAreaFirstRow() {
  const Window* bar = Get(g_title_bar);
  if (!bar) return g_work_top;
  // The clamp leaves at least one row of work area, however low the title bar reaches.
  int below = std::clamp(bar->spec.top + bar->spec.height, 0, SCREEN_ROWS - 1);
  return std::max(g_work_top, below);
}

void SetTitleBarWindow(WindowHandle w) { g_title_bar = w; }

void GetScreenCentre(int& row, int& col) {
  int first = WorkAreaFirstRow();
  row = first + (SCREEN_ROWS - first) / 2;
  col = SCREEN_COLS / 2;
}

int PlaceWindow(int row, int col, int height, int width, int& top, int& left) {
  int first = WorkAreaFirstRow();
  // The height must fit below the title bar even when an explicit row is given, although such a
  // row may itself lie above the work area. On failure top and left are left unchanged.
  if (height <= 0 || width <= 0 || width > SCREEN_COLS || height > SCREEN_ROWS - first)
    return WINDOW_ERR_PLACE;
  int t = PlaceOne(row, height, first, SCREEN_ROWS - first);
  int l = PlaceOne(col, width, 0, SCREEN_COLS);
  if (t < 0 || l < 0 || t + height > SCREEN_ROWS || l + width > SCREEN_COLS)
    return WINDOW_ERR_PLACE;
  top = t;
  left = l;
  return 0;
}

WindowSpec MakeWindowSpec(int top, int left, int height, int width, int content_rows, int content_cols,
                          uint8_t border_style, uint8_t border_class) {
  return WindowSpec{.top = top, .left = left, .height = height, .width = width,
                    .content_rows = content_rows, .content_cols = content_cols, .title = {},
                    .border_style = border_style, .border_class = border_class};
}

WindowHandle OpenWindow(const WindowSpec& spec_in) {
  WindowSpec spec = spec_in;
  // BORDER_DEFAULT, and any other style past BORDER_DOUBLE, draws double.
  if (spec.border_style > BORDER_DOUBLE) spec.border_style = BORDER_DOUBLE;
  Rect in = Interior(spec);
  // The frame may leave an interior of no rows or columns, but not a negative one: with border and
  // title a height of 4 passes and 3 is refused.
  if (spec.height <= 0 || spec.width <= 0 || in.rows < 0 || in.cols < 0 ||
      spec.content_rows < 0 || spec.content_cols < 0)
    return WINDOW_ERR_SIZE;
  if (spec.top < 0 || spec.left < 0 || spec.top + spec.height > SCREEN_ROWS ||
      spec.left + spec.width > SCREEN_COLS)
    return WINDOW_ERR_PLACE;
  for (WindowHandle h = 0; h < MAX_WINDOWS; ++h) {
    Window& w = g_windows[h];
    if (w.used) continue;
    w = Window{};
    w.used = true;
    w.spec = spec;
    // The palette current at opening stays with the window; a later change of palette number does
    // not affect how its classes are coloured.
    w.palette = GetPalette();
    w.content.assign(static_cast<size_t>(spec.content_rows * spec.content_cols), Blank(w, CLASS_VALUE));
    return h;
  }
  return WINDOW_ERR_TABLE;
}

bool IsWindowOpen(WindowHandle w) { return Get(w) != nullptr; }

void CloseWindow(WindowHandle h) {
  Window* w = Get(h);
  if (!w) return;
  Unpaint(*w);
  if (g_current == h) {
    WindowHandle back = w->selected_from;
    // Selection falls back one step to the window that was current before, provided it is still
    // open.
    g_current = (back != h && Get(back)) ? back : NO_WINDOW;
  }
  // The entry stays on the stack with its handle emptied, because removing it would put later
  // ResumeWindow calls out of step with their SuspendWindow calls.
  for (auto& s : g_suspended)
    if (s.window == h) s.window = NO_WINDOW;
  if (g_unsuspended == h) g_unsuspended = NO_WINDOW;
  if (g_title_bar == h) g_title_bar = NO_WINDOW;
  *w = Window{};
}

void HideWindow(WindowHandle h) {
  if (Window* w = Get(h)) Unpaint(*w);
}

void SelectWindow(WindowHandle h) {
  Window* w = Get(h);
  if (!w) {
    g_current = NO_WINDOW;
    return;
  }
  // Selecting the current window again must not overwrite selected_from, or the window would name
  // itself as the one to go back to.
  if (g_current != h) w->selected_from = g_current;
  g_current = h;
}

WindowHandle CurrentWindow() { return g_current; }

void UpdateWindow(WindowHandle h) {
  Window* w = Get(h == NO_WINDOW ? g_current : h);
  if (w) Paint(*w);
}

void ExplodeWindow(WindowHandle h, bool blank, int cls) {
  Window* w = Get(h);
  if (!w) return;
  if (blank) std::fill(w->content.begin(), w->content.end(), Blank(*w, cls));
  w->active = true;
  Paint(*w);
}

void DrawWindowFrame(WindowHandle h, bool active) {
  Window* w = Get(h);
  if (!w) return;
  w->active = active;
  if (w->shown) PaintFrame(*w);
}

void SetWindowBorder(WindowHandle h, uint8_t style) {
  Window* w = Get(h);
  // Only a window that already has a border can change it: adding or removing one would move the
  // interior.
  if (!w || !w->spec.border_style || (style != BORDER_SINGLE && style != BORDER_DOUBLE)) return;
  w->spec.border_style = style;
  if (w->shown) PaintFrame(*w);
}

void SuspendWindow() {
  Window* w = Get(g_current);
  if (!w || g_current == g_unsuspended) {
    // An entry is pushed even when there is nothing to suspend, so that every call can be paired
    // with one ResumeWindow. The unsuspended window stays current and keeps its active frame.
    g_suspended.push_back({g_current, false});
    return;
  }
  g_suspended.push_back({g_current, true});
  w->active = false;
  if (w->shown) PaintFrame(*w);
  g_current = NO_WINDOW;
}

void ResumeWindow() {
  if (g_suspended.empty()) return;
  Suspended s = g_suspended.back();
  g_suspended.pop_back();
  if (!s.touched) return;
  Window* w = Get(s.window);
  if (!w) return;
  w->active = true;
  if (w->shown) PaintFrame(*w);
  // Set directly rather than through SelectWindow, which would overwrite selected_from.
  g_current = s.window;
}

void SetUnsuspendedWindow(WindowHandle h) { g_unsuspended = h; }

void SetWindowScroll(WindowHandle h, int row, int col) {
  if (Window* w = Get(h)) {
    // Negative offsets become 0, but there is no upper limit; scrolling past the content shows
    // blanks.
    w->scroll_row = std::max(row, 0);
    w->scroll_col = std::max(col, 0);
    Drew(*w);
  }
}

void GetWindowOrigin(WindowHandle h, int& row, int& col) {
  Window* w = Get(h);
  if (!w) {
    row = col = 0;
    return;
  }
  Rect in = Interior(w->spec);
  // This is where content cell (0, 0) would fall on the screen, which scrolling can move outside
  // the interior. With the interior at row 6 and a scroll of 3 it is row 3, so content row 3 shows
  // on row 6.
  row = in.top - w->scroll_row;
  col = in.left - w->scroll_col;
}

void GetWindowSpec(WindowHandle h, WindowSpec& spec) {
  if (Window* w = Get(h)) spec = w->spec;
}

int WindowPalette(WindowHandle h) {
  Window* w = Get(h);
  return w ? w->palette : GetPalette();
}

void PutText(int row, int col, std::string_view text, int cls) {
  Window* w = Get(g_current);
  if (!w) return;
  for (size_t i = 0; i < text.size(); ++i)
    SetCell(*w, row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), cls);
  Drew(*w);
}

void FillArea(int row, int col, int rows, int cols, uint8_t ch, int cls) {
  Window* w = Get(g_current);
  if (!w) return;
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c) SetCell(*w, r, c, ch, cls);
  Drew(*w);
}

// Changes colour and class but keeps the characters. It writes the cells itself instead of calling
// SetCell, hence its own bounds check.
void PaintArea(int row, int col, int rows, int cols, int cls) {
  Window* w = Get(g_current);
  if (!w) return;
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c)
      if (r >= 0 && c >= 0 && r < w->spec.content_rows && c < w->spec.content_cols) {
        Cell& cell = w->content[static_cast<size_t>(r * w->spec.content_cols + c)];
        cell.attr = Attr(*w, cls);
        cell.cls = static_cast<uint8_t>(cls);
      }
  Drew(*w);
}

bool WriteWrapped(int row, int col, std::string_view text, int cls, int& end_row,
                  int& end_col) {
  end_row = row;
  end_col = col;
  Window* w = Get(g_current);
  if (!w) return false;
  int width = w->spec.content_cols - col;
  // With no room at all, only an empty text counts as fitting.
  if (width <= 0 || row >= w->spec.content_rows) return text.empty();
  bool cut = false;
  // Every line starts at col, not just the first, so the text forms a block from col to the right
  // edge. The cut flag has no influence on the result, which only tells whether all lines found a
  // row.
  std::vector<WrappedLine> lines = WrapText(text, width, cut);
  bool fitted = true;
  int r = row;
  for (const WrappedLine& line : lines) {
    if (r >= w->spec.content_rows) {
      fitted = false;
      break;
    }
    for (size_t i = 0; i < line.length; ++i)
      SetCell(*w, r, col + static_cast<int>(i), static_cast<uint8_t>(text[line.start + i]), cls);
    end_row = r;
    // The end position is just after the last character written, so a line that fills the width
    // gives a column equal to content_cols.
    end_col = col + static_cast<int>(line.length);
    ++r;
  }
  Drew(*w);
  return fitted;
}

bool WriteWrapped(int row, int col, std::string_view text, int cls) {
  int er, ec;
  return WriteWrapped(row, col, text, cls, er, ec);
}

// Wraps without drawing, using the same WrapText as WriteWrapped, so a window can be sized for its
// text before it is opened.
TextMeasure MeasureWrappedText(std::string_view text, int width) {
  TextMeasure m;
  std::vector<WrappedLine> lines = WrapText(text, width, m.cut);
  m.lines = static_cast<int>(lines.size());
  for (const WrappedLine& l : lines) m.widest = std::max(m.widest, static_cast<int>(l.length));
  return m;
}

std::vector<std::string> WrapTextLines(std::string_view text, int width) {
  bool cut = false;
  std::vector<std::string> out;
  for (const WrappedLine& l : WrapText(text, width, cut)) out.emplace_back(text.substr(l.start, l.length));
  return out;
}

void PlaceCursor(int row, int col) {
  Window* w = Get(g_current);
  if (!w) {
    // Without a current window the position is taken as screen coordinates instead of content
    // coordinates.
    SetScreenCursor(row, col);
    return;
  }
  w->cursor_row = row;
  w->cursor_col = col;
  int r, c;
  GetWindowOrigin(g_current, r, c);
  SetScreenCursor(r + row, c + col);
}

void ShowCursor() { ShowScreenCursor(); }
void HideCursor() { HideScreenCursor(); }

void ResetWindows() {
  // The slots are emptied without Unpaint, so the screen keeps its picture and the saved areas are
  // dropped.
  for (auto& w : g_windows) w = Window{};
  g_current = NO_WINDOW;
  g_unsuspended = NO_WINDOW;
  g_title_bar = NO_WINDOW;
  g_suspended.clear();
  g_work_top = 0;
}

}  // namespace platform
