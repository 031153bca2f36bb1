// The whole-program harness: a program in a child process, its exits, its
// standard output and its screens.
#include "program_runner.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "platform/screen.h"

namespace {

using namespace platform;

TEST(ProgramRunner, ExitFromInsideTheProgramKeepsScreensAndOutput) {
  harness::ProgramRun run;
  run.program = [] {
    PutScreenText(3, 4, "first screen", CLASS_LABEL);
    GetKey();
    SetStdoutHeld(true);
    PrintStdout("failed to start\r\n");
    ExitProcess(1);
    return 0;
  };
  run.then = {[](ScriptedKeys& k) { k.Char('x'); }};
  harness::ProgramResult r = harness::RunProgram(run);
  EXPECT_EQ(r.exit_status, 1);
  ASSERT_EQ(r.snapshots.size(), 1u);
  EXPECT_EQ(r.snapshots[0].Text(3, 4, 12), "first screen");
  EXPECT_EQ(r.stdout_text, "failed to start\r\n");
  // Held output also went to the screen at the cursor, as console output.
  EXPECT_TRUE(r.final_screen.Contains("failed to start")) << r.final_screen.Dump();
}

TEST(ProgramRunner, ReturnValueIsTheExitStatus) {
  harness::ProgramRun run;
  run.program = [] { return 7; };
  EXPECT_EQ(harness::RunProgram(run).exit_status, 7);
}

TEST(ProgramRunner, ConsoleWriterPutsTextAtTheCursorAndScrolls) {
  harness::ScreenSession session;
  SetScreenCursor(24, 0);
  ConsoleWrite("bottom\n next");
  harness::Snapshot s = session.Now();
  EXPECT_EQ(s.Text(23, 0, 6), "bottom");
  EXPECT_EQ(s.Text(24, 0, 5), " next");
  EXPECT_EQ(ScreenCursor().col, 5);
  session.Keys().Char('k');
  EXPECT_EQ(ConsoleReadKey(), 'k');
}

}  // namespace
