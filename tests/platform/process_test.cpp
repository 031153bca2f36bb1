#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/reset.h"
#include "platform/screen.h"

namespace platform {
namespace {

// Leaves nothing held and no restore hook behind for the next test.
class HeldStdoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatform();
    SetScreenCursor(0, 0);
  }
  void TearDown() override {
    SetStdoutHeld(false);
    testing::internal::CaptureStdout();
    FlushHeldStdout();
    testing::internal::GetCapturedStdout();
    SetTerminalRestore(nullptr);
    ResetPlatform();
  }
};

TEST_F(HeldStdoutTest, HeldTextIsKeptShownAndWrittenOnceOnFlush) {
  SetStdoutHeld(true);
  testing::internal::CaptureStdout();
  PrintStdout("first ");
  PrintStdout("second\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(HeldStdout(), "first second\n");
  // It also shows at the cursor, as DOS console output did.
  EXPECT_EQ(Screen().RowText(0).substr(0, 12), "first second");
  EXPECT_EQ(ScreenCursor().row, 1);

  testing::internal::CaptureStdout();
  FlushHeldStdout();
  FlushHeldStdout();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "first second\n");
  EXPECT_EQ(HeldStdout(), "");
}

TEST_F(HeldStdoutTest, UnheldTextGoesOutAtOnceAfterWhatWasHeld) {
  SetStdoutHeld(true);
  PrintStdout("early ");
  SetStdoutHeld(false);
  testing::internal::CaptureStdout();
  PrintStdout("late");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "early late");
  EXPECT_EQ(HeldStdout(), "");
}

TEST_F(HeldStdoutTest, RestoreRunsTheHookOnce) {
  int runs = 0;
  SetTerminalRestore([&] {
    ++runs;
    RestoreTerminal();  // from inside: must not run again
  });
  RestoreTerminal();
  RestoreTerminal();
  EXPECT_EQ(runs, 1);
}

// Runs `child` in a forked process with its standard output on a pipe;
// gives back the output and the wait status.
struct ChildResult {
  std::string out;
  int status = 0;
};

template <class F>
ChildResult RunChild(F child) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[1]);
    child();
    std::_Exit(99);  // child() must not come back
  }
  close(fds[1]);
  ChildResult r;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) r.out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  waitpid(pid, &r.status, 0);
  return r;
}

void WriteRaw(const char* s) {
  ssize_t ignored = write(STDOUT_FILENO, s, std::char_traits<char>::length(s));
  (void)ignored;
}

TEST_F(HeldStdoutTest, ExitRestoresTheTerminalThenWritesHeldTextThenExits) {
  ChildResult r = RunChild([] {
    // An atexit routine that exits again must not repeat the sequence.
    std::atexit([] {
      WriteRaw("[atexit]");
      ExitProcess(7);
    });
    SetTerminalRestore([] { WriteRaw("[restored]"); });
    SetStdoutHeld(true);
    PrintStdout("held text");
    ExitProcess(3);
  });
  ASSERT_TRUE(WIFEXITED(r.status));
  EXPECT_EQ(WEXITSTATUS(r.status), 7);
  EXPECT_EQ(r.out, "[restored]held text[atexit]");
}

TEST_F(HeldStdoutTest, ExitStatusIsPassedOn) {
  for (int status : {0, 1, 3}) {
    ChildResult r = RunChild([status] {
      SetStdoutHeld(true);
      PrintStdout("x");
      ExitProcess(status);
    });
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(WEXITSTATUS(r.status), status);
    EXPECT_EQ(r.out, "x");
  }
}

}  // namespace
}  // namespace platform
