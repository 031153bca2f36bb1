// mkworkdisk in a process of its own, its standard input a pipe holding the
// keys, its standard output read back whole.
#include "workdisk/workdisk.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/command.h"
#include "platform/dos.h"
#include "program_runner.h"

namespace fs = std::filesystem;

namespace {

// What the user sees up to the drive question.
const std::string DIALOGUE_START =
    "         Workdisk utility version 1.0                              \n"
    "         for WQ530 Zalpartos                                       \n"
    "\n"
    "         Choose the drive to be used with the workdisk:    \n"
    "                    \"A\"  will choose drive A             \n"
    "                    \"B\"  will choose drive B             \n"
    "         Selection: ";
const std::string WARNING =
    "\n"
    "\n"
    "         Workdisk is about to be created.          \n"
    "         Insert disk in drive.                     \n"
    "         The contents of the disk will be erased.  ";
const std::string CONTINUE_PROMPT = "\n         Do you want to continue? (Yes <Y> , No <N>): ";
const std::string CREATED =
    "\n"
    "\n"
    "  ----------------- \n"
    "  Workdisk created. \n"
    "  ----------------- \n";
const std::string REFUSAL_END = " holds files other than a zlp tree, and they are kept.";

// A failed pipe call also yields the default, so it shows up as status -1 with no output.
struct Outcome {
  int status = -1;  // -1: killed (a question that never ends is stopped)
  std::string out;
};

// Runs `body` in a child with `input` as its whole standard input; its
// return value is the exit status.
Outcome RunChild(const std::string& input, const std::function<int()>& body) {
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) return {};
  pid_t child = ::fork();
  // The alarm stays pending across execl, so it limits the real program as well as a body run in
  // the child. Its signal ends the child without an exit status, which leaves -1 in the outcome.
  if (child == 0) {
    ::alarm(20);
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    // The duplicates on standard input and output stay open. The child must drop in[1] in
    // particular: while it held a write end of its own input, it would never see that input end.
    for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
    int status = body();
    // Standard output is a pipe here and so fully buffered, and _exit does not flush it. Without
    // this the transcript of a recorded run would be lost.
    std::fflush(stdout);
    ::_exit(status);
  }
  ::close(in[0]);
  ::close(out[1]);
  // All the keys are written before any output is read, so the input has to fit in the pipe's
  // buffer, as these few bytes do. Closing in[1] afterwards is what the child sees as the end of
  // input.
  if (::write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) ADD_FAILURE();
  ::close(in[1]);
  Outcome outcome;
  char buffer[4096];
  // Reading comes before waitpid so that a child with much output cannot block on a full pipe. The
  // loop ends once no write end is open, which is why the parent closed out[1] first.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) outcome.out.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  return outcome;
}

// RunProgram tests what really happens to the directories standing in for the drives, RunRecording
// which commands are asked for and in what order.
class Workdisk : public ::testing::Test {
 protected:
  // The program itself, with A: (and B:, when given) as the drive map says.
  Outcome RunProgram(const std::string& input, const std::string& drive_b = "") {
    // The variables are set after the fork, so they never reach the test process or a later test.
    return RunChild(input, [&] {
      ::setenv("ZLP_ROOT", root.Path().c_str(), 1);
      ::setenv("ZLP_DRIVE_A", a.Path().c_str(), 1);
      // An inherited ZLP_DRIVE_B would otherwise give the program a second drive that the test did
      // not ask for.
      if (drive_b.empty()) {
        ::unsetenv("ZLP_DRIVE_B");
      } else {
        ::setenv("ZLP_DRIVE_B", drive_b.c_str(), 1);
      }
      ::execl(MKWORKDISK, MKWORKDISK, static_cast<char*>(nullptr));
      // Reached only when execl fails; the tests expect 0, so a program that cannot be started
      // fails them.
      return 127;
    });
  }
  // The dialogue with every command shown in the transcript as [command]
  // and not carried out.
  Outcome RunRecording(const std::string& input) {
    return RunChild(input, [&] {
      platform::dos::SetDriveMap({root.Path(), a.Path(), ""});
      return workdisk::run_workdisk([](std::string_view line) {
        std::printf("[%.*s]", static_cast<int>(line.size()), line.data());
        return 0;
      });
    });
  }
  // Directories are listed as well as files, by path relative to the top. The set makes the
  // comparison independent of the order in which the directory is read.
  std::set<std::string> Tree(const harness::TempDir& dir) const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
      names.insert(fs::relative(entry.path(), dir.Path()).string());
    return names;
  }
  bool HasJobsTree(const harness::TempDir& dir) const { return fs::is_directory(dir.Path() + "/zlp/wq530/jobs"); }

  harness::TempDir root, a;
};

TEST_F(Workdisk, AnEmptyDiskGetsTheJobsTreeWithEveryTextByteForByte) {
  Outcome r = RunProgram("ay");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, DIALOGUE_START + "a" + WARNING + CONTINUE_PROMPT + "y\n\n" + CREATED);
  EXPECT_EQ(Tree(a), (std::set<std::string>{"zlp", "zlp/wq530", "zlp/wq530/jobs"}));
}

TEST_F(Workdisk, OtherKeysAskAgainAndTheLetterGoesToTheCommandsAsTyped) {
  // Enter counts as a wrong key of its own. At the drive question c and Enter each bring the
  // selection line back before b is taken; at the second question x and Enter each repeat the
  // prompt before Y.
  Outcome r = RunRecording("c\nb" "x\nY");
  EXPECT_EQ(r.status, 0);
  // The commands report success but make nothing, so no created block is expected. The directories
  // are asked for parent first, one level at a time.
  EXPECT_EQ(r.out, "[cls]" + DIALOGUE_START + "c\n         Selection: \n         Selection: b" + WARNING +
                       CONTINUE_PROMPT + "x" + CONTINUE_PROMPT + CONTINUE_PROMPT + "Y\n\n" +
                       "[format b:][md b:\\zlp][md b:\\zlp\\wq530][md b:\\zlp\\wq530\\jobs]");
}

struct EndCase {
  const char* name;
  std::string input;
  std::string after_dialogue_start;  // the rest of the transcript
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class WorkdiskEnds : public Workdisk, public ::testing::WithParamInterface<EndCase> {};

// No, and the end of the input at either question: status 0, no command.
TEST_P(WorkdiskEnds, WithStatusZeroAndNoCommand) {
  const EndCase& c = GetParam();
  a.Write("KEEP.TXT", "keep");
  Outcome r = RunRecording(c.input);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "[cls]" + DIALOGUE_START + c.after_dialogue_start);
  // A command would show up in brackets in the transcript; this catches a change made to the disk
  // without one.
  EXPECT_EQ(Tree(a), std::set<std::string>{"KEEP.TXT"});
}

// Must stay below the two texts it joins, since constants in one file are initialised in the order
// they are written.
const std::string WARNED = WARNING + CONTINUE_PROMPT;
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkdiskEnds,
    ::testing::Values(EndCase{"No", "an", "a" + WARNED + "n\n\n"},
                      EndCase{"CapitalNo", "AN", "A" + WARNED + "N\n\n"},
                      EndCase{"InputEndsAtTheDriveQuestion", "", "\n\n"},
                      EndCase{"InputEndsAfterOtherKeys", "c", "c\n         Selection: \n\n"},
                      EndCase{"InputEndsAtTheContinueQuestion", "b", "b" + WARNED + "\n\n"},
                      EndCase{"InputEndsAfterEnter", "a\n", "a" + WARNED + CONTINUE_PROMPT + "\n\n"}),
    [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

// The formatter says the drive is not ready and which setting names it;
// the md commands fail after it and there is no created block.
TEST_F(Workdisk, ADriveWithNoDirectoryIsNotReadyAndEndsWithoutTheCreatedBlock) {
  struct Case {
    const char* input;
    std::string drive_b;  // ZLP_DRIVE_B, unset when empty
  };
  for (const Case& c : {Case{"by", ""}, Case{"BY", root.Path() + "/no-such-floppy"}}) {
    SCOPED_TRACE(c.input);
    Outcome r = RunProgram(c.input, c.drive_b);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, DIALOGUE_START + c.input[0] + WARNING + CONTINUE_PROMPT + c.input[1] + "\n\n" +
                         "Drive B: is not ready: set ZLP_DRIVE_B to the directory of drive B.\n");
  }
  EXPECT_TRUE(Tree(root).empty());
}

TEST_F(Workdisk, AFormerWorkDiskIsEmptiedAndGetsTheTreeAgain) {
  fs::create_directories(a.Path() + "/zlp/wq530/jobs/FRED");
  a.Write("zlp/wq530/jobs/FRED/FRED.E2R", "job");
  Outcome r = RunProgram("ay");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, DIALOGUE_START + "a" + WARNING + CONTINUE_PROMPT + "y\n\n" + CREATED);
  EXPECT_EQ(Tree(a), (std::set<std::string>{"zlp", "zlp/wq530", "zlp/wq530/jobs"}));
}

// Format refuses a disk with other files; the jobs tree is made beside
// them (or is there already) and the disk is a work disk all the same.
TEST_F(Workdisk, ADiskWithOtherFilesKeepsEveryOneAndGetsTheTreeBeside) {
  harness::TempDir outside;
  outside.Write("target.txt", "t");
  struct Case {
    const char* name;
    bool has_jobs_tree;
  };
  for (Case c : {Case{"without the tree", false}, Case{"holding the tree", true}}) {
    harness::TempDir disk;
    disk.Write("NOTES.TXT", "notes");
    disk.Write("a long name.text", "long");
    disk.Write(".hidden", "h");
    fs::create_directories(disk.Path() + "/DATA");
    disk.Write("DATA/ONE.DAT", "1");
    disk.MakeLink("LINK.TXT", outside.File("target.txt"));
    if (c.has_jobs_tree) {
      fs::create_directories(disk.Path() + "/zlp/wq530/jobs/FRED");
      disk.Write("zlp/wq530/jobs/FRED/FRED.E2R", "job");
    }
    std::set<std::string> before = Tree(disk);
    Outcome r = RunProgram("by", disk.Path());
    EXPECT_EQ(r.status, 0) << c.name;
    // The refusal's lines break at blanks, none wider than the console.
    const std::string start = DIALOGUE_START + "b" + WARNING + CONTINUE_PROMPT + "y\n\n";
    ASSERT_EQ(r.out.substr(0, start.size()), start) << c.name;
    ASSERT_GE(r.out.size(), start.size() + CREATED.size()) << c.name;
    ASSERT_EQ(r.out.substr(r.out.size() - CREATED.size()), CREATED) << c.name;
    const std::string refusal = r.out.substr(start.size(), r.out.size() - start.size() - CREATED.size());
    size_t widest = 0;
    EXPECT_EQ(harness::JoinConsoleLines(refusal, widest), "Drive B: is not formatted: " + disk.Path() + REFUSAL_END)
        << c.name;
    EXPECT_LE(widest, 79u) << c.name << ": " << refusal;
    std::set<std::string> after = Tree(disk);
    for (const std::string& name : before) EXPECT_TRUE(after.count(name)) << c.name << ": " << name;
    EXPECT_TRUE(HasJobsTree(disk)) << c.name;
    EXPECT_TRUE(fs::exists(disk.Path() + "/zlp/wq530/jobs/FRED/FRED.E2R") == c.has_jobs_tree) << c.name;
  }
  EXPECT_EQ(Tree(outside), std::set<std::string>{"target.txt"});
}

}  // namespace
