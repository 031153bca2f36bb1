/*
 * Checks the linked list behind the pick lists, and then the pick list itself, by playing scripted
 * keys and reading back the drawn screen. The list calls take no list argument: they work on one
 * current list, which PushList and PopList stack and a ListState holds aside. Every test therefore
 * needs a live ScreenSession, starts with NewList and frees its items before it ends. Keys are
 * queued before PickFromList is called, because the call reads them until one of them ends it. Its
 * flags choose which keys may end it, and the result is the bit of the key that did.
 */
#include "platform/list.h"

#include <ostream>

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/window.h"
#include "screen_session.h"

namespace {

using namespace platform;

std::vector<std::string> Texts() {
  std::vector<std::string> out;
  for (ListItem* it = GetFirstListItem(); it; it = it->next) out.push_back(it->text);
  return out;
}

TEST(List, TextOrderAndInsertionOrder) {
  harness::ScreenSession session;
  NewList();
  // No SortList call follows: the compare function in force places each item as it is added, and
  // equal texts are both kept.
  for (const char* t : {"pear", "apple", "fig", "apple"}) AddListItem(t);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"apple", "apple", "fig", "pear"}));
  FreeList();
  SetListCompare(CompareAlwaysLess);
  for (const char* t : {"pear", "apple", "fig"}) AddListItem(t);
  SortList();  // sorting with the always-less compare keeps the order
  EXPECT_EQ(Texts(), (std::vector<std::string>{"pear", "apple", "fig"}));
  EXPECT_EQ(GetListItemIndex(GetNthListItem(2)), 2);
  // Three items have indexes 0 to 2, so 3 is the first one past the end and gives null.
  EXPECT_EQ(GetNthListItem(3), nullptr);
  // The links run both ways.
  EXPECT_EQ(CurrentList().tail->previous->text, "apple");
  SetListCompare(CompareListText);
  SortList();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"apple", "fig", "pear"}));
  EXPECT_EQ(CurrentList().tail->text, "pear");
  FreeList();
}

TEST(List, PushPopSaveRestoreKeepListsApart) {
  harness::ScreenSession session;
  NewList();
  AddListItem("outer");
  PushList();
  EXPECT_EQ(CountListItems(), 0);
  AddListItem("inner");
  ListState inner;
  SaveList(inner);
  PopList();
  EXPECT_EQ(Texts(), std::vector<std::string>{"outer"});
  // The restore needs an empty current list, and this push provides one while "outer" waits on the
  // stack.
  PushList();
  RestoreList(inner);
  EXPECT_EQ(Texts(), std::vector<std::string>{"inner"});
  FreeList();
  PopList();
  EXPECT_EQ(Texts(), std::vector<std::string>{"outer"});
  FreeList();
  PopList();  // nothing saved: stays
  EXPECT_EQ(CountListItems(), 0);
}

// Restoring over a list that holds items would lose them: the program stops
// instead; exchanging keeps both lists whole.
TEST(List, RestoreNeverDropsTheItemsOfTheCurrentList) {
  harness::ScreenSession session;
  NewList();
  AddListItem("outer");
  PushList();
  AddListItem("inner");
  ListState inner;
  SaveList(inner);
  // The items now belong to `inner`, so starting a new list must not free them; they are read back
  // after the exchange below.
  NewList();
  PopList();
  // The death test runs its statement in a child process, so both lists are still intact here for
  // the exchange.
  EXPECT_DEATH(RestoreList(inner), "still holds items");
  ExchangeList(inner);
  EXPECT_EQ(Texts(), std::vector<std::string>{"inner"});
  FreeList();
  // After the exchange `inner` holds the "outer" list, and the FreeList above emptied the current
  // one, so this restore is allowed.
  RestoreList(inner);
  EXPECT_EQ(Texts(), std::vector<std::string>{"outer"});
  FreeList();
}

TEST(List, MarksCanBeKeptAsideAndBroughtBack) {
  harness::ScreenSession session;
  NewList();
  ListItem* a = AddListItem("a");
  AddListItem("b");
  a->flags |= LIST_ITEM_MARKED;
  EXPECT_EQ(CountListMarks(), 1);
  // Pushing takes the marks off the items as well as saving them, so the list reads as unmarked
  // until the pop.
  PushListMarks();
  EXPECT_FALSE(HasListMarks());
  PopListMarks();
  EXPECT_TRUE(a->flags & LIST_ITEM_MARKED);
  ClearListMarks();
  EXPECT_FALSE(HasListMarks());
  FreeList();
}

// Eight items in a window of three content rows, so moving down has to scroll. The session is a
// member so that it exists before SetUp opens the window and outlives the CloseWindow in TearDown.
class PickList : public ::testing::Test {
 protected:
  void SetUp() override {
    NewList();
    SetListCompare(CompareAlwaysLess);
    for (int i = 0; i < 8; ++i) AddListItem("item " + std::to_string(i));
    window = OpenWindow(MakeWindowSpec(5, 10, 5, 20, 3, 18, BORDER_DOUBLE));
    SelectWindow(window);
    ExplodeWindow(window, true, CLASS_VALUE);
  }
  void TearDown() override {
    CloseWindow(window);
    FreeList();
  }
  // PickFromList updates `top` and `current`, so a second Pick in the same test starts where the
  // first one ended.
  int Pick(int flags) {
    int marks = 0;
    return PickFromList(flags, top, current, nullptr, marks);
  }
  harness::ScreenSession session;
  WindowHandle window = NO_WINDOW;
  ListItem* top = nullptr;
  ListItem* current = nullptr;
};

TEST_F(PickList, ScriptedKeysChooseAnItemAndScroll) {
  session.Keys().Logical(LK_DOWN).Logical(LK_DOWN).Logical(LK_DOWN).Logical(LK_DOWN);
  session.Then([](ScriptedKeys& k) { k.Logical(LK_ENTER); });
  EXPECT_EQ(Pick(0x11), 0x10);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text, "item 4");
  // The view scrolled so that item 4 is on the last row, highlighted.
  const harness::Snapshot& s = session.Last();
  // Content starts on screen row 6, below the border. With item 4 on the third row, 8, the first
  // row shows item 2.
  EXPECT_EQ(s.Text(6, 12, 6), "item 2");
  EXPECT_EQ(s.Text(8, 12, 6), "item 4");
  EXPECT_EQ(s.Class(8, 11), '2');
  EXPECT_EQ(s.Class(7, 11), '0');
}

TEST_F(PickList, EndKeysGiveTheirBitsOnlyWhenEnabled) {
  session.Keys().Logical(LK_FLIP).Logical(LK_ESC);
  // 0x11 is 0x01 for Esc plus 0x10 for Enter. The flip key needs 0x40, which the next call adds to
  // make 0x51.
  EXPECT_EQ(Pick(0x11), 0x01);  // key 10 is not among the flags: ignored
  session.Keys().Logical(LK_FLIP);
  EXPECT_EQ(Pick(0x51), 0x40);
  session.Keys().Logical(LK_END).Logical(LK_ENTER);
  EXPECT_EQ(Pick(0x11), 0x10);
  EXPECT_EQ(current->text, "item 7");
  session.Keys().Logical(LK_HOME).Logical(LK_PGDN).Logical(LK_ENTER);
  EXPECT_EQ(Pick(0x11), 0x10);
  // Home goes to item 0 and PgDn moves on by the three visible rows.
  EXPECT_EQ(current->text, "item 3");
  session.Keys().Char('i').Logical(LK_ENTER);  // a letter moves to the next item with it
  EXPECT_EQ(Pick(0x11), 0x10);
  EXPECT_EQ(current->text, "item 4");
}

// Enter has no item to choose and is passed over, so Esc ends the call. TearDown then frees a list
// that is already empty, which has to be harmless.
TEST_F(PickList, EmptyListDoesNotEndOnSelect) {
  FreeList();
  session.Keys().Logical(LK_ENTER).Logical(LK_ESC);
  EXPECT_EQ(Pick(0x11), 0x01);
  EXPECT_EQ(current, nullptr);
}

// Where the pick list opens: a list that fits shows from its first item; a
// longer one scrolls only as far as the current item needs, and the last
// window is always full.
struct OpenCase {
  const char* name;
  int items;
  int rows;         // content rows of the window
  int current;      // -1: none given
  int given_top;    // -1: none given
  int top;          // expected first item shown, -1 for none
  int shown;        // rows with an item
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OpenCase; failures then print the case name instead of raw bytes.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class PickListOpens : public ::testing::TestWithParam<OpenCase> {};

TEST_P(PickListOpens, ShowsTheCurrentItemWithoutEmptyRowsBelowHiddenOnes) {
  const OpenCase& c = GetParam();
  harness::ScreenSession session;
  NewList();
  // Keeps the items in the order added. By text, "item 10" would come before "item 2" and the
  // indexes would no longer match the numbers on screen.
  SetListCompare(CompareAlwaysLess);
  for (int i = 0; i < c.items; ++i) AddListItem("item " + std::to_string(i));
  WindowHandle w = OpenWindow(MakeWindowSpec(2, 10, c.rows + 2, 20, c.rows, 18, BORDER_DOUBLE));
  SelectWindow(w);
  ExplodeWindow(w, true, CLASS_VALUE);
  // The table's -1 goes straight through, so GetNthListItem has to answer null for it to mean
  // "none given".
  ListItem* top = GetNthListItem(c.given_top);
  ListItem* current = GetNthListItem(c.current);
  int marks = 0;
  session.Then([](ScriptedKeys& k) { k.Logical(LK_ESC); });
  EXPECT_EQ(PickFromList(0x11, top, current, nullptr, marks), 0x01);
  EXPECT_EQ(GetListItemIndex(top), c.top);

  const harness::Snapshot& shot = session.Last();
  int shown = 0;
  for (int r = 0; r < c.rows; ++r) {
    // Seven columns hold "item " and two digits. A one-digit number leaves a trailing blank, where
    // stoi stops.
    std::string row = shot.Text(3 + r, 12, 7);
    if (row == "       ") continue;
    EXPECT_EQ(row.substr(0, 5), "item ") << shot.Dump();
    EXPECT_EQ(std::stoi(row.substr(5)), c.top + r) << "row " << r << "\n" << shot.Dump();
    ++shown;
  }
  EXPECT_EQ(shown, c.shown) << shot.Dump();
  if (c.current >= 0) {
    EXPECT_EQ(shot.Class(3 + c.current - c.top, 12), '2') << shot.Dump();
  }
  CloseWindow(w);
  FreeList();
}

// With 15 items in 7 rows, current item 10 gives top 10 - 7 + 1 = 4, and the last top possible is
// 15 - 7 = 8. A given top of 7 with 8 items in 3 rows would leave two rows empty, so it becomes 5.
// The names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickListOpens,
    ::testing::Values(
        OpenCase{"fits_last_current", 5, 5, 4, -1, 0, 5},
        OpenCase{"fits_with_rows_to_spare", 3, 5, 2, -1, 0, 3},
        OpenCase{"two_of_two_on_the_second", 2, 2, 1, -1, 0, 2},
        OpenCase{"one_item", 1, 5, 0, -1, 0, 1},
        OpenCase{"long_on_the_first", 15, 7, 0, -1, 0, 7},
        OpenCase{"long_on_the_last_of_the_first_window", 15, 7, 6, -1, 0, 7},
        OpenCase{"long_one_past_the_first_window", 15, 7, 7, -1, 1, 7},
        OpenCase{"long_in_the_middle", 15, 7, 10, -1, 4, 7},
        OpenCase{"long_on_the_last", 15, 7, 14, -1, 8, 7},
        OpenCase{"no_current_given", 15, 7, -1, -1, 0, 7},
        OpenCase{"given_top_kept_when_it_shows_the_current", 8, 3, 3, 2, 2, 3},
        OpenCase{"given_top_too_deep_is_pulled_back", 8, 3, 7, 7, 5, 3},
        OpenCase{"given_top_below_the_current", 8, 3, 1, 4, 1, 3},
        OpenCase{"empty_list", 0, 3, -1, -1, -1, 0}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
