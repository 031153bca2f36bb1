/*
 * Scripted keys drive the boxes on a test screen, and the tests check the cells, the returned
 * values and the beeps. Keys put into session.Keys() wait for the box before it opens; a step
 * given to session.Then() runs once they are used up, leaves a snapshot of the screen at that
 * moment and supplies more keys. The box calls block until a key closes them, so each test has to
 * script its keys before it makes the call. Message numbers turn into text through the table in
 * Texts.
 */
#include "platform/boxes.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/keys.h"
#include "platform/library_messages.h"
#include "platform/list.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "screen_session.h"

namespace {

using namespace platform;

std::string Texts(int16_t n) {
  static const std::map<int16_t, std::string> texts = {
      {2, "ZLP WQ530"},      {3, "V4.00"},         {4, "ZLP WQ530?"},
      {100, "Disk full on %s, %d bytes left."}, {101, "Pick one"},
      {102, "First"},        {103, "Second"},      {104, "Third"},
      {LIB_CONTINUE, "Press Esc to continue"},   {LIB_WAIT, "Working ..."},
  };
  auto it = texts.find(n);
  // A number without an entry gives an empty text, so a lookup here cannot fail.
  return it == texts.end() ? "" : it->second;
}

class Boxes : public ::testing::Test {
 protected:
  // The lookup belongs to the platform rather than to this object, so TearDown takes it out again
  // before another suite runs.
  void SetUp() override { SetMessageLookup(Texts); }
  void TearDown() override { SetMessageLookup(nullptr); }
  harness::ScreenSession session;
};

TEST_F(Boxes, MessageBoxWaitsForEscAndPutsTheScreenBack) {
  // On a patterned screen a cell the box failed to put back differs from `before`; on a blank one
  // it could go unnoticed.
  FillScreenArea(0, 0, SCREEN_ROWS, SCREEN_COLS, 0xB0, CLASS_VALUE);
  auto before = Screen().Cells();
  session.Keys().Logical(LK_ENTER).Char('y');
  session.Then([](ScriptedKeys& k) { k.Logical(LK_ESC); });
  ASSERT_TRUE(session.Run([] { ShowMessage(100, 0, 0, {"A:", 12}); }));
  // Enter and a letter did not close it: it was still up when they were used.
  ASSERT_EQ(session.Snapshots().size(), 1u);
  const harness::Snapshot& up = session.Snapshots()[0];
  int row = up.Find("Disk full on A:, 12 bytes left.");
  ASSERT_GE(row, 0) << up.Dump();
  EXPECT_GE(up.Find("Press Esc to continue"), row + 1);
  EXPECT_EQ(up.beeps, 1);
  EXPECT_EQ(Screen().Cells(), before);
}

TEST_F(Boxes, MessageBoxCentresOnZeroAndTakesAnExplicitRow) {
  session.Then([](ScriptedKeys& k) { k.Logical(LK_ESC); });
  session.Then([](ScriptedKeys& k) { k.Logical(LK_ESC); });
  ShowMessageText("centre", 0, 0);
  ShowMessageText("top", 3, 0);
  ASSERT_EQ(session.Snapshots().size(), 2u);
  int r = session.Snapshots()[0].Find("centre");
  EXPECT_GT(r, 8);
  EXPECT_LT(r, 16);
  EXPECT_EQ(session.Snapshots()[1].Find("top"), 4);
}

TEST_F(Boxes, ChoiceBoxGivesTheValueOrMinusOneOnEsc) {
  PushList();
  SetListCompare(CompareAlwaysLess);
  AddChoice(102, -1);
  AddChoice(103, -2);
  AddChoice(104, 4);
  // Two Downs from the first choice reach the third, value 4; below, one Down reaches the second,
  // value -2.
  session.Keys().Logical(LK_DOWN).Logical(LK_DOWN).Logical(LK_ENTER);
  EXPECT_EQ(ShowChoiceBox(101, 0, 0), 4);
  session.Keys().Logical(LK_DOWN).Logical(LK_ENTER);
  EXPECT_EQ(ShowChoiceBox(-1, 0x8A, 40), -2);
  session.Keys().Logical(LK_ESC);
  EXPECT_EQ(ShowChoiceBox(-1, 0, 0), -1);
  FreeList();
  PopList();
}

TEST_F(Boxes, WaitBoxClosesWhenABoxOpens) {
  auto before = Screen().Cells();
  ShowWaitBox();
  EXPECT_TRUE(WaitBoxShown());
  EXPECT_TRUE(session.Now().Contains("Working ..."));
  session.Keys().Logical(LK_ESC);
  ShowMessageText("over it", 0, 0);
  EXPECT_FALSE(WaitBoxShown());
  // `before` dates from ahead of the wait box, so both boxes must have given back what they
  // covered.
  EXPECT_EQ(Screen().Cells(), before);
}

TEST_F(Boxes, TitleBarClockAdvancesOnTheFakeClock) {
  session.Clock().Advance(-0);  // 09:00:00.000 at the start
  WindowHandle bar = OpenTitleBar(2, 3, 3);
  ASSERT_GE(bar, 0);
  EXPECT_EQ(TitleBarHeight(3), 4);
  harness::Snapshot first = session.Now();
  EXPECT_EQ(first.Text(1, 2, 16), "ZLP WQ530  V4.00");
  EXPECT_TRUE(first.Contains("09:00:00"));
  // The bar is redrawn while GetKey waits: 2500 ms after 09:00:00 it shows whole seconds,
  // 09:00:02.
  session.Keys().Wait(2500).Logical(LK_ENTER);
  GetKey();
  harness::Snapshot later = session.Now();
  EXPECT_TRUE(later.Contains("09:00:02")) << later.Dump();
  StopIdleCall();
  // 7500 ms have passed by now, yet without the idle call the text stays at 09:00:02.
  session.Keys().Wait(5000).Logical(LK_ENTER);
  GetKey();
  EXPECT_TRUE(session.Now().Contains("09:00:02"));
  CloseTitleBar();
  EXPECT_EQ(TitleBarWindow(), NO_WINDOW);
}

TEST_F(Boxes, ExitQuestionAnswersYesOrNo) {
  session.Keys().Logical(LK_DOWN).Logical(LK_ENTER);
  EXPECT_TRUE(ConfirmExit(4));
  session.Keys().Logical(LK_ENTER);
  EXPECT_FALSE(ConfirmExit(4));  // "No" is highlighted first
  session.Keys().Logical(LK_ESC);
  EXPECT_FALSE(ConfirmExit(4));
}

TEST_F(Boxes, ExitHotKeyAsksAndRunsTheExitOnYes) {
  int exits = 0;
  BindExitKey(4, [&] { ++exits; });
  harness::Snapshot asked;
  session.Keys().Logical(LK_EXIT);
  session.Then([&](ScriptedKeys& k) {
    asked = session.Last();
    k.Logical(LK_DOWN).Logical(LK_ENTER).Char('z');
  });
  // One GetKey call takes the exit key, runs the question and the exit function, and then returns
  // the next key, 'z'.
  Key k = GetKey();
  EXPECT_EQ(k, Key::Char('z'));
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(asked.Contains("Do you want to leave ZLP WQ530?")) << asked.Dump();
}

}  // namespace
