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

// A console prompt leaves nothing behind once its key is read: the rows its
// text took (the whole screen, when it scrolled) and the cursor are what
// they were, on the display too; a row drawn meanwhile that the text did
// not touch keeps what was drawn.
TEST(ProgramRunner, AConsolePromptPutsBackWhatItsTextCovered) {
  struct Case {
    int cursor_row;
    bool scrolls;
  };
  for (const Case& c : {Case{20, false}, Case{23, true}, Case{24, true}}) {
    SCOPED_TRACE(c.cursor_row);
    harness::ScreenSession session;
    for (int r = 0; r < SCREEN_ROWS; ++r) PutScreenText(r, 0, "row " + std::to_string(r) + " of the screen", CLASS_LABEL);
    SetScreenCursor(c.cursor_row, 7);
    const CursorState cursor = ScreenCursor();
    FlushScreen();
    const harness::Snapshot before = harness::TakeSnapshot(session.Display().Shown());
    // The clock's row, drawn while the key is awaited.
    session.Then([](ScriptedKeys& k) {
      PutScreenText(0, 60, "09:00:01", CLASS_LABEL);
      k.Char('k');
    });
    uint8_t key = 0;
    ASSERT_TRUE(session.Run([&] { key = ConsolePrompt("first line\nsecond line\n"); }));
    EXPECT_EQ(key, 'k');
    ASSERT_EQ(session.Snapshots().size(), 1u);
    EXPECT_TRUE(session.Snapshots()[0].Contains("second line")) << session.Snapshots()[0].Dump();
    const harness::Snapshot after = harness::TakeSnapshot(session.Display().Shown());
    for (int r = 1; r < SCREEN_ROWS; ++r) EXPECT_EQ(after.Row(r), before.Row(r)) << r;
    EXPECT_EQ(after.Text(0, 60, 8) == "09:00:01", !c.scrolls) << after.Row(0);
    EXPECT_EQ(session.Display().Cursor(), cursor);
  }
}

}  // namespace
