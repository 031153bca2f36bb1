/*
 * Checks windows by the cells they leave on the screen and by the codes and positions the window
 * calls give back. Most window tests follow one path: Spec builds a WindowSpec, OpenWindow turns
 * it into a handle, SelectWindow aims the drawing calls at it, and UpdateWindow or ExplodeWindow
 * brings the result to the screen. Drawing calls take content coordinates, while snapshots from
 * the session are read in screen coordinates, so expected positions add the window's corner, its
 * frame and any title rows. Placement and text measuring are run from tables of cases.
 */
#include "platform/window.h"

#include <array>
#include <ostream>

#include <gtest/gtest.h>

#include "platform/boxes.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "screen_session.h"

namespace {

using namespace platform;

// Fills the screen with a pattern so that any cell a window leaves wrong shows.
void FillPattern() {
  // Neighbouring cells differ in both letter and attribute, so a restore that is off by one row or
  // column shows up too. Cell (5, 10) gets 'A' + 45 % 26 = 'T' with attribute 0x10 + 15 % 7 =
  // 0x11.
  for (int r = 0; r < SCREEN_ROWS; ++r)
    for (int c = 0; c < SCREEN_COLS; ++c)
      Screen().At(r, c) = Cell{static_cast<uint8_t>('A' + (r * 7 + c) % 26),
                               static_cast<uint8_t>(0x10 + (r + c) % 7), CLASS_UNKNOWN};
}

// Derives the content size from the outer size. A border takes one cell on each side and a title
// takes two rows, its text and the rule below it. A bordered 10 by 30 window with a title has 10 -
// 2 - 2 = 6 content rows and 28 columns.
WindowSpec Spec(int top, int left, int height, int width, std::string title, uint8_t border) {
  int b = border ? 2 : 0;
  WindowSpec s = MakeWindowSpec(top, left, height, width, height - b - (title.empty() ? 0 : 2), width - b, border);
  // Moved only after the row count above has tested title for being empty.
  s.title = std::move(title);
  return s;
}

TEST(Window, TitledWindowOverTextRestoresCellsExactly) {
  harness::ScreenSession session;
  FillPattern();
  auto before = Screen().Cells();

  SelectPalette(PALETTE_FORMS);
  WindowHandle w = OpenWindow(Spec(5, 10, 10, 30, "Title", BORDER_DOUBLE));
  ASSERT_GE(w, 0);
  SelectWindow(w);
  FillArea(0, 0, 6, 28, ' ', CLASS_VALUE);
  PutText(0, 0, "Hello", CLASS_LABEL);
  // Starts at content column 2 of 28, so just 26 characters fit.
  PutText(1, 2, "a text that runs past the right edge of the content area", CLASS_VALUE);
  // Nothing shows before the window is updated.
  EXPECT_EQ(Screen().Cells(), before);
  UpdateWindow(w);

  harness::Snapshot shown = session.Now();
  EXPECT_EQ(shown.Text(5, 10, 30), "\xC9" + std::string(28, '\xCD') + "\xBB");
  // The title is centred in the 28 inner columns: 23 are left over, 11 before it and 12 after.
  EXPECT_EQ(shown.Text(6, 10, 30), "\xBA" + std::string(11, ' ') + "Title" + std::string(12, ' ') + "\xBA");
  EXPECT_EQ(shown.Text(7, 10, 30), "\xC7" + std::string(28, '\xC4') + "\xB6");
  // Content cell (0, 0) lies at row 5 + 1 + 2 = 8, past the frame and the two title rows, and at
  // column 10 + 1 = 11.
  EXPECT_EQ(shown.Text(8, 11, 5), "Hello");
  EXPECT_EQ(shown.Class(8, 11), '1');
  // The first cell after "Hello" still has the class FillArea gave it.
  EXPECT_EQ(shown.Class(8, 16), '0');
  // Clipped at the content's right edge: the frame is intact.
  EXPECT_EQ(shown.Text(9, 11, 28), "  a text that runs past the ");
  EXPECT_EQ(shown.Text(9, 39, 1), "\xBA");
  EXPECT_EQ(shown.Text(14, 10, 1), "\xC8");
  EXPECT_EQ(Screen().At(8, 11).attr, PaletteAttr(CLASS_LABEL, PALETTE_FORMS));

  // Suspending clears the current window but must remember it, since ResumeWindow takes no handle
  // and still has to select w again.
  SuspendWindow();
  EXPECT_EQ(CurrentWindow(), NO_WINDOW);
  EXPECT_EQ(session.Now().Class(5, 10), '3');  // frame drawn inactive
  ResumeWindow();
  EXPECT_EQ(CurrentWindow(), w);
  EXPECT_EQ(session.Now().Class(5, 10), '1');

  CloseWindow(w);
  EXPECT_EQ(Screen().Cells(), before);
  EXPECT_EQ(CurrentWindow(), NO_WINDOW);
}

TEST(Window, NestedWindowsCloseInOrderAndSelectionGoesBack) {
  harness::ScreenSession session;
  FillPattern();
  auto before = Screen().Cells();
  WindowHandle a = OpenWindow(Spec(2, 2, 12, 40, "", BORDER_SINGLE));
  SelectWindow(a);
  UpdateWindow(a);
  auto with_a = Screen().Cells();
  // Overlaps the first window in columns 20 to 41 and the pattern beyond it, so the cells saved
  // under b include part of a. That is why b is closed before a.
  WindowHandle b = OpenWindow(Spec(6, 20, 8, 40, "B", BORDER_DOUBLE));
  SelectWindow(b);
  ExplodeWindow(b, true, CLASS_HIGHLIGHT);
  EXPECT_EQ(session.Now().Class(9, 21), '2');
  CloseWindow(b);
  EXPECT_EQ(CurrentWindow(), a);
  EXPECT_EQ(Screen().Cells(), with_a);
  CloseWindow(a);
  EXPECT_EQ(Screen().Cells(), before);
}

TEST(Window, DirectWindowShowsDrawingAtOnce) {
  harness::ScreenSession session;
  WindowSpec s = Spec(0, 0, 3, 10, "", BORDER_SINGLE);
  // A direct window needs no UpdateWindow: the text is expected on the display straight after
  // PutText.
  s.direct = true;
  WindowHandle w = OpenWindow(s);
  SelectWindow(w);
  PutText(0, 0, "now", CLASS_VALUE);
  EXPECT_EQ(session.Now().Text(1, 1, 3), "now");
}

TEST(Window, HiddenWindowStaysOffScreenBetweenUses) {
  harness::ScreenSession session;
  FillPattern();
  auto before = Screen().Cells();
  WindowSpec s = Spec(5, 5, 18, 70, "Error", BORDER_DOUBLE);
  // With save_under off the window keeps no copy of what it covers, so the caller saves the same
  // rectangle before showing it and puts it back afterwards.
  s.save_under = false;
  s.hidden = true;
  WindowHandle w = OpenWindow(s);
  ASSERT_GE(w, 0);
  EXPECT_EQ(Screen().Cells(), before);
  SavedArea saved = SaveScreenArea(5, 5, 18, 70);
  ExplodeWindow(w, true, CLASS_HIGHLIGHT);
  EXPECT_NE(Screen().Cells(), before);
  RestoreScreenArea(saved);
  HideWindow(w);
  EXPECT_EQ(Screen().Cells(), before);
  EXPECT_TRUE(IsWindowOpen(w));
}

TEST(Window, ScrollOffsetMovesTheVisiblePartAndTheOrigin) {
  harness::ScreenSession session;
  WindowSpec s = Spec(0, 0, 4, 12, "", BORDER_SINGLE);
  // The content, 10 by 30, is larger than the 2 by 10 cells inside the frame, which leaves room to
  // scroll.
  s.content_rows = 10;
  s.content_cols = 30;
  WindowHandle w = OpenWindow(s);
  SelectWindow(w);
  PutText(5, 3, "deep", CLASS_VALUE);
  SetWindowScroll(w, 5, 3);
  UpdateWindow(w);
  EXPECT_EQ(session.Now().Text(1, 1, 4), "deep");
  int r, c;
  GetWindowOrigin(w, r, c);
  // The origin is where content cell (0, 0) would fall on the screen. It goes negative once that
  // cell is scrolled out of view, here to (-4, -2).
  EXPECT_EQ(r, 1 - 5);
  EXPECT_EQ(c, 1 - 3);
}

// One placement request and its expected outcome. The expected top and left count only when result
// is 0.
struct PlaceCase {
  int row, col, height, width, work_top;
  int result, top, left;
};
// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case, so it
// has to stay in the namespace of PlaceCase.
void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << c.height << "x" << c.width << " at " << c.row << "," << c.col << ", work area from " << c.work_top;
}

class PlaceWindowTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceWindowTest, Places) {
  harness::ScreenSession session;
  const PlaceCase& p = GetParam();
  SetWorkAreaTop(p.work_top);
  // No case expects -9, so a successful call that leaves an output unset fails the checks.
  int top = -9, left = -9;
  EXPECT_EQ(PlaceWindow(p.row, p.col, p.height, p.width, top, left), p.result);
  if (p.result == 0) {
    EXPECT_EQ(top, p.top);
    EXPECT_EQ(left, p.left);
  }
}

// Zero asks for centring, and 0x80 marks an explicit position, which is how row 0 itself can be
// requested. Centring uses the rows from the work area's top: from row 3 there are 22, so height 5
// lands at 3 + (22 - 5) / 2 = 11. The failing cases are 25 rows in those 22, a bottom at 20 + 7 =
// 27 past the 25 rows, and 81 columns on a screen of 80.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceWindowTest,
    ::testing::Values(PlaceCase{0, 0, 5, 20, 0, 0, 10, 30},     // centred on the screen
                      PlaceCase{0, 0, 5, 20, 3, 0, 11, 30},     // centred below the title bar
                      PlaceCase{0x80, 0, 20, 80, 0, 0, 0, 0},   // explicit row 0
                      PlaceCase{0x83, 0x85, 4, 10, 0, 0, 3, 5}, // explicit both
                      PlaceCase{13, 0, 7, 20, 0, 0, 13, 30},    // a plain row is explicit
                      PlaceCase{0, 0, 25, 80, 3, WINDOW_ERR_PLACE, 0, 0},
                      PlaceCase{20, 0, 7, 20, 0, WINDOW_ERR_PLACE, 0, 0},
                      PlaceCase{0, 0, 3, 81, 0, WINDOW_ERR_PLACE, 0, 0}));

// A work area set above the bottom of an open title bar (radioprog sets row
// 3 under its four-row bar) still starts below the bar; explicit rows and a
// work area set lower are as given.
TEST(Window, WorkAreaStartsBelowAnOpenTitleBar) {
  harness::ScreenSession session;
  WindowHandle bar = OpenTitleBar(2, 3, 3);
  ASSERT_GE(bar, 0);
  SetWorkAreaTop(3);
  struct Case {
    int row, height, result, top;
  };
  const Case cases[] = {
      {0, 21, 0, 4},                  // the whole work area, frame below the bar
      {0, 22, WINDOW_ERR_PLACE, 0},   // taller than the work area
      {0, 5, 0, 4 + (21 - 5) / 2},    // centred in rows 4-24
      {0x80, 20, 0, 0},               // explicit row 0 stays
  };
  for (const Case& c : cases) {
    int top = -9, left = -9;
    EXPECT_EQ(PlaceWindow(c.row, 0, c.height, 80, top, left), c.result) << c.height;
    if (c.result == 0) {
      EXPECT_EQ(top, c.top) << c.height;
    }
  }
  EXPECT_EQ(WorkAreaTop(), 3);  // the row as set
  int row = 0, col = 0;
  GetScreenCentre(row, col);
  // The centre follows the 21 rows really free below the bar, not the row that was set.
  EXPECT_EQ(row, 4 + 21 / 2);
  SetWorkAreaTop(6);
  int top = -9, left = -9;
  // Height 19 exactly fills rows 6 to 24.
  ASSERT_EQ(PlaceWindow(0, 0, 19, 80, top, left), 0);
  EXPECT_EQ(top, 6);
  // Without the bar the work area is the row set.
  CloseTitleBar();
  SetWorkAreaTop(3);
  // Height 22 fits only if the area starts at row 3 again; with the bar open the same request was
  // refused.
  ASSERT_EQ(PlaceWindow(0, 0, 22, 80, top, left), 0);
  EXPECT_EQ(top, 3);
}

TEST(Window, OpenFailsForWindowsOffTheScreen) {
  harness::ScreenSession session;
  EXPECT_EQ(OpenWindow(Spec(20, 0, 10, 10, "", BORDER_SINGLE)), WINDOW_ERR_PLACE);
  EXPECT_EQ(OpenWindow(Spec(0, 75, 3, 10, "", BORDER_SINGLE)), WINDOW_ERR_PLACE);
  // This one lies within the screen, but a border on a single row leaves 1 - 2 = -1 content rows,
  // hence the size error rather than the place error.
  EXPECT_EQ(OpenWindow(Spec(0, 0, 1, 10, "", BORDER_SINGLE)), WINDOW_ERR_SIZE);
}

TEST(Window, MakeWindowSpecSetsWhatItIsGivenAndKeepsTheDefaults) {
  const WindowSpec s = MakeWindowSpec(1, 2, 7, 30, 5, 28, BORDER_SINGLE, CLASS_HIGHLIGHT);
  EXPECT_EQ((std::array{s.top, s.left, s.height, s.width, s.content_rows, s.content_cols}),
            (std::array{1, 2, 7, 30, 5, 28}));
  EXPECT_EQ(s.border_style, BORDER_SINGLE);
  EXPECT_EQ(s.border_class, CLASS_HIGHLIGHT);
  // The rest as a window has them unless told: cells saved, untitled, no
  // cursor, drawn through its buffer, shown.
  EXPECT_EQ(s.title, "");
  EXPECT_EQ(s.title_class, CLASS_LABEL);
  EXPECT_EQ((std::array{s.save_under, s.cursor, s.direct, s.hidden}), (std::array{true, false, false, false}));
  // Leaves out the border arguments to check their defaults.
  const WindowSpec plain = MakeWindowSpec(0, 0, 1, 4, 1, 4);
  EXPECT_EQ(plain.border_style, BORDER_NONE);
  EXPECT_EQ(plain.border_class, CLASS_LABEL);
}

TEST(Window, EachBorderStyleDrawsItsFrameAndStylesPastDoubleDrawDouble) {
  struct {
    const char* name;
    uint8_t style;
    uint8_t kept;  // the style the open window keeps
    char corner;   // its top left cell
  } const cases[] = {
      {"none", BORDER_NONE, BORDER_NONE, ' '},
      {"single", BORDER_SINGLE, BORDER_SINGLE, '\xDA'},
      {"double", BORDER_DOUBLE, BORDER_DOUBLE, '\xC9'},
      {"library default", BORDER_DEFAULT, BORDER_DOUBLE, '\xC9'},
      {"unknown", 7, BORDER_DOUBLE, '\xC9'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    harness::ScreenSession session;
    WindowHandle w = OpenWindow(Spec(2, 3, 5, 12, "", c.style));
    ASSERT_GE(w, 0);
    UpdateWindow(w);
    EXPECT_EQ(session.Now().Text(2, 3, 1), std::string(1, c.corner)) << session.Now().Dump();
    // Reads the spec back from the open window, because an out-of-range style is replaced in what
    // the window keeps, not just in what it draws.
    WindowSpec kept;
    GetWindowSpec(w, kept);
    EXPECT_EQ(kept.border_style, c.kept);
  }
}

TEST(WriteWrapped, WrapsAtBlanksAndReportsTheEnd) {
  harness::ScreenSession session;
  WindowHandle w = OpenWindow(Spec(0, 0, 5, 12, "", BORDER_SINGLE));  // 3 rows of 10
  SelectWindow(w);
  int er, ec;
  EXPECT_TRUE(WriteWrapped(0, 0, "one two three", CLASS_VALUE, er, ec));
  // The end position is the cell after the last character: "three" wraps to row 1 and fills
  // columns 0 to 4.
  EXPECT_EQ(er, 1);
  EXPECT_EQ(ec, 5);
  UpdateWindow(w);
  EXPECT_EQ(session.Now().Text(1, 1, 10), "one two   ");
  EXPECT_EQ(session.Now().Text(2, 1, 10), "three     ");
  // From row 1 the text needs three lines, "aa bb cc", "dd ee ff" and "gg hh", but only rows 1 and
  // 2 remain. The call reports false and the end row stays on the last content row.
  EXPECT_FALSE(WriteWrapped(1, 0, "aa bb cc dd ee ff gg hh", CLASS_VALUE, er, ec));
  EXPECT_EQ(er, 2);
}

// Text, wrap width and expected measure. The flag cut is set when a word longer than the width had
// to be broken.
struct MeasureCase {
  const char* text;
  int width;
  int widest, lines;
  bool cut;
};
void PrintTo(const MeasureCase& c, std::ostream* os) { *os << '"' << c.text << "\" in " << c.width; }

class MeasureTest : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(MeasureTest, Measures) {
  const MeasureCase& m = GetParam();
  TextMeasure t = MeasureWrappedText(m.text, m.width);
  EXPECT_EQ(t.widest, m.widest);
  EXPECT_EQ(t.lines, m.lines);
  EXPECT_EQ(t.cut, m.cut);
}

// A blank at the wrap point does not count towards widest, so widths 7 and 8 both give 7. Ten
// letters at width 4 break into 4, 4 and 2. A final newline adds an empty line, and leading blanks
// count: 4 + 15 = 19.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeasureTest,
    ::testing::Values(MeasureCase{"short", 40, 5, 1, false},
                      MeasureCase{"one two three", 7, 7, 2, false},
                      MeasureCase{"one two three", 8, 7, 2, false},
                      MeasureCase{"abcdefghij", 4, 4, 3, true},
                      MeasureCase{"a\nbb\n", 10, 2, 3, false},
                      MeasureCase{"Error!\n    Remove the tab.", 40, 19, 2, false},
                      MeasureCase{"exactly ten", 11, 11, 1, false}));

}  // namespace
