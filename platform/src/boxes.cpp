/*
 * Builds message, choice, wait and title bar boxes from windows sized to their text. Text boxes
 * share one path: measure the text, place the window, open it, draw it, and hand back a handle,
 * negative on failure. A choice box takes its entries from the current list, so that list is
 * filled first. The wait box and the title bar are each remembered in a file-level handle. Boxes
 * that stay up select the former window again, so the caller's drawing goes on where it was.
 */
#include "platform/boxes.h"

#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/list.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "wrap.h"

namespace platform {
namespace {

WindowHandle g_wait_box = NO_WINDOW;
WindowHandle g_title_bar = NO_WINDOW;
// Content column of the clock, set by OpenTitleBar and used for each redraw.
int g_title_clock_col = 0;

struct BoxSize {
  int rows, cols;
};

// The box in which a text reads best: lines at most two thirds of the
// screen wide, and the narrowest width that keeps the line count.
BoxSize FitBox(const std::string& text) {
  // On an 80-column screen this is 53.
  const int max_cols = SCREEN_COLS * 2 / 3;
  TextMeasure m = MeasureWrappedText(text, max_cols);
  BoxSize best{m.lines, std::max(m.widest, 1)};
  // Narrows one column at a time and stops at the first width that costs another line or cuts a
  // word. Widths under 10 are not tried, and a text already narrower than that keeps its first
  // measure.
  for (int w = m.widest - 1; w >= 10; --w) {
    TextMeasure t = MeasureWrappedText(text, w);
    if (t.lines > m.lines || t.cut) break;
    best = {t.lines, std::max(t.widest, 1)};
  }
  // Leaves room for the border and the title rows: at most 21 text rows on a 25-row screen.
  best.rows = std::min(best.rows, SCREEN_ROWS - 4);
  return best;
}

// Leaves the new window current; callers that want another one must select it themselves. A wait
// box that is up is closed first, and the waiting keys are dropped with it.
WindowHandle OpenTextBox(const std::string& title, int row, int col, int palette,
                         const std::string& text, bool prompt) {
  HideWaitBox();
  std::string cont = prompt ? LibraryText(LIB_CONTINUE, "Press Esc to continue") : "";
  BoxSize size = FitBox(text);
  int cols = std::max({size.cols, static_cast<int>(cont.size()), static_cast<int>(title.size())});
  cols = std::min(cols, SCREEN_COLS - 4);
  int rows = size.rows + (prompt ? 2 : 0);
  // Two rows of border, two more with a title; the width adds the border and a blank column on
  // each side. Three lines of text with a prompt and no title give 5 rows and height 7, the prompt
  // on content row 4 below a blank row 3.
  int height = rows + 2 + (title.empty() ? 0 : 2), width = cols + 4;
  int top, left;
  if (PlaceWindow(row, col, height, width, top, left) != 0) {
    // The box did not fit where it was asked for: it is cut to the work area and centred. The
    // content rows below are derived from this height, so the prompt still lands on the last
    // visible row.
    height = std::min(height, SCREEN_ROWS - WorkAreaFirstRow());
    if (PlaceWindow(0, 0, height, width, top, left) != 0) return WINDOW_ERR_PLACE;
  }
  PushPalette(palette);
  WindowSpec spec = MakeWindowSpec(top, left, height, width, height - 2 - (title.empty() ? 0 : 2), width - 2,
                                   BORDER_SINGLE, CLASS_HIGHLIGHT);
  spec.title = title;
  WindowHandle w = OpenWindow(spec);
  // Popped before the handle is tested, so a failed open leaves the palette stack balanced too.
  PopPalette();
  if (w < 0) return w;
  SelectWindow(w);
  ExplodeWindow(w, true, CLASS_HIGHLIGHT);
  WriteWrapped(0, 1, text, CLASS_HIGHLIGHT);
  if (prompt)
    PutText(spec.content_rows - 1, (spec.content_cols - static_cast<int>(cont.size())) / 2, cont,
            CLASS_HIGHLIGHT);
  UpdateWindow(w);
  return w;
}

std::string ClockText() {
  TimeOfDay t = GetTimeOfDay();
  char buf[16];
  // The remainders keep ordinary fields at two digits, so the text is eight characters and fills
  // the same cells at each redraw.
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

}  // namespace

std::string LibraryText(int16_t number, const char* fallback) {
  std::string text = LookupMessage(number);
  return text.empty() ? std::string(fallback) : text;
}

void WaitContinueKey() {
  // Esc may be disabled by the caller: it is enabled for this wait only, and the caller's set
  // comes back afterwards. Other keys that GetKey returns are read and dropped.
  KeySet keys = SaveEnabledKeys();
  SetKeyEnabled(LK_ESC, true);
  while (!GetKey().Is(LK_ESC)) {
  }
  RestoreEnabledKeys(keys);
}

// The prompt is centred in `cols` and drawn before the window is shown without blanking, so
// content already written stays. The window is still open and current on return.
void ShowAndWaitContinue(WindowHandle w, int row, int cols, const std::string& prompt) {
  SelectWindow(w);
  PutText(row, (cols - static_cast<int>(prompt.size())) / 2, prompt, CLASS_HIGHLIGHT);
  ExplodeWindow(w, false, CLASS_HIGHLIGHT);
  UpdateWindow(w);
  Beep();
  WaitContinueKey();
}

void ShowMessageText(const std::string& text, int row, int col) {
  WindowHandle former = CurrentWindow();
  // Paired with ResumeWindow below, which runs even when the box could not be opened; in that case
  // there is no beep and no wait.
  SuspendWindow();
  WindowHandle w = OpenTextBox("", row, col, GetPalette(), text, true);
  if (w >= 0) {
    Beep();
    WaitContinueKey();
    CloseWindow(w);
  }
  ResumeWindow();
  if (CurrentWindow() == NO_WINDOW && IsWindowOpen(former)) SelectWindow(former);
}

void ShowMessage(int16_t number, int row, int col, std::initializer_list<MsgArg> args) {
  ShowMessageText(FormatText(LookupMessage(number), args), row, col);
}

WindowHandle OpenMessageBoxText(const std::string& title, int row, int col, int palette,
                                const std::string& text) {
  WindowHandle former = CurrentWindow();
  WindowHandle w = OpenTextBox(title, row, col, palette, text, false);
  if (IsWindowOpen(former)) SelectWindow(former);
  // A box that stays up tells of work that follows without a key wait.
  FlushScreen();
  return w;
}

WindowHandle OpenMessageBox(int16_t title, int row, int col, int palette, int16_t number,
                            std::initializer_list<MsgArg> args) {
  std::string t = title == -1 ? std::string() : LookupMessage(title);
  return OpenMessageBoxText(t, row, col, palette, FormatText(LookupMessage(number), args));
}

void CloseMessageBox(WindowHandle box) { CloseWindow(box); }

// The value itself is stored in the item's data pointer, so there is nothing to free.
// ShowChoiceBox returns -1 for no choice, so a value of -1 could not be told from that.
void AddChoice(int16_t number, int value) {
  AddListItem(LookupMessage(number), reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

// Returns the value of the chosen item, or -1 when the list is empty, the box cannot be opened or
// nothing was picked. A plain column is the centre: 40 with a width of 20 becomes column 30. The
// flag is added because a result of 0 would otherwise mean centred.
int ShowChoiceBox(int16_t title, int row, int col) {
  HideWaitBox();
  std::string t = title == -1 ? std::string() : LookupMessage(title);
  int widest = static_cast<int>(t.size());
  int count = 0;
  for (ListItem* it = GetFirstListItem(); it; it = it->next, ++count)
    widest = std::max(widest, static_cast<int>(it->text.size()));
  if (count == 0) return -1;
  int rows = std::min(count, SCREEN_ROWS - 6);
  int height = rows + 2 + (t.empty() ? 0 : 2), width = std::min(widest + 4, SCREEN_COLS);
  int top, left;
  // The column names the box's centre, as for the boxes above it.
  int c = (col & PLACE_EXACTLY) || col == 0 ? col : std::max(col - width / 2, 0) | PLACE_EXACTLY;
  // The second try ignores the wanted place and centres the box.
  if (PlaceWindow(row, c, height, width, top, left) != 0 &&
      PlaceWindow(0, 0, height, width, top, left) != 0)
    return -1;
  WindowSpec spec = MakeWindowSpec(top, left, height, width, rows, width - 2, BORDER_SINGLE, CLASS_HIGHLIGHT);
  spec.title = t;
  WindowHandle former = CurrentWindow();
  WindowHandle w = OpenWindow(spec);
  if (w < 0) return -1;
  SelectWindow(w);
  ExplodeWindow(w, true, CLASS_VALUE);
  ListItem* top_item = nullptr;
  ListItem* current = nullptr;
  int marks = 0;
  int result = PickFromList(0x11, top_item, current, nullptr, marks);
  CloseWindow(w);
  if (IsWindowOpen(former)) SelectWindow(former);
  if (result != 0x10 || !current) return -1;
  return static_cast<int>(reinterpret_cast<intptr_t>(current->data));
}

// Does nothing while a wait box is already up, so repeated calls keep the first one.
void ShowWaitBox(int row, int col) {
  if (g_wait_box >= 0) return;
  std::string text = LibraryText(LIB_WAIT, "Please wait ...");
  WindowHandle former = CurrentWindow();
  WindowHandle w = OpenTextBox("", row, col, GetPalette(), text, false);
  g_wait_box = w >= 0 ? w : NO_WINDOW;
  if (IsWindowOpen(former)) SelectWindow(former);
  // What follows keeps the program busy without waiting for a key: the box
  // must be on the terminal before it starts.
  FlushScreen();
}

// Keys pressed while the program was busy were meant for a screen the user
// could not see yet; they go with the box.
void HideWaitBox() {
  if (g_wait_box < 0) return;
  WindowHandle w = g_wait_box;
  // With no box up the function has already returned, and keys typed ahead are kept.
  g_wait_box = NO_WINDOW;
  CloseWindow(w);
  DiscardTypeAhead();
}

bool WaitBoxShown() { return g_wait_box >= 0; }

// Outer height, border included: type 0 leaves one content row, type 5 four, and types not listed
// two.
int TitleBarHeight(int type) {
  switch (type) {
    case 0: return 3;
    case 4: return 5;
    case 5: return 6;
    default: return 4;
  }
}

// Runs as the idle call, possibly in the middle of another window's work, so it puts the current
// window back. It stays installed after the bar is closed; the first test then makes it do
// nothing.
void DrawTitleBarClock() {
  if (!IsWindowOpen(g_title_bar)) return;
  WindowHandle former = CurrentWindow();
  SelectWindow(g_title_bar);
  PutText(0, g_title_clock_col, ClockText(), CLASS_LABEL);
  UpdateWindow(g_title_bar);
  if (IsWindowOpen(former)) SelectWindow(former);
}

WindowHandle OpenTitleBar(int16_t title, int16_t version, int type) {
  const int height = TitleBarHeight(type);
  WindowSpec spec = MakeWindowSpec(0, 0, height, SCREEN_COLS, height - 2, SCREEN_COLS - 2, BORDER_DOUBLE, CLASS_LABEL);
  WindowHandle w = OpenWindow(spec);
  if (w < 0) return w;
  g_title_bar = w;
  SetTitleBarWindow(w);  // the work area starts below it
  WindowHandle former = CurrentWindow();
  SelectWindow(w);
  FillArea(0, 0, spec.content_rows, spec.content_cols, ' ', CLASS_VALUE);
  std::string t = LookupMessage(title), v = LookupMessage(version);
  PutText(0, 1, t, CLASS_LABEL);
  // Two blanks separate title and version: a title of 10 characters puts the version at column 13.
  PutText(0, 1 + static_cast<int>(t.size()) + 2, v, CLASS_LABEL);
  std::string clock = ClockText();
  // Keeps the last content column blank: 78 columns and 8 characters give column 69.
  g_title_clock_col = spec.content_cols - 1 - static_cast<int>(clock.size());
  PutText(0, g_title_clock_col, clock, CLASS_LABEL);
  UpdateWindow(w);
  if (IsWindowOpen(former)) SelectWindow(former);
  SetIdleCall(DrawTitleBarClock);
  return w;
}

WindowHandle TitleBarWindow() { return IsWindowOpen(g_title_bar) ? g_title_bar : NO_WINDOW; }

void CloseTitleBar() {
  if (IsWindowOpen(g_title_bar)) CloseWindow(g_title_bar);
  g_title_bar = NO_WINDOW;
}

bool ConfirmExit(int16_t question) {
  std::string q = FormatText(LibraryText(LIB_EXIT_QUESTION, "Do you want to leave %s"),
                             {LookupMessage(question)});
  WindowHandle former = CurrentWindow();
  SuspendWindow();
  // The choice box works on the current list, so the caller's list is set aside. FreeList must
  // come before PopList, or the caller's items would be freed instead of these two.
  PushList();
  SetListCompare(CompareAlwaysLess);
  AddListItem(LibraryText(LIB_NO, "No"), reinterpret_cast<void*>(intptr_t{0}));
  AddListItem(LibraryText(LIB_YES, "Yes"), reinterpret_cast<void*>(intptr_t{1}));
  int answer = 0;
  WindowHandle box = OpenTextBox("", 0, 0, GetPalette(), q, false);
  if (box >= 0) {
    Beep();
    WindowSpec s;
    GetWindowSpec(box, s);
    // Directly below the question and centred across: a question box at row 10 of height 3 puts
    // the choices at row 13.
    answer = ShowChoiceBox(-1, (s.top + s.height) | PLACE_EXACTLY, 0);
    CloseWindow(box);
  }
  FreeList();
  PopList();
  ResumeWindow();
  if (CurrentWindow() == NO_WINDOW && IsWindowOpen(former)) SelectWindow(former);
  // Leaving the choice without picking gives -1 and a question box that failed to open leaves 0,
  // so both count as No.
  return answer == 1;
}

// The hot key keeps its own copies of both arguments. With an empty `on_yes` the question is still
// asked, but Yes has no effect.
void BindExitKey(int16_t question, std::function<void()> on_yes) {
  SetHotKey(LK_EXIT, [question, on_yes] {
    if (ConfirmExit(question) && on_yes) on_yes();
  });
}

// Only forgets the handles and closes no window. The clock column may stay, since OpenTitleBar
// sets it anew.
void ResetBoxes() {
  g_wait_box = NO_WINDOW;
  g_title_bar = NO_WINDOW;
}

}  // namespace platform
