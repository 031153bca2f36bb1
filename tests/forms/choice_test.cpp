// Toggle, character and list fields edited with scripted keys.
#include "form_fixture.h"

namespace {

using namespace forms;
using platform::Key;
using platform::LK_DOWN;
using platform::LK_ENTER;
using platform::LK_ESC;
using platform::LK_FLIP;
using platform::LK_RESTORE;
using testforms::C;
using testforms::FormTest;
using testforms::L;

class Choice : public FormTest {
 protected:
  // The value is 0 for the `off` text and 1 for the `on` text. The field must be defined before
  // Open, which draws the form at once. FormTest::SetUp has already set the catalogue that the
  // text numbers refer to.
  void Toggle(uint8_t initial, int16_t off = testforms::T_NO, int16_t on = testforms::T_YES, uint16_t options = 0) {
    MakeForm(1);
    DefineField(Field(0), FIELD_TOGGLE, FIELD_STATE_OWNS_VALUE, options, -1, 0, 0, testforms::T_MODE, 0, 10, 4, -1, -1);
    ASSERT_EQ(DefineToggleField(Field(0), initial, off, on), 0);
    Open();
  }
};

// The first key starts the edit and the rest are queued behind it, so `keys` must hold at least
// one entry: the test reads keys[0] and copies from begin() + 1.
struct ToggleCase {
  const char* name;
  uint8_t initial;
  std::vector<Key> keys;  // ending with the key that ends the edit
  uint8_t value;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name when a test fails,
// so it has to stay in the namespace of ToggleCase.
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }

class ToggleEdit : public Choice, public ::testing::WithParamInterface<ToggleCase> {};

// The steps of FormTest::Edit are repeated here because that helper takes an initializer list,
// which a vector of keys cannot be turned into.
TEST_P(ToggleEdit, LettersAndKeysChooseTheValue) {
  const ToggleCase& c = GetParam();
  Toggle(c.initial);
  std::vector<Key> rest(c.keys.begin() + 1, c.keys.end());
  for (const Key& k : rest) session.Keys().Add(k);
  // A typed character both starts the edit and is its first input, so it goes back to be read
  // again. A logical key such as Enter only starts the edit.
  if (!c.keys[0].logical) platform::PushBackKey(c.keys[0]);
  WorkBuffer work;
  Key key = c.keys[0];
  EXPECT_EQ(FieldTypeTable[FIELD_TOGGLE].edit(Field(0), work, key), EDIT_ACCEPTED);
  EXPECT_EQ(*Field(0).ByteValue(), c.value);
  EXPECT_EQ(Field(0).state & FIELD_STATE_RESULT, 1);
  EXPECT_TRUE(Field(0).state & FIELD_STATE_CHANGED);
}

// In restore_key the value goes from 1 to 0 with n and back to 1 with the restore key. In
// other_letters_leave_it neither q nor 7 begins a text, so the 1 stays, yet the test still expects
// the changed flag: an accepted edit sets it even when the value is the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToggleEdit,
    ::testing::Values(ToggleCase{"y_chooses_yes", 0, {C('y'), L(LK_ENTER)}, 1},
                      ToggleCase{"Y_chooses_yes", 0, {C('Y'), L(LK_ENTER)}, 1},
                      ToggleCase{"n_chooses_no", 1, {C('n'), L(LK_ENTER)}, 0},
                      ToggleCase{"other_letters_leave_it", 1, {C('q'), C('7'), L(LK_ENTER)}, 1},
                      ToggleCase{"flip_key", 0, {L(LK_ENTER), L(LK_FLIP), L(LK_ENTER)}, 1},
                      ToggleCase{"restore_key", 1, {C('n'), L(LK_RESTORE), L(LK_ENTER)}, 1},
                      ToggleCase{"esc_also_ends_accepted", 0, {C('y'), L(LK_ESC)}, 1},
                      ToggleCase{"arrows_flip", 0, {L(LK_ENTER), L(platform::LK_LEFT), L(LK_ENTER)}, 1}),
    [](const auto& c) { return std::string(c.param.name); });

// Both texts are "Scan", so s fits either one. The text for zero wins, which turns the initial 1
// into 0.
TEST_F(Choice, TextsWithTheSameLetterAlwaysChooseZero) {
  Toggle(1, testforms::T_SCAN, testforms::T_SCAN);
  EXPECT_EQ(Edit(0, C('s'), {L(LK_ENTER)}), EDIT_ACCEPTED);
  EXPECT_EQ(*Field(0).ByteValue(), 0);
}

// No key follows the y, so the edit has to end by itself. It hands back Enter, as if the user had
// pressed it, and the caller can move on in the usual way.
TEST_F(Choice, LeaveWhenFullEndsAtTheFirstTypedCharacter) {
  Toggle(0, testforms::T_NO, testforms::T_YES, FIELD_OPT_LEAVE_WHEN_FULL);
  Key out;
  EXPECT_EQ(Edit(0, C('y'), {}, &out), EDIT_ACCEPTED);
  EXPECT_EQ(out, L(LK_ENTER));
  EXPECT_EQ(*Field(0).ByteValue(), 1);
  EXPECT_EQ(Shown(0, 10, 4), "Yes ");
  EXPECT_EQ(Shown(0, 0, 5), "Mode:");
}

// The toggle starts as 1 and only the state bit is changed here, so the zero read at the end was
// written by the redraw: drawing a blank field also resets its value.
TEST_F(Choice, BlankToggleShowsNothingAndReadsZero) {
  Toggle(1);
  Field(0).state |= FIELD_STATE_BLANK;
  RedrawForm(true);
  EXPECT_EQ(Shown(0, 10, 4), "    ");
  EXPECT_EQ(*Field(0).ByteValue(), 0);
}

// Drawing asks whether the byte is zero or not; 7 gives the text for one and is not used as an
// index.
TEST_F(Choice, NonZeroTogglesShowTheTextForOne) {
  Toggle(0);
  *Field(0).ByteValue() = 7;
  RedrawForm(true);
  EXPECT_EQ(Shown(0, 10, 3), "Yes");
}

// The field starts as 'A'. GoogleTest builds a new fixture object for each test, so no edit
// carries over into the next one.
class CharField : public Choice {
 protected:
  void SetUp() override {
    Choice::SetUp();
    MakeForm(1);
    DefineField(Field(0), FIELD_CHAR, FIELD_STATE_OWNS_VALUE, options, -1, 0, 0, testforms::T_CODE, 0, 10, 1, -1, -1);
    ASSERT_EQ(DefineCharField(Field(0), 'A', nullptr, -1, 1), 0);
    Open();
  }
  uint16_t options = 0;
};

TEST_F(CharField, TypedCharactersAreUpperCasedAndReplaceTheValue) {
  EXPECT_EQ(Edit(0, C('q'), {L(LK_ENTER)}), EDIT_ACCEPTED);
  EXPECT_EQ(*Field(0).ByteValue(), 'Q');
  EXPECT_EQ(Shown(0, 10, 1), "Q");
}

// Delete as the start key leaves a blank that Enter then accepts. The 'B' is written straight into
// the value afterwards, so getting it back shows that restore uses the value from the start of the
// edit, neither the defined 'A' nor the earlier blank.
TEST_F(CharField, DeleteStartsFromABlankAndRestoreBringsTheCharacterBack) {
  EXPECT_EQ(Edit(0, L(platform::LK_DELETE), {L(LK_ENTER)}), EDIT_ACCEPTED);
  EXPECT_EQ(*Field(0).ByteValue(), ' ');
  *Field(0).ByteValue() = 'B';
  EXPECT_EQ(Edit(0, C('x'), {L(LK_RESTORE), L(LK_ENTER)}), EDIT_ACCEPTED);
  EXPECT_EQ(*Field(0).ByteValue(), 'B');
}

TEST_F(CharField, BlankShowsABlank) {
  Field(0).state |= FIELD_STATE_BLANK;
  RedrawForm(true);
  EXPECT_EQ(*Field(0).ByteValue(), ' ');
}

// Low, Medium and High are kept in `items` by pointer, so the tests can compare the chosen item by
// identity as well as by its text. Medium is chosen at the start, which leaves room to move down
// to High.
class ListField : public Choice {
 protected:
  void SetUp() override {
    Choice::SetUp();
    MakeForm(1);
    DefineField(Field(0), FIELD_LIST, FIELD_STATE_OWNS_VALUE | FIELD_STATE_OWNS_LIST, 0, -1, 0, 0,
                testforms::T_LEVEL, 0, 10, 10, -1, -1);
    platform::PushList();
    platform::SetListCompare(platform::CompareAlwaysLess);
    for (const char* t : {"Low", "Medium", "High"}) items.push_back(platform::AddListItem(t));
    platform::ListState list;
    platform::SaveList(list);
    platform::PopList();
    ASSERT_EQ(DefineListField(Field(0), -1, 13, 0, 5, 20, 2, 0x11, 0, &list, items[1], -1, -1, -1, -1), 0);
    Open();
  }
  std::vector<platform::ListItem*> items;
};

TEST_F(ListField, EnterChoosesAndHandsBackTheSelectKey) {
  Key out;
  EXPECT_EQ(Edit(0, L(LK_ENTER), {L(LK_DOWN), L(LK_ENTER)}, &out), EDIT_ACCEPTED);
  EXPECT_EQ(Field(0).ListVal()->chosen, items[2]);
  EXPECT_EQ(out, L(LK_ENTER));
  EXPECT_EQ(Shown(0, 10, 10), "High      ");
  EXPECT_EQ(Field(0).state & FIELD_STATE_RESULT, 1);
}

// The blank bit lies inside the FIELD_STATE_RESULT mask, so an accepted edit would replace it with
// 1. Esc must leave it alone; in a toggle the same key ends the edit as accepted.
TEST_F(ListField, EscKeepsTheItemAndTheStateAndHandsBackEsc) {
  Field(0).state |= FIELD_STATE_BLANK;  // an unanswered question
  Key out;
  EXPECT_EQ(Edit(0, L(LK_ENTER), {L(LK_DOWN), L(LK_ESC)}, &out), EDIT_RESTORE);
  EXPECT_EQ(Field(0).ListVal()->chosen, items[1]);
  EXPECT_EQ(out, L(LK_ESC));
  EXPECT_EQ(Field(0).state & FIELD_STATE_RESULT, FIELD_STATE_BLANK);  // still unanswered
  EXPECT_FALSE(Field(0).state & FIELD_STATE_CHANGED);
}

// The edit makes the field's list current while it runs and has to put the caller's list back. If
// it did not, the first item afterwards would be "Low" and not "outside".
TEST_F(ListField, TheFieldsListIsCurrentOnlyWhileItIsEdited) {
  platform::NewList();
  platform::AddListItem("outside");
  Edit(0, L(LK_ENTER), {L(LK_ENTER)});
  EXPECT_EQ(platform::GetFirstListItem()->text, "outside");
  platform::FreeList();
}

// A hundred characters in a field of ten columns leave seven of them and three dots.
TEST_F(ListField, LongItemTextsShowTheirFirstEightyCharactersCutToTheField) {
  items[1]->text = std::string(100, 'x');
  RedrawForm(true);
  EXPECT_EQ(Shown(0, 10, 10), "xxxxxxx...");
}

// Each text is used only with its has_ flag set. The blank bit is cleared before the second half,
// so "fixed" is seen in place of the chosen item's own text, Medium.
TEST_F(ListField, BlankAndFixedTexts) {
  FieldRecord& f = Field(0);
  f.Data<ListData>()->blank_text = "(none)";
  f.Data<ListData>()->has_blank_text = true;
  f.state |= FIELD_STATE_BLANK;
  RedrawForm(true);
  EXPECT_EQ(Shown(0, 10, 6), "(none)");
  f.state &= static_cast<uint16_t>(~FIELD_STATE_BLANK);
  f.Data<ListData>()->fixed_text = "fixed";
  f.Data<ListData>()->has_fixed_text = true;
  RedrawForm(true);
  EXPECT_EQ(Shown(0, 10, 5), "fixed");
}

// The item texts of the pick window (the one with the double-line frame),
// row by row, trailing blanks cut.
std::vector<std::string> PickRows(const harness::Snapshot& s, int rows) {
  std::vector<std::string> out;
  for (int r = 0; r < platform::SCREEN_ROWS; ++r) {
    // 0xC9 is the top left corner of a double-line frame in the PC character set. The first row
    // that has one is taken, and without such a frame the result stays empty.
    size_t corner = s.Row(r).find('\xC9');
    if (corner == std::string::npos) continue;
    for (int i = 1; i <= rows; ++i) {
      std::string t = s.Text(r + i, static_cast<int>(corner) + 2, 10);
      // On an all-blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so erase
      // clears the whole string and the row counts as "".
      t.erase(t.find_last_not_of(' ') + 1);
      out.push_back(t);
    }
    break;
  }
  return out;
}

TEST_F(ListField, OpenedOnItsLastItemShowsEveryItemWhenAllFit) {
  Field(0).ListVal()->chosen = items[2];
  harness::Snapshot during;
  // This step runs inside Edit, while the pick window is still open: it keeps the screen and then
  // supplies the Esc that ends the edit. `during` is captured by reference and so is filled by the
  // time Edit returns.
  session.Then([&](platform::ScriptedKeys& k) {
    during = session.Last();
    k.Logical(LK_ESC);
  });
  Edit(0, L(LK_ENTER), {});
  EXPECT_EQ(PickRows(during, 5), (std::vector<std::string>{"Low", "Medium", "High", "", ""})) << during.Dump();
}

// With 15 items and 7 rows the last full window starts at item 15 - 7 + 1 = 9. Opening on the last
// item must not leave empty rows under it.
TEST_F(Choice, LongListOpenedOnItsLastItemShowsTheLastWindowFull) {
  MakeForm(1);
  DefineField(Field(0), FIELD_LIST, FIELD_STATE_OWNS_VALUE | FIELD_STATE_OWNS_LIST, 0, -1, 0, 0, -1, 0, 10, 10, -1, -1);
  platform::PushList();
  platform::SetListCompare(platform::CompareAlwaysLess);
  platform::ListItem* last = nullptr;
  for (int i = 1; i <= 15; ++i) last = platform::AddListItem("Key " + std::to_string(i));
  platform::ListState list;
  platform::SaveList(list);
  platform::PopList();
  ASSERT_EQ(DefineListField(Field(0), -1, 13, 0, 7, 10, 2, 0x11, 0, &list, last, -1, -1, -1, -1), 0);
  Open();
  harness::Snapshot during;
  session.Then([&](platform::ScriptedKeys& k) {
    during = session.Last();
    k.Logical(LK_ENTER);
  });
  Key out;
  EXPECT_EQ(Edit(0, L(LK_ENTER), {}, &out), EDIT_ACCEPTED);
  EXPECT_EQ(PickRows(during, 7),
            (std::vector<std::string>{"Key 9", "Key 10", "Key 11", "Key 12", "Key 13", "Key 14", "Key 15"}))
      << during.Dump();
  EXPECT_EQ(Field(0).ListVal()->chosen, last);
}

// The queued Enter must be ignored, as there is nothing to choose. Had it ended the edit, the
// later step would not have taken its picture and the result would not be EDIT_RESTORE. The field
// has no label, so "Pick one" can only come from the window's title.
TEST_F(Choice, EmptyListDoesNotEndOnSelect) {
  MakeForm(1);
  DefineField(Field(0), FIELD_LIST, FIELD_STATE_OWNS_VALUE, 0, -1, 0, 0, -1, 0, 10, 10, -1, -1);
  ASSERT_EQ(DefineListField(Field(0), testforms::T_PICK, 13, 0, 5, 20, 2, 0x11, 0, nullptr, nullptr, -1, -1, -1, -1), 0);
  Open();
  harness::Snapshot during;
  session.Keys().Logical(LK_ENTER);
  session.Then([&](platform::ScriptedKeys& k) {
    during = session.Last();
    k.Logical(LK_ESC);
  });
  EXPECT_EQ(Edit(0, L(LK_ENTER), {}), EDIT_RESTORE);
  EXPECT_TRUE(during.Contains("Pick one"));  // the title went through message slot -10
  EXPECT_EQ(Field(0).ListVal()->chosen, nullptr);
}

}  // namespace
