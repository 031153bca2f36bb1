// The plain console: keys from a pipe and from a terminal (a pseudo-
// terminal as standard input), and the terminal's mode given back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/process.h"

namespace {

using platform::END_OF_INPUT;
using platform::PlainConsoleReadKey;

void WriteAll(int fd, const std::string& bytes) {
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Standard input is `fd` while the object lives.
class StdinFrom {
 public:
  explicit StdinFrom(int fd) : saved_(::dup(STDIN_FILENO)) { ::dup2(fd, STDIN_FILENO); }
  ~StdinFrom() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }
  StdinFrom(const StdinFrom&) = delete;
  StdinFrom& operator=(const StdinFrom&) = delete;

 private:
  int saved_;
};

// Reads keys until the end of the input; the echo comes back in *echo.
std::vector<int> ReadAllKeys(std::string* echo) {
  ::testing::internal::CaptureStdout();
  std::vector<int> keys;
  for (int key = PlainConsoleReadKey(); key != END_OF_INPUT; key = PlainConsoleReadKey()) keys.push_back(key);
  *echo = ::testing::internal::GetCapturedStdout();
  return keys;
}

TEST(PlainConsole, APipeGivesOneByteAKeyEchoesPrintablesAndEnds) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  WriteAll(fds[1], "a\n\x1b[Bz");
  ::close(fds[1]);
  std::string echo;
  std::vector<int> keys;
  {
    StdinFrom in(fds[0]);
    keys = ReadAllKeys(&echo);
  }
  ::close(fds[0]);
  EXPECT_EQ(keys, (std::vector<int>{'a', '\n', 0x1b, '[', 'B', 'z'}));
  EXPECT_EQ(echo, "a[Bz");
}

// A pseudo-terminal: the master end plays the keyboard.
class PlainConsoleTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
  }
  void TearDown() override {
    platform::RestoreTerminal();
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  tcflag_t LocalModes() const {
    termios now{};
    ::tcgetattr(slave, &now);
    return now.c_lflag;
  }

  int master = -1;
  int slave = -1;
  termios before{};
};

TEST_F(PlainConsoleTerminal, KeysComeWithoutEnterAndASequenceIsOneKey) {
  ASSERT_TRUE(before.c_lflag & ICANON);
  // Typed before the program asks: an arrow, a character outside ASCII.
  WriteAll(master, "x\x1b[Ay\xc3\xa9z\x1bOPq");
  StdinFrom in(slave);
  ::testing::internal::CaptureStdout();
  std::vector<int> keys;
  for (int i = 0; i < 7; ++i) keys.push_back(PlainConsoleReadKey());
  const tcflag_t during = LocalModes();
  platform::RestoreTerminal();
  std::string echo = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(keys, (std::vector<int>{'x', 0x1b, 'y', 0xc3, 'z', 0x1b, 'q'}));
  EXPECT_EQ(echo, "xyzq");
  EXPECT_FALSE(during & ICANON);
  EXPECT_FALSE(during & ECHO);
  EXPECT_TRUE(during & ISIG);  // Ctrl-C still ends the program
  EXPECT_EQ(LocalModes(), before.c_lflag);
}

TEST_F(PlainConsoleTerminal, AGoneTerminalIsTheEndOfInput) {
  StdinFrom in(slave);
  ::close(master);
  master = -1;
  EXPECT_EQ(PlainConsoleReadKey(), END_OF_INPUT);
}

struct EndCase {
  const char* name;
  int signal;  // 0: the child ends by itself
  std::function<void()> end;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class PlainConsoleRestore : public PlainConsoleTerminal, public ::testing::WithParamInterface<EndCase> {};

// The child reads a key, says so, and ends; the terminal's mode must be as
// it was before however that happens.
TEST_P(PlainConsoleRestore, EveryWayOutGivesTheModeBack) {
  const EndCase& c = GetParam();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  WriteAll(master, "k");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    ::dup2(slave, STDIN_FILENO);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    if (PlainConsoleReadKey() != 'k') ::_exit(10);
    ::write(ready[1], "r", 1);
    if (c.end) c.end();
    PlainConsoleReadKey();  // waits for the signal
    ::_exit(11);
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  if (c.signal) ::kill(child, c.signal);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (c.signal) {
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
  } else {
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  EXPECT_EQ(LocalModes(), before.c_lflag);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainConsoleRestore,
    ::testing::Values(EndCase{"ExitProcess", 0, [] { platform::ExitProcess(0); }},
                      EndCase{"Exit", 0, [] { std::exit(0); }}, EndCase{"Interrupt", SIGINT, nullptr},
                      EndCase{"Terminate", SIGTERM, nullptr}, EndCase{"HangUp", SIGHUP, nullptr},
                      EndCase{"Quit", SIGQUIT, nullptr}),
    [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

}  // namespace
