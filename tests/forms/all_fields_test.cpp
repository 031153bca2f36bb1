// One small form with a field of every type, each edited with scripted
// keys; the values and the screen are read back.
#include "form_fixture.h"

namespace {

using namespace forms;
using platform::LK_DOWN;
using platform::LK_ENTER;
using testforms::C;
using testforms::FormTest;
using testforms::L;

// SetUp gives field i the screen row i, with its label at column 0 and its value at column 10, so
// the tests use the field index as the row in Shown. Fields are defined first, then linked, and
// the form is opened last.
class AllFields : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    MakeForm(7);
    const uint16_t own = FIELD_STATE_OWNS_VALUE;
    // DefineField sets up what all types share; the call for the type that follows adds the value
    // and the type's own data, so the two go in this order.
    DefineField(Field(0), FIELD_TOGGLE, own, 0, -1, 0, 0, testforms::T_MODE, 0, 10, 3, -1, -1);
    DefineToggleField(Field(0), 0, testforms::T_NO, testforms::T_YES);
    DefineField(Field(1), FIELD_CHAR, own, 0, -1, 1, 0, testforms::T_CODE, 1, 10, 1, -1, -1);
    DefineCharField(Field(1), ' ', nullptr, -1, 1);
    DefineField(Field(2), FIELD_MASKED, own, 0, -1, 2, 0, testforms::T_VALUE, 2, 10, 9, -1, -1);
    std::string freq = "14612500";
    // The stored text has eight digits and no point. The L in the mask marks the place the
    // template fills with its '.', so "14612500" shows as 146.12500 in nine columns.
    DefineMaskedField(Field(2), &freq, "NNNLNNNNN", "000.00000", -1);
    DefineField(Field(3), FIELD_INT, own, 0, -1, 3, 0, testforms::T_LEVEL, 3, 10, 5, -1, -1);
    DefineIntField(Field(3), 7, nullptr, 0, -1, NUMBER_OPT_UNSIGNED);
    DefineField(Field(4), FIELD_LIST, own | FIELD_STATE_OWNS_LIST, 0, -1, 4, 0, testforms::T_POWER, 4, 10, 6, -1, -1);
    platform::PushList();
    // This comparison keeps the items as added, Low before High, which the DOWN key in the edit
    // below relies on. Sorted by text, High would come first.
    platform::SetListCompare(platform::CompareAlwaysLess);
    platform::ListItem* low = platform::AddListItem("Low");
    platform::AddListItem("High");
    platform::ListState list;
    // The items are saved into list before PopList ends the list they were built in;
    // DefineListField then receives them, with low as the first choice.
    platform::SaveList(list);
    platform::PopList();
    DefineListField(Field(4), -1, 13, 0, 2, 10, 2, 0x11, 0, &list, low, -1, -1, -1, -1);
    DefineField(Field(5), FIELD_LONG, own, 0, -1, 5, 0, testforms::T_VALUE, 5, 10, 7, -1, -1);
    DefineLongField(Field(5), 0, nullptr, 0, -1, NUMBER_OPT_UNSIGNED);
    DefineField(Field(6), FIELD_TEXT, own, 0, -1, 6, 0, testforms::T_NAME, 6, 10, 8, -1, -1);
    DefineTextField(Field(6), nullptr, 9, -1, TEXT_OPT_UPPER);
    LinkFormFields(*form, LinkOrder::INDEX, true);
    Open();
  }
};

TEST_F(AllFields, EachTypeEditsAndShowsItsValue) {
  EXPECT_EQ(Shown(2, 10, 9), "146.12500");
  EXPECT_EQ(Shown(3, 10, 2), "7 ");

  // The second argument is the key that starts the edit and it counts as input: 'y' alone turns
  // the toggle to Yes.
  EXPECT_EQ(Edit(0, C('y'), {L(LK_ENTER)}), EDIT_ACCEPTED);
  EXPECT_EQ(Edit(1, C('k'), {L(LK_ENTER)}), EDIT_ACCEPTED);
  // Eight digits are typed and no point, since the edit steps over the fixed place in the mask.
  EXPECT_EQ(Edit(2, C('4'), {C('3'), C('9'), C('5'), C('5'), C('0'), C('0'), C('0'), L(LK_ENTER)}), EDIT_ACCEPTED);
  // The first digit replaces the old 7 instead of being added to it, so the result is 120 and not
  // 7120.
  EXPECT_EQ(Edit(3, C('1'), {C('2'), C('0'), L(LK_ENTER)}), EDIT_ACCEPTED);
  // The first ENTER opens the list on Low, DOWN moves to High and the second ENTER chooses it.
  EXPECT_EQ(Edit(4, L(LK_ENTER), {L(LK_DOWN), L(LK_ENTER)}), EDIT_ACCEPTED);
  // Six nines make 999999, too large for 16 bits, so a value cut to an int would show up here.
  EXPECT_EQ(Edit(5, C('9'), {C('9'), C('9'), C('9'), C('9'), C('9'), L(LK_ENTER)}), EDIT_ACCEPTED);
  EXPECT_EQ(Edit(6, C('a'), {C('b'), C('c'), L(LK_ENTER)}), EDIT_ACCEPTED);

  EXPECT_EQ(*Field(0).ByteValue(), 1);
  EXPECT_EQ(*Field(1).ByteValue(), 'K');
  EXPECT_EQ(*Field(2).TextValue(), "43955000");
  EXPECT_EQ(*Field(3).IntValue(), 120);
  EXPECT_EQ(Field(4).ListVal()->chosen->text, "High");
  EXPECT_EQ(*Field(5).LongValue(), 999999);
  EXPECT_EQ(*Field(6).TextValue(), "ABC");
  // The state word keeps the result of the last edit beside the changed flag, so the result is
  // masked out before comparing.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(Field(i).state & FIELD_STATE_RESULT, EDIT_ACCEPTED) << i;
    EXPECT_TRUE(Field(i).state & FIELD_STATE_CHANGED) << i;
  }

  EXPECT_EQ(Shown(0, 0, 13), "Mode:     Yes");
  EXPECT_EQ(Shown(1, 10, 1), "K");
  EXPECT_EQ(Shown(2, 10, 9), "439.55000");
  EXPECT_EQ(Shown(3, 10, 4), "120 ");
  // The trailing blanks matter: they show that the rest of the value area is cleared.
  EXPECT_EQ(Shown(4, 10, 6), "High  ");
  EXPECT_EQ(Shown(5, 10, 7), "999999 ");
  EXPECT_EQ(Shown(6, 10, 8), "ABC     ");
  EXPECT_EQ(ShownClass(6, 10), '0');
  EXPECT_EQ(ShownClass(6, 0), '1');
}

TEST_F(AllFields, RedrawShowsEveryFieldAndLinksRunInIndexOrder) {
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(Field(i).next, (i + 1) % 7);
    // Adding 6 instead of subtracting 1 keeps the remainder from going negative: field 0 has field
    // 6 before it, which closes the ring.
    EXPECT_EQ(Field(i).previous, (i + 6) % 7);
  }
  EXPECT_EQ(Shown(0, 10, 3), "No ");
  EXPECT_EQ(Shown(4, 10, 3), "Low");
  EXPECT_EQ(Shown(6, 0, 5), "Name:");
}

}  // namespace
