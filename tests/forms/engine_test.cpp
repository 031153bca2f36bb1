// The form engine: records, drawing, links, out of memory.
#include "form_fixture.h"

namespace {

using namespace forms;
using testforms::FormTest;

class Engine : public FormTest {};

struct DrawCase {
  const char* name;
  // The low values choose the alignment, 0 left, 1 right and 2 centred, and are combined with the
  // fill and hiding flags.
  uint16_t options;
  uint8_t width;
  const char* text;
  const char* shown;  // the value area, width characters
};
// GoogleTest finds this by argument type and prints the case name on failure instead of the raw
// bytes of the struct.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class DrawFieldTest : public FormTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawFieldTest, DrawsLabelAndValue) {
  const DrawCase& c = GetParam();
  MakeForm(1);
  DefineField(Field(0), FIELD_TEXT, 0, c.options, -1, 1, 0, testforms::T_NAME, 1, 10, c.width, -1, -1);
  Open();
  // The marker is put down before DrawField, so a value that runs over its width would overwrite
  // it.
  platform::PutText(1, 10 + c.width, "|", platform::CLASS_VALUE);  // the column after the field
  DrawField(Field(0), c.text);
  platform::UpdateWindow(form->window);
  EXPECT_EQ(Shown(1, 10, c.width), c.shown);
  EXPECT_EQ(Shown(1, 10 + c.width, 1), "|");  // nothing drawn past the field
  // Both bits of 0x30 have to be set for the label to go; a field that only hides its value keeps
  // its label.
  bool label_hidden = (c.options & 0x30) == 0x30;
  EXPECT_EQ(Shown(1, 0, 5), label_hidden ? "     " : "Name:");
  if (!label_hidden) {
    EXPECT_EQ(ShownClass(1, 0), '1');
  }
}

// A text too long gives up its last three columns to dots: twelve letters in width 10 become seven
// and "...". Below width 3 the dots themselves are cut. Centring "abcd" in 10 leaves 6 columns, 3
// on each side. Underscores win over stars when both are asked for, and a hidden value is replaced
// by the fill character or blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawFieldTest,
    ::testing::Values(DrawCase{"fits", 0, 10, "abc", "abc       "},
                      DrawCase{"cut_with_dots", 0, 10, "abcdefghijkl", "abcdefg..."},
                      DrawCase{"exact", 0, 4, "abcd", "abcd"},
                      DrawCase{"two_columns_clipped", 0, 2, "abcdefghijkl", ".."},
                      DrawCase{"one_column_clipped", 0, 1, "abc", "."},
                      DrawCase{"three_columns", 0, 3, "abcdefghijkl", "..."},
                      DrawCase{"right", 1, 10, "abcd", "      abcd"},
                      DrawCase{"centred", 2, 10, "abcd", "   abcd   "},
                      DrawCase{"centred_filled", 2 | FIELD_OPT_FILL_STAR, 10, "abcd", "***abcd***"},
                      DrawCase{"left_underscores", FIELD_OPT_FILL_UNDERSCORE, 6, "ab", "ab____"},
                      DrawCase{"right_filled", 1 | FIELD_OPT_FILL_UNDERSCORE, 6, "ab", "____ab"},
                      DrawCase{"underscore_wins", FIELD_OPT_FILL_UNDERSCORE | FIELD_OPT_FILL_STAR, 4, "", "____"},
                      DrawCase{"hidden_with_stars", FIELD_OPT_HIDDEN | FIELD_OPT_FILL_STAR, 6, "secret", "******"},
                      DrawCase{"hidden_label_too", FIELD_OPT_HIDDEN | FIELD_OPT_HIDE_LABEL, 6, "secret", "      "},
                      DrawCase{"empty", 0, 5, "", "     "}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Engine, NoLabelForMinusOneOrAnEmptyText) {
  MakeForm(2);
  DefineField(Field(0), FIELD_TEXT, 0, 0, -1, 0, 0, -1, 0, 10, 5, -1, -1);
  DefineField(Field(1), FIELD_TEXT, 0, 0, -1, 1, 0, 0, 1, 10, 5, -1, -1);  // text 0 is empty
  EXPECT_EQ(Field(0).label, nullptr);
  EXPECT_EQ(Field(1).label, nullptr);
  // Until the fields are linked there is no neighbour upwards, and a field is one row high.
  EXPECT_EQ(Field(0).up, LINK_NONE);
  EXPECT_EQ(Field(0).height, 1);
}

TEST_F(Engine, TitleIsACopyOfTheText) {
  MakeForm(1);
  ASSERT_NE(form->title, nullptr);
  EXPECT_EQ(*form->title, "Title");
  // The pointers must differ, so that the title does not depend on the catalogue's storage.
  EXPECT_NE(form->title->c_str(), GetMessage(testforms::T_TITLE));
  forms::FormRecord* untitled = CreateForm(-1, 0, 0, 3, 10, platform::BORDER_SINGLE, 1, 0, 0, -1);
  EXPECT_EQ(untitled->title, nullptr);
  // This form is held only in a local pointer, so the test has to destroy it itself.
  DestroyForm(untitled);
}

TEST_F(Engine, FormWindowGrowsByTitleAndBorderAndDestroyLeavesItOpen) {
  MakeForm(1);
  Open();
  platform::WindowSpec spec;
  platform::GetWindowSpec(form->window, spec);
  // Ten content rows grow by two for the title and two for the border; the width grows by the
  // border only.
  EXPECT_EQ(spec.height, 10 + 2 + 2);
  EXPECT_EQ(spec.width, 60 + 2);
  EXPECT_EQ(spec.top, 0);
  // The handle is kept because the record that holds it is about to be destroyed.
  platform::WindowHandle w = form->window;
  DestroyForm(form);
  // Both pointers still name the destroyed record, so they are cleared before anything can use
  // them again.
  form = nullptr;
  current_form = nullptr;
  EXPECT_TRUE(platform::IsWindowOpen(w));
  // Destroying the form does not close its window, so whoever holds the handle has to.
  platform::CloseWindow(w);
}

TEST_F(Engine, OutOfMemoryGivesNullOrTwoHundredFiftySix) {
  // The argument is how many allocations still succeed: 0 fails the first and 1 the second. It is
  // set again before each attempt. These cases therefore depend on the order in which the
  // functions allocate.
  platform::FailAllocationAfter(0);  // the record
  EXPECT_EQ(CreateForm(-1, 0, 0, 3, 10, platform::BORDER_SINGLE, 2, 0, 1, -1), nullptr);
  platform::FailAllocationAfter(1);  // the field array
  EXPECT_EQ(CreateForm(-1, 0, 0, 3, 10, platform::BORDER_SINGLE, 2, 0, 1, -1), nullptr);
  MakeForm(3);
  // Field 0 becomes a toggle, field 1 a character and field 2 a list, to match the three Define
  // calls below.
  for (int i = 0; i < 3; ++i) DefineField(Field(i), i == 0 ? FIELD_TOGGLE : i == 1 ? FIELD_CHAR : FIELD_LIST,
                                           FIELD_STATE_OWNS_VALUE, 0, -1, 0, 0, -1, 0, 0, 5, -1, -1);
  platform::FailAllocationAfter(0);  // type data
  EXPECT_EQ(DefineToggleField(Field(0), 0, testforms::T_NO, testforms::T_YES), DEFINE_OUT_OF_MEMORY);
  EXPECT_EQ(Field(0).type_data, nullptr);
  platform::FailAllocationAfter(1);  // the value
  // Here the type data is allocated and the value then fails. Both pointers must be null
  // afterwards, so that a failed definition leaves no half-built field behind.
  EXPECT_EQ(DefineCharField(Field(1), 'A', nullptr, -1, 1), DEFINE_OUT_OF_MEMORY);
  EXPECT_EQ(Field(1).type_data, nullptr);
  EXPECT_EQ(Field(1).value, nullptr);
  platform::FailAllocationAfter(1);
  EXPECT_EQ(DefineListField(Field(2), -1, 13, 0, 5, 20, 2, 0x11, 0, nullptr, nullptr, -1, -1, -1, -1),
            DEFINE_OUT_OF_MEMORY);
  EXPECT_EQ(Field(2).type_data, nullptr);
  platform::FailAllocationAfter(0);
  std::string text = "x";
  // Null comes back when the allocation fails, but also for a second argument of 0 and for an
  // empty text, so a caller cannot tell these apart from the result.
  EXPECT_EQ(DupText(&text), nullptr);
  EXPECT_EQ(DupText(&text, 0), nullptr);
  std::string empty;
  EXPECT_EQ(DupText(&empty), nullptr);
  EXPECT_EQ(*DupText(&text, 1), "x");
}

TEST_F(Engine, ToggleNeedsBothTexts) {
  MakeForm(1);
  DefineField(Field(0), FIELD_TOGGLE, FIELD_STATE_OWNS_VALUE, 0, -1, 0, 0, -1, 0, 0, 5, -1, -1);
  // A missing text is reported with the same code as lack of memory, though no allocation has been
  // made to fail. Text 0 is empty and counts as missing, just like -1; success is 0.
  EXPECT_EQ(DefineToggleField(Field(0), 0, -1, testforms::T_YES), DEFINE_OUT_OF_MEMORY);
  EXPECT_EQ(DefineToggleField(Field(0), 0, 0, testforms::T_YES), DEFINE_OUT_OF_MEMORY);
  EXPECT_EQ(DefineToggleField(Field(0), 1, testforms::T_NO, testforms::T_YES), 0);
  EXPECT_EQ(*Field(0).ByteValue(), 1);
}

TEST_F(Engine, EditKeyFlagsWidenInFormsRunWithFlag0x80) {
  MakeForm(1);
  form_run_flags = 0;
  EXPECT_EQ(GetEditKeyFlags(Field(0)), 0x1811);
  form_run_flags = RUN_EDGE_KEYS;
  // The run flag adds 0x0600 to the usual 0x1811, which makes 0x1E11.
  EXPECT_EQ(GetEditKeyFlags(Field(0)), 0x1E11);
  form_run_flags = 0;
  // All keys go off first, so that those found enabled below can only come from EnableEditKeys.
  platform::DisableAllKeys();
  EnableEditKeys(0x1E11);
  for (int k : {0, 7, 12, 13, 14, 15}) EXPECT_TRUE(platform::IsKeyEnabled(k)) << k;
  // One key outside the set is checked too, or enabling everything would pass.
  EXPECT_FALSE(platform::IsKeyEnabled(3));
}

TEST_F(Engine, LeaveCodesGiveTheirFlags) {
  // Codes 249 to 254 each give a single bit of their own; 255 and an ordinary number such as 3
  // give none.
  const std::pair<uint8_t, uint8_t> codes[] = {{249, 0x04}, {250, 0x02}, {251, 0x40}, {252, 0x20},
                                               {253, 0x10}, {254, 0x08}, {255, 0}, {3, 0}};
  // The cast prints the code as a number; a uint8_t would come out as a character.
  for (auto [link, flag] : codes) EXPECT_EQ(LeaveFlag(link), flag) << int(link);
}

TEST_F(Engine, FitTextBoxPrefersAFewLinesOfReadableWidth) {
  int rows = 0, cols = 0;
  FitTextBox("Short text", rows, cols);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(cols, 10);
  std::string words;
  for (int i = 0; i < 30; ++i) words += "word ";
  FitTextBox(words, rows, cols);
  // Thirty times "word " is 150 characters, so at no more than 53 columns at least 3 rows are
  // needed.
  EXPECT_LE(cols, 53);
  EXPECT_GE(rows, 3);
  // The box may exceed the 150 characters by at most 10 columns for each row, which allows for
  // lines broken at words but not for a needlessly wide box.
  EXPECT_LE(rows * cols, 30 * 5 + rows * 10);
  // A text that needs more lines than allowed even at the widest width.
  std::string many;
  for (int i = 0; i < 40; ++i) many += "line\n";
  FitTextBox(many, rows, cols);
  EXPECT_EQ(rows, 41);
  EXPECT_EQ(cols, 4);
}

}  // namespace
