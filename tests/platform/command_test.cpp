/*
 * Command lines go through platform::RunCommand while the DOS drives are mapped to a fresh
 * temporary tree, and the tests compare the result code, the text on standard output and the files
 * left on the host. CommandTest builds and removes that tree, and its Run captures the output of
 * one command at a time. The format cases are a table: each entry fills drive A: through the
 * fixture, and one shared test body then expects the drive either emptied or left exactly as it
 * was. The remaining tests cover drives that are not ready, refused drives, md, cls and lines that
 * are not commands.
 */
#include "platform/command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "program_runner.h"

namespace fs = std::filesystem;
using namespace platform::dos;

namespace {

// base/a is drive A:, B: has no directory, base/outside is elsewhere on the host.
class CommandTest : public ::testing::Test {
 public:  // the cases of the table fill the drive themselves
  void SetUp() override {
    // The DOS layer keeps its drive map and critical-error handler between tests, so they are
    // dropped before this test sets its own.
    ResetDos();
    char templ[] = "/tmp/command_test_XXXXXX";
    // mkdtemp writes the final name over the X characters, which is why the template is a local
    // array and not a pointer to a literal.
    ASSERT_NE(mkdtemp(templ), nullptr);
    base = templ;
    fs::create_directories(base / "a");
    fs::create_directories(base / "root");
    fs::create_directories(base / "outside");
    MakeFile("outside/keep.txt", "keep");
    SetDriveMap(DriveMap{(base / "root").string(), (base / "a").string(), ""});
  }
  void TearDown() override {
    ResetDos();
    fs::remove_all(base);
  }

  void MakeFile(const std::string& relative, const std::string& content = "x") const {
    fs::path path = base / relative;
    // Missing parents are made on the way, so a case can name a deep path such as
    // a/zlp/wq530/jobs/FRED/FRED.E2R in one call.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  // Gives the paths below a directory, relative to it. fs::relative resolves links, so a link is
  // listed by where it leads: a/KEEP.TXT pointing at outside/keep.txt appears as
  // ../outside/keep.txt.
  std::vector<std::string> Listing(const std::string& relative) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(base / relative))
      names.push_back(fs::relative(entry.path(), base / relative).string());
    // Directory iteration has no fixed order; sorting makes two listings comparable with ==.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Runs the command; its standard output goes to *out.
  int Run(const std::string& line, std::string* out = nullptr) {
    ::testing::internal::CaptureStdout();
    // GoogleTest allows one capture of standard output at a time, so nothing may return between
    // its start and the fetch below. The text is fetched even when the caller passes no `out`.
    int result = platform::RunCommand(line);
    std::string text = ::testing::internal::GetCapturedStdout();
    if (out) *out = text;
    return result;
  }

  fs::path base;
};

struct FormatCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char* name;
  std::function<void(CommandTest&)> fill;  // what A: holds before
  // True when format must succeed and leave A: empty; false when it must refuse and keep the
  // files.
  bool emptied;
};

class FormatOfADirectory : public CommandTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatOfADirectory, EmptiesOnlyAnEmptyDriveOrAZlpTree) {
  const FormatCase& c = GetParam();
  // The fill runs after SetUp, when A: is mapped and empty, and before the listing that a refusal
  // is measured against.
  c.fill(*this);
  const std::vector<std::string> before = Listing("a");
  std::string out;
  int result = Run("format a:", &out);
  if (c.emptied) {
    EXPECT_EQ(result, ERR_NONE);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(Listing("a").empty());
  } else {
    EXPECT_NE(result, ERR_NONE);
    // Broken at blanks into lines the 80-column console shows whole.
    size_t widest = 0;
    // The join also sets `widest`, so it has to come before the width check.
    EXPECT_EQ(harness::JoinConsoleLines(out, widest), "Drive A: is not formatted: " + (base / "a").string() +
                                                          " holds files other than a zlp tree, and they are kept.");
    EXPECT_LE(widest, 79u) << out;
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(Listing("a"), before);
  }
  // Nothing a link leads to is ever touched.
  EXPECT_EQ(Listing("outside"), std::vector<std::string>{"keep.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatOfADirectory,
    ::testing::Values(
        FormatCase{"Empty", [](CommandTest&) {}, true},
        FormatCase{"AWorkDiskWithAJob",
                   [](CommandTest& d) { d.MakeFile("a/zlp/wq530/jobs/FRED/FRED.E2R"); }, true},
        FormatCase{"AZlpTreeInCapitals", [](CommandTest& d) { d.MakeFile("a/ZLP/WQ530/JOBS/X.TXT"); }, true},
        FormatCase{"AZlpTreeHoldingLinks",
                   [](CommandTest& d) {
                     // Links inside the zlp tree do not make format refuse. They go as links: the
                     // check at the end of the test still finds outside/keep.txt.
                     fs::create_directories(d.base / "a/zlp/wq530");
                     fs::create_directory_symlink(d.base / "outside", d.base / "a/zlp/wq530/jobs");
                     fs::create_symlink(d.base / "outside/keep.txt", d.base / "a/zlp/file");
                   },
                   true},
        FormatCase{"AFileBesideTheZlpTree",
                   [](CommandTest& d) {
                     // This tree alone would be emptied, as in AWorkDiskWithAJob; the one file
                     // beside it makes format keep the job as well.
                     d.MakeFile("a/zlp/wq530/jobs/FRED/FRED.E2R");
                     d.MakeFile("a/NOTES.TXT");
                   },
                   false},
        FormatCase{"ANameDosCannotShow", [](CommandTest& d) { d.MakeFile("a/a long name.text"); }, false},
        FormatCase{"AHiddenFile", [](CommandTest& d) { d.MakeFile("a/.profile"); }, false},
        FormatCase{"AZlpLinkToADirectory",
                   [](CommandTest& d) { fs::create_directory_symlink(d.base / "outside", d.base / "a/zlp"); },
                   false},
        FormatCase{"ALinkToAFile",
                   [](CommandTest& d) { fs::create_symlink(d.base / "outside/keep.txt", d.base / "a/KEEP.TXT"); },
                   false},
        FormatCase{"ADanglingLink",
                   [](CommandTest& d) { fs::create_symlink(d.base / "nowhere", d.base / "a/GONE"); }, false},
        FormatCase{"AnotherDirectory", [](CommandTest& d) { d.MakeFile("a/DATA/ONE.DAT"); }, false}),
    [](const ::testing::TestParamInfo<FormatCase>& p) { return std::string(p.param.name); });

// A drive with no directory is not ready: the critical-error path hears
// of it, and the formatter says which setting would give it one.
TEST_F(CommandTest, FormatOfADriveThatIsNotReadySaysWhichSettingNamesIt) {
  std::vector<uint16_t> codes;
  // Replies Fail, so the command ends with the same ERR_FAIL_ON_CRITICAL that it gives when no
  // handler is installed.
  const auto record = [&](uint16_t, uint16_t code, const std::string&) {
    codes.push_back(code);
    return CriticalReply{CriticalAction::Fail, 0};
  };
  struct Case {
    const char* line;
    std::string drive_a;  // the directory of A:
    bool handler;
    const char* said;
  };
  const std::string drive_a = (base / "a").string();
  const std::string missing = (base / "no-such-floppy").string();
  const char* b_not_ready = "Drive B: is not ready: set ZLP_DRIVE_B to the directory of drive B.\n";
  for (const Case& c : {Case{"format b:", drive_a, false, b_not_ready}, Case{"format B:", drive_a, true, b_not_ready},
                        Case{"format a:", missing, true,
                             "Drive A: is not ready: set ZLP_DRIVE_A to the directory of drive A.\n"}}) {
    SCOPED_TRACE(c.line);
    SetDriveMap(DriveMap{(base / "root").string(), c.drive_a, ""});
    // The vector is shared by the three cases, so codes from the one before must go first.
    codes.clear();
    // The explicit CriticalErrorHandler gives both branches of the conditional one type; a lambda
    // and nullptr have none in common. Null installs no handler.
    InstallCriticalErrorHandler(c.handler ? CriticalErrorHandler(record) : nullptr);
    std::string out;
    EXPECT_EQ(Run(c.line, &out), ERR_FAIL_ON_CRITICAL);
    EXPECT_EQ(out, c.said);
    EXPECT_EQ(codes, c.handler ? std::vector<uint16_t>{CRIT_DRIVE_NOT_READY} : std::vector<uint16_t>{});
  }
  // A drive whose directory is missing is reported, and format does not create the directory.
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(CommandTest, FormatRefusesOtherDrivesAndChangesNothing) {
  // A file on C: shows that the refusal of "format c:" comes before anything is removed.
  MakeFile("root/FILE.TXT");
  struct Case {
    const char* line;
    const char* said;
  };
  for (Case c : {Case{"format c:", "Format works on drives A: and B: only\n"},
                 Case{"format d:", "Invalid drive\n"}, Case{"format a", "Invalid drive\n"},
                 Case{"format", "Required parameter missing\n"}}) {
    std::string out;
    // The exact code is left open here; what is fixed is that the command fails and which line it
    // prints.
    EXPECT_NE(Run(c.line, &out), ERR_NONE) << c.line;
    EXPECT_EQ(out, c.said) << c.line;
  }
  EXPECT_EQ(Listing("root"), std::vector<std::string>{"FILE.TXT"});
}

TEST_F(CommandTest, MdMakesTheDirectoryAndFailsQuietly) {
  std::string out;
  EXPECT_EQ(Run("md a:\\zlp", &out), ERR_NONE);
  // ZLP has to find the existing zlp whatever its case, so that wq530 lands in a/zlp and no second
  // a/ZLP appears.
  EXPECT_EQ(Run("MD A:\\ZLP\\wq530", &out), ERR_NONE);
  EXPECT_TRUE(fs::is_directory(base / "a/zlp/wq530"));
  EXPECT_EQ(Run("md a:\\zlp", &out), ERR_ACCESS_DENIED);
  EXPECT_EQ(Run("md a:\\none\\jobs", &out), ERR_PATH_NOT_FOUND);
  // B: has no directory in this fixture, and with no handler installed the critical error simply
  // fails the call.
  EXPECT_EQ(Run("md b:\\zlp", &out), ERR_FAIL_ON_CRITICAL);
  EXPECT_EQ(out, "");
}

TEST_F(CommandTest, ClsWritesNothingWhenStandardOutputIsNoTerminal) {
  // The starting text differs from the expected empty one, so the check below cannot pass unless
  // Run has stored what it captured. The capture is also what makes standard output something
  // other than a terminal.
  std::string out = "not run";
  EXPECT_EQ(Run("cls", &out), ERR_NONE);
  EXPECT_EQ(out, "");
}

TEST_F(CommandTest, NoCommandLineReachesAShell) {
  const fs::path made = base / "made";
  std::string out;
  // Each line would create `made` if a shell ran it: directly, by redirection, or after a valid
  // command and a semicolon.
  for (std::string line : {"touch " + made.string(), "echo x > " + made.string(), "cls; touch " + made.string()}) {
    Run(line, &out);
    EXPECT_FALSE(fs::exists(made)) << line;
  }
  EXPECT_EQ(Run("dir", &out), ERR_FILE_NOT_FOUND);
  EXPECT_EQ(out, "Bad command or file name\n");
}

}  // namespace
