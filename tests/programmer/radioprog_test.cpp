// radioprog as a whole, in a process of its own on the memory display.
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "program_runner.h"
#include "programmer/radioprog.h"

namespace {

using platform::LK_DOWN;
using platform::LK_ENTER;
using platform::LK_ESC;
using platform::LK_EXIT;
using platform::ScriptedKeys;

#if defined(WQ_EDITION_v3)
constexpr const char* VERSION = "V3.00";
constexpr const char* CODE_NUMBER = "6120 804 31571";
#else
constexpr const char* VERSION = "V4.00";
constexpr const char* CODE_NUMBER = "6120 804 31573";
#endif

int RunRadioprog() {
  char name[] = "radioprog";
  char* argv[] = {name, nullptr};
  return programmer::radioprog_main(1, argv);
}

TEST(Radioprog, ShowsTheEditionInTheTitleBarWithARunningClock) {
  harness::ProgramRun run;
  run.program = RunRadioprog;
  run.then = {[](ScriptedKeys& k) { k.Wait(2000); }, [](ScriptedKeys& k) { k.Logical(LK_ESC); }};
  harness::ProgramResult r = harness::RunProgram(run);
  EXPECT_EQ(r.exit_status, 0);
  ASSERT_EQ(r.snapshots.size(), 2u);
  const harness::Snapshot& first = r.snapshots[0];
  EXPECT_EQ(first.Text(1, 2, 16), std::string("ZLP WQ530  ") + VERSION) << first.Dump();
  EXPECT_EQ(first.Text(2, 2, 14), CODE_NUMBER);
  EXPECT_EQ(first.Class(2, 2), '2');
  EXPECT_TRUE(first.Contains("09:00:00"));
  EXPECT_TRUE(r.snapshots[1].Contains("09:00:02"));
}

TEST(Radioprog, ExitKeyAsksAndEndsWithStatusZeroOnYes) {
  harness::ProgramRun run;
  run.program = RunRadioprog;
  run.keys = [](ScriptedKeys& k) { k.Logical(LK_EXIT); };
  run.then = {[](ScriptedKeys& k) { k.Logical(LK_DOWN).Logical(LK_ENTER); }};
  harness::ProgramResult r = harness::RunProgram(run);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_FALSE(r.script_ended);
  ASSERT_EQ(r.snapshots.size(), 1u);
  EXPECT_TRUE(r.snapshots[0].Contains("ZLP WQ530?")) << r.snapshots[0].Dump();
}

TEST(Radioprog, ScriptThatEndsEarlyIsReportedAsSuch) {
  harness::ProgramRun run;
  run.program = RunRadioprog;
  harness::ProgramResult r = harness::RunProgram(run);
  EXPECT_TRUE(r.script_ended);
  EXPECT_EQ(r.exit_status, harness::SCRIPT_ENDED_STATUS);
}

}  // namespace
