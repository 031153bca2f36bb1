#include "platform/list.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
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
  for (const char* t : {"pear", "apple", "fig", "apple"}) AddListItem(t);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"apple", "apple", "fig", "pear"}));
  FreeList();
  SetListCompare(CompareAlwaysLess);
  for (const char* t : {"pear", "apple", "fig"}) AddListItem(t);
  SortList();  // sorting with the always-less compare keeps the order
  EXPECT_EQ(Texts(), (std::vector<std::string>{"pear", "apple", "fig"}));
  EXPECT_EQ(GetListItemIndex(GetNthListItem(2)), 2);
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
  RestoreList(inner);
  EXPECT_EQ(Texts(), std::vector<std::string>{"inner"});
  FreeList();
  PopList();  // nothing saved: stays
}

TEST(List, MarksCanBeKeptAsideAndBroughtBack) {
  harness::ScreenSession session;
  NewList();
  ListItem* a = AddListItem("a");
  AddListItem("b");
  a->flags |= LIST_ITEM_MARKED;
  EXPECT_EQ(CountListMarks(), 1);
  PushListMarks();
  EXPECT_FALSE(HasListMarks());
  PopListMarks();
  EXPECT_TRUE(a->flags & LIST_ITEM_MARKED);
  ClearListMarks();
  EXPECT_FALSE(HasListMarks());
  FreeList();
}

class PickList : public ::testing::Test {
 protected:
  void SetUp() override {
    NewList();
    SetListCompare(CompareAlwaysLess);
    for (int i = 0; i < 8; ++i) AddListItem("item " + std::to_string(i));
    WindowSpec s;
    s.top = 5;
    s.left = 10;
    s.height = 5;
    s.width = 20;
    s.content_rows = 3;
    s.content_cols = 18;
    s.border_style = 2;
    window = OpenWindow(s);
    SelectWindow(window);
    ExplodeWindow(window, true, 0);
  }
  void TearDown() override {
    CloseWindow(window);
    FreeList();
  }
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
  EXPECT_EQ(s.Text(6, 12, 6), "item 2");
  EXPECT_EQ(s.Text(8, 12, 6), "item 4");
  EXPECT_EQ(s.Class(8, 11), '2');
  EXPECT_EQ(s.Class(7, 11), '0');
}

TEST_F(PickList, EndKeysGiveTheirBitsOnlyWhenEnabled) {
  session.Keys().Logical(LK_FLIP).Logical(LK_ESC);
  EXPECT_EQ(Pick(0x11), 0x01);  // key 10 is not among the flags: ignored
  session.Keys().Logical(LK_FLIP);
  EXPECT_EQ(Pick(0x51), 0x40);
  session.Keys().Logical(LK_END).Logical(LK_ENTER);
  EXPECT_EQ(Pick(0x11), 0x10);
  EXPECT_EQ(current->text, "item 7");
  session.Keys().Logical(LK_HOME).Logical(LK_PGDN).Logical(LK_ENTER);
  EXPECT_EQ(Pick(0x11), 0x10);
  EXPECT_EQ(current->text, "item 3");
  session.Keys().Char('i').Logical(LK_ENTER);  // a letter moves to the next item with it
  EXPECT_EQ(Pick(0x11), 0x10);
  EXPECT_EQ(current->text, "item 4");
}

TEST_F(PickList, EmptyListDoesNotEndOnSelect) {
  FreeList();
  session.Keys().Logical(LK_ENTER).Logical(LK_ESC);
  EXPECT_EQ(Pick(0x11), 0x01);
  EXPECT_EQ(current, nullptr);
}

}  // namespace
