/*
 * Checks how GetKey turns scripted keys into what a caller sees, and how clock ticks follow the
 * time of day. The Keys tests open a ScreenSession first, queue keys through it and then call
 * GetKey, which drops disabled keys, runs hot keys and makes the idle call while it waits. The hot
 * keys, the enabled set and the idle call are set through free functions, so their order relative
 * to GetKey matters. The clock test needs no session and swaps in a FakeClock instead.
 */
#include "platform/keys.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "screen_session.h"

namespace {

using namespace platform;

TEST(Keys, PushedBackKeysComeFirstAndDisabledKeysAreDropped) {
  harness::ScreenSession session;
  session.Keys().Logical(LK_F2).Char('x').Logical(LK_ENTER);
  SetKeyEnabled(LK_F2, false);
  PushBackKey(Key::Logical(LK_DOWN));
  EXPECT_EQ(GetKey(), Key::Logical(LK_DOWN));
  EXPECT_EQ(GetKey(), Key::Char('x'));  // F2 is disabled and dropped
  EXPECT_EQ(GetKey(), Key::Logical(LK_ENTER));
}

TEST(Keys, EnabledSetsSaveAndRestore) {
  harness::ScreenSession session;
  KeySet saved = SaveEnabledKeys();
  DisableAllKeys();
  SetKeyEnabled(LK_ESC, true);
  EXPECT_TRUE(IsKeyEnabled(LK_ESC));
  EXPECT_FALSE(IsKeyEnabled(LK_ENTER));
  RestoreEnabledKeys(saved);
  EXPECT_TRUE(IsKeyEnabled(LK_ENTER));
  EXPECT_FALSE(IsKeyEnabled(LOGICAL_KEY_COUNT));
}

TEST(Keys, HotKeysRunInsideTheWaitAndDoNotReachTheCaller) {
  harness::ScreenSession session;
  int help = 0, user = 0;
  SetHotKey(LK_HELP, [&] { ++help; });
  SetUserHotKey(LK_F4, [&] { ++user; });
  session.Keys().Logical(LK_HELP).Logical(LK_F4).Logical(LK_ESC);
  // F1 comes first in the queue, so its routine has already run inside this one call; F4 has a
  // routine too, but in the set that is not selected, and so it comes back as a plain key.
  EXPECT_EQ(GetKey(), Key::Logical(LK_F4));  // user set not selected
  EXPECT_EQ(help, 1);
  EXPECT_EQ(GetKey(), Key::Logical(LK_ESC));

  SelectUserHotKeys();
  EXPECT_EQ(GetHotKeySet(), 1);
  session.Keys().Logical(LK_F4).Logical(LK_HELP).Logical(LK_ENTER);
  EXPECT_EQ(GetKey(), Key::Logical(LK_HELP));  // only the user set is active now
  EXPECT_EQ(user, 1);
  EXPECT_EQ(GetKey(), Key::Logical(LK_ENTER));

  HotKeys saved = SaveHotKeys();
  ClearHotKeys();
  SelectNormalHotKeys();
  session.Keys().Logical(LK_HELP);
  EXPECT_EQ(GetKey(), Key::Logical(LK_HELP));
  // The save was made while set 1 was selected, so restoring brings back the selection as well as
  // the routines.
  RestoreHotKeys(saved);
  EXPECT_EQ(GetHotKeySet(), 1);
}

// A hot key's box (the exit question answered No) leaves the cursor where
// the interrupted edit had it, not where the box put it.
TEST(Keys, TheCursorComesBackAfterAHotKey) {
  harness::ScreenSession session;
  SetScreenCursor(7, 23);
  ShowScreenCursor();
  SetHotKey(LK_EXIT, [] {
    SetScreenCursor(12, 40);
    HideScreenCursor();
  });
  session.Keys().Logical(LK_EXIT).Logical(LK_ENTER);
  EXPECT_EQ(GetKey(), Key::Logical(LK_ENTER));
  EXPECT_EQ(session.Display().Cursor(), (CursorState{7, 23, true}));
  EXPECT_EQ(ScreenCursor(), (CursorState{7, 23, true}));
}

TEST(Keys, AHotKeyIsNotReenteredFromItsOwnRoutine) {
  harness::ScreenSession session;
  int depth = 0, max_depth = 0;
  SetHotKey(LK_EXIT, [&] {
    max_depth = std::max(max_depth, ++depth);
    Key inner = GetKey();  // the second exit key reaches the routine itself
    EXPECT_EQ(inner, Key::Logical(LK_EXIT));
    --depth;
  });
  session.Keys().Logical(LK_EXIT).Logical(LK_EXIT).Char('q');
  // The first exit key starts the routine, the routine's own GetKey takes the second, and the
  // outer wait goes on to 'q'.
  EXPECT_EQ(GetKey(), Key::Char('q'));
  EXPECT_EQ(max_depth, 1);
}

TEST(Keys, IdleCallRunsOncePerSecondOfWaiting) {
  harness::ScreenSession session;
  int calls = 0;
  SetIdleCall([&] { ++calls; });
  session.Keys().Wait(3500).Char('k');
  EXPECT_EQ(GetKey(), Key::Char('k'));
  // 3500 ms holds three whole seconds; the remaining half second earns no call.
  EXPECT_EQ(calls, 3);
  StopIdleCall();
  session.Keys().Wait(5000).Char('j');
  EXPECT_EQ(GetKey(), Key::Char('j'));
  EXPECT_EQ(calls, 3);
}

TEST(Keys, NamesComeFromTheTableAndCanBeReplaced) {
  harness::ScreenSession session;
  EXPECT_EQ(KeyName(LK_HELP), "F1");
  EXPECT_EQ(KeyName(LK_ESC), "Esc");
  SetKeyName(LK_HELP, "Help");
  EXPECT_EQ(KeyName(LK_HELP), "Help");
  EXPECT_EQ(KeyName(99), "");
}

TEST(Clock, TicksFollowTheTimeOfDayAndWrapAtMidnight) {
  EXPECT_EQ(TicksFromMilliseconds(0), 0u);
  EXPECT_EQ(TicksFromMilliseconds(1000), 18u);
  // At about 18.2065 ticks a second, 3600 seconds make 65543.3, cut down to 65543.
  EXPECT_EQ(TicksFromMilliseconds(3600LL * 1000), 65543u);
  EXPECT_EQ(TicksFromMilliseconds(24LL * 3600 * 1000 - 1), TICKS_PER_DAY - 1);
  EXPECT_EQ(TicksFromMilliseconds(24LL * 3600 * 1000), 0u);
  FakeClock clock(12 * 3600 * 1000);
  SetClock(&clock);
  EXPECT_EQ(GetTimeOfDay().hour, 12);
  WaitSeconds(2);
  EXPECT_EQ(GetTimeOfDay().second, 2);
  EXPECT_EQ(clock.TotalSlept(), 2000);
  // The clock is a local object, so it must be taken out before the test returns.
  SetClock(nullptr);
}

}  // namespace
