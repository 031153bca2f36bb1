// One-field dialogs: the form and field records they are built from, where
// they show, and what is left when memory runs out.
#include "form_fixture.h"

namespace {

using namespace forms;
using testforms::FormTest;

// One way of placing the dialog, with the values the finished form record must then hold.
struct PlacementCase {
  const char* name;
  DialogPlacement placement;
  uint8_t row, col, width, border;  // the form record's
};
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class FieldDialog : public FormTest {};
class DialogPlacements : public FormTest, public ::testing::WithParamInterface<PlacementCase> {};

// The field is defined first and then handed to the type's define
// operation, whose value the dialog keeps.
TEST_P(DialogPlacements, BuildOneOwnedFieldUnderTheTitle) {
  const PlacementCase& c = GetParam();
  static const std::string VALUE = "42";
  int defines = 0;
  // Help topic 7 and width 10 are checked again in the finished record. The define operation
  // itself checks that type and width are already set when it is called.
  const DialogField code{FIELD_MASKED, 7, 10, [&](FieldRecord& field) {
                           ++defines;
                           EXPECT_EQ(field.type, FIELD_MASKED);
                           EXPECT_EQ(field.width, 10);
                           return DefineMaskedField(field, &VALUE, "NN", "00", -1);
                         }};
  // Kept in the fixture's `form`, because Field, Open and Shown work on it and TearDown destroys
  // it through Close.
  form = CreateOneFieldDialog(testforms::T_TITLE, testforms::T_CODE, code, c.placement);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(defines, 1);

  ASSERT_NE(form->title, nullptr);
  EXPECT_EQ(*form->title, "Title");
  EXPECT_EQ(form->row, c.row);
  EXPECT_EQ(form->col, c.col);
  EXPECT_EQ(form->height, 3);
  EXPECT_EQ(form->width, c.width);
  EXPECT_EQ(form->border, c.border);
  EXPECT_EQ(form->help, -1);
  // With a single field, the first and last field index are both 0.
  EXPECT_EQ(form->count, 1);
  EXPECT_EQ(form->first, 0);
  EXPECT_EQ(form->last, 0);

  const FieldRecord& field = Field(0);
  // The record must be marked as owning its value, and no other state bit may be set.
  EXPECT_EQ(field.state, FIELD_STATE_OWNS_VALUE);
  EXPECT_EQ(field.options, 0);
  EXPECT_EQ(field.help, 7);
  EXPECT_EQ(field.validate_callback, -1);
  EXPECT_EQ(field.enter_callback, -1);
  ASSERT_NE(Field(0).TextValue(), nullptr);
  EXPECT_EQ(*Field(0).TextValue(), "42");

  Open();
  // Positions count from the window's origin, so the same row and columns hold for each placement,
  // centred or fixed.
  EXPECT_EQ(Shown(1, 3, 5), "Code:");
  EXPECT_EQ(ShownClass(1, 3), '1');
  EXPECT_EQ(Shown(1, 13, 2), "42");
}

// Members left out of a placement keep their defaults. The second case sets row 6, column 0 and
// width 30 but no border, so it expects 6, 0, 30 and the default border; the other two expect the
// default width of 25.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogPlacements,
    ::testing::Values(PlacementCase{"CentredByDefault", {}, 0, 0, 25, platform::BORDER_DEFAULT},
                      PlacementCase{"PlacedAndWider", {.row = 6, .col = 0, .width = 30}, 6, 0, 30,
                                    platform::BORDER_DEFAULT},
                      PlacementCase{"FramedOtherwise", {.border = platform::BORDER_DOUBLE}, 0, 0, 25,
                                    platform::BORDER_DOUBLE}),
    [](const ::testing::TestParamInfo<PlacementCase>& p) { return std::string(p.param.name); });

// Covers the two points where memory can run out: the form record, and the field's define
// operation. Neither result is stored in `form`, so TearDown has nothing to destroy.
TEST_F(FieldDialog, WithoutMemoryIsNone) {
  int defines = 0;
  const DialogField code{FIELD_MASKED, -1, 10, [&](FieldRecord& field) {
                           ++defines;
                           return DefineMaskedField(field, nullptr, "NN", "00", -1);
                         }};
  // Makes the very next allocation fail, so creation stops before the define operation is reached
  // and `defines` stays 0.
  platform::FailAllocationAfter(0);  // the form record
  EXPECT_EQ(CreateOneFieldDialog(testforms::T_TITLE, testforms::T_CODE, code), nullptr);
  EXPECT_EQ(defines, 0);

  const DialogField refused{FIELD_MASKED, -1, 10, [&](FieldRecord&) {
                              ++defines;
                              return DEFINE_OUT_OF_MEMORY;
                            }};
  // The form record can be allocated this time, so the define operation runs once. Its
  // out-of-memory result must make the whole creation return null, not a form with an unfinished
  // field.
  EXPECT_EQ(CreateOneFieldDialog(testforms::T_TITLE, testforms::T_CODE, refused), nullptr);
  EXPECT_EQ(defines, 1);
}

}  // namespace
