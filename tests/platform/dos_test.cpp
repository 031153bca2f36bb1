/*
 * The DOS file layer is run against a temporary host tree, and the tests check its error codes,
 * its handle numbers and the host files that result. DosTest maps the three drives to directories
 * of that tree and can record critical errors in calls_; the suites for paths, files, searches and
 * critical errors build on it. Most tests are tables of cases passed through one loop. Host
 * failures come from FailOnce, which makes one chosen operation fail with an errno value. The
 * layer keeps global state, so ResetDos comes first in SetUp, and a test that resets again has to
 * set the drive map again too. ScopedEnv does the same job for environment variables.
 */
#include "platform/dos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace platform::dos;

namespace {

// A temporary tree: root/ is C:, a/ is A:, b/ is B:.
class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops whatever an earlier test left: drive map, open handles and critical-error handler.
    ResetDos();
    char templ[] = "/tmp/dos_test_XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    base_ = templ;
    fs::create_directories(Root());
    fs::create_directories(base_ / "a");
    fs::create_directories(base_ / "b");
    SetDriveMap(DriveMap{Root().string(), (base_ / "a").string(), (base_ / "b").string()});
  }
  void TearDown() override {
    // The reset comes before the tree is removed, so files a test left open are closed first. It
    // also removes a recording handler, which holds a pointer to this fixture and must not outlive
    // it.
    ResetDos();
    fs::remove_all(base_);
  }

  fs::path Root() const { return base_ / "root"; }
  std::string Host(const std::string& relative) const { return (base_ / relative).string(); }

  void MakeFile(const std::string& relative, const std::string& content = "") const {
    fs::path path = base_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  std::string ReadHostFile(const std::string& relative) const {
    std::ifstream in(base_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Installs a handler that records its calls and replies `reply`.
  void RecordCriticalErrors(CriticalReply reply = {CriticalAction::Fail, 7}) {
    // The handler only notes its arguments and returns the fixed reply. The reply's number, 7 by
    // default, is what LastCriticalErrorCode gives afterwards.
    InstallCriticalErrorHandler([this, reply](uint16_t word, uint16_t code, const std::string& device) {
      calls_.push_back(Call{word, code, device});
      return reply;
    });
  }

  struct Call {
    uint16_t word;
    uint16_t code;
    std::string device;
  };
  std::vector<Call> calls_;
  fs::path base_;
};

// Makes the next operation at `point` fail with `err`, once.
FaultHook FailOnce(FaultPoint point, int err) {
  // The flag sits behind a shared pointer, so copies of the hook share it and the failure happens
  // once in total. The pointer also lets a lambda that is not mutable clear it.
  auto armed = std::make_shared<bool>(true);
  return [=](FaultPoint p) {
    // Zero means no fault, and the real operation goes ahead.
    if (p != point || !*armed) return 0;
    *armed = false;
    return err;
  };
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // A null `value` removes the variable for the scope. The name is kept as a bare pointer, so it
  // must outlive the object; the callers pass literals.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string because the setenv below may overwrite or move what
    // getenv points to.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // An empty optional means the variable was not set, which differs from set to an empty text;
    // in that case it is removed again.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would put the old value back a second time, possibly after the scope has ended.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// ---------------------------------------------------------------------------
// Paths

using DosPathTest = DosTest;

TEST_F(DosPathTest, ResolvesThroughTheDriveMapFindingExistingNamesWithoutCase) {
  MakeFile("root/ZLP/WQ530/JOBS/FRED/FRED.E2R");
  // Dup and DUP differ only in case. An exact spelling wins, so \zlp\Dup stays Dup, while \zlp\dup
  // fits neither exactly and takes DUP, since 'U' sorts before 'u'.
  MakeFile("root/ZLP/Dup/x");
  MakeFile("root/ZLP/DUP/x");
  MakeFile("SECRET");  // beside the root, out of reach
  struct Case {
    const char* dos;
    const char* host;  // below the fixture's base
  };
  // Parts that exist take the host's spelling and the rest keep the caller's: \zlp\NewDir\New.Txt
  // becomes root/ZLP/NewDir/New.Txt. A path without a leading backslash starts at the root of C:.
  // Going up stops at the drive's root, so \zlp\..\..\..\etc\passwd ends at root/etc/passwd, and a
  // host-style /etc/passwd also lands below the root.
  const Case cases[] = {
      {"\\zlp\\wq530\\jobs\\fred\\fred.e2r", "root/ZLP/WQ530/JOBS/FRED/FRED.E2R"},
      {"a:\\zlp\\wq530\\jobs\\FRED\\FRED.E2R", "a/zlp/wq530/jobs/FRED/FRED.E2R"},
      {"zlp\\WQ530\\jobs", "root/ZLP/WQ530/JOBS"},
      {"C:\\Zlp", "root/ZLP"},
      {"c:zlp", "root/ZLP"},
      {"\\zlp\\NewDir\\New.Txt", "root/ZLP/NewDir/New.Txt"},
      {"\\zlp\\.\\wq530\\\\jobs\\", "root/ZLP/WQ530/JOBS"},
      {"\\zlp\\wq530\\..\\WQ530\\jobs\\FRED.", "root/ZLP/WQ530/JOBS/FRED"},
      {"\\zlp\\..\\..\\..\\etc\\passwd", "root/etc/passwd"},
      {"..\\..", "root"},
      {"..\\secret", "root/secret"},
      {"\\zlp\\..\\..\\..\\SECRET", "root/SECRET"},
      {"/etc/passwd", "root/etc/passwd"},
      {"\\", "root"},
      {"b:", "b"},
      {"B:\\", "b"},
      {"\\zlp\\Dup", "root/ZLP/Dup"},
      {"\\zlp\\dup\\x", "root/ZLP/DUP/x"},  // several match: first in sorted order
  };
  for (const Case& c : cases) {
    std::string host;
    EXPECT_EQ(ResolvePath(c.dos, host), ERR_NONE) << c.dos;
    EXPECT_EQ(host, Host(c.host)) << c.dos;
  }
}

TEST_F(DosPathTest, OtherDriveLettersAreInvalidWithoutCriticalError) {
  // The handler is there to show that it is not called: a letter outside A to C is a plain error,
  // not a drive fault.
  RecordCriticalErrors();
  for (const char* path : {"d:\\x", "Z:", "1:foo", "@:x", "::"}) {
    std::string host;
    EXPECT_EQ(ResolvePath(path, host), ERR_INVALID_DRIVE) << path;
    int16_t handle = 0;
    EXPECT_EQ(Open(path, OPEN_READ, handle), ERR_INVALID_DRIVE) << path;
  }
  EXPECT_TRUE(calls_.empty());
}

TEST_F(DosPathTest, UnmappedOrMissingFloppyIsNotReady) {
  // Two ways of not being ready: A: has no directory at all, B: names one that does not exist.
  SetDriveMap(DriveMap{Root().string(), "", Host("no_such_dir")});
  RecordCriticalErrors({CriticalAction::Fail, 42});
  std::string host;
  EXPECT_EQ(ResolvePath("a:\\x", host), ERR_FAIL_ON_CRITICAL);
  int16_t handle = 0;
  EXPECT_EQ(Create("b:\\new.dat", 0, handle), ERR_FAIL_ON_CRITICAL);
  ASSERT_EQ(calls_.size(), 2u);
  // The word carries the drive, and DEVICE_WRITE is added when the failed call was going to write:
  // resolving a path gives DRIVE_A alone, Create gives DEVICE_WRITE | DRIVE_B.
  EXPECT_EQ(calls_[0].word, DRIVE_A);
  EXPECT_EQ(calls_[0].code, CRIT_DRIVE_NOT_READY);
  EXPECT_EQ(calls_[0].device, "A:");
  EXPECT_EQ(calls_[1].word, DEVICE_WRITE | DRIVE_B);
  EXPECT_EQ(calls_[1].code, CRIT_DRIVE_NOT_READY);
  // This is the number from the handler's reply, 42, and not the CRIT_ code the handler was given.
  EXPECT_EQ(LastCriticalErrorCode(), 42);
  EXPECT_FALSE(fs::exists(Host("no_such_dir")));
}

TEST_F(DosPathTest, NotReadyWithoutHandlerFailsWith83) {
  SetDriveMap(DriveMap{Root().string(), "", ""});
  FileStatus status;
  EXPECT_EQ(GetFileStatus("a:\\x", status), ERR_FAIL_ON_CRITICAL);
  EXPECT_EQ(MakeDirectory("b:\\x"), ERR_FAIL_ON_CRITICAL);
}

TEST_F(DosPathTest, DriveMapComesFromTheEnvironmentOnFirstUse) {
  ScopedEnv root("ZLP_ROOT", Root().c_str());
  ScopedEnv a("ZLP_DRIVE_A", Host("a").c_str());
  ScopedEnv b("ZLP_DRIVE_B", nullptr);
  // SetUp has already set a map. The reset drops it, so the next use reads the three variables
  // above.
  ResetDos();
  EXPECT_EQ(CurrentDriveMap().root, Root().string());
  EXPECT_EQ(CurrentDriveMap().drive_a, Host("a"));
  EXPECT_EQ(CurrentDriveMap().drive_b, "");
  std::string host;
  EXPECT_EQ(ResolvePath("a:\\x", host), ERR_NONE);
  EXPECT_EQ(host, Host("a/x"));

  // Nested on the same name: destructors run in reverse order, so this one puts Root() back and
  // the outer one then restores the value from before the test.
  ScopedEnv no_root("ZLP_ROOT", nullptr);
  // Without ZLP_ROOT, drive C: is the working directory of the process.
  EXPECT_EQ(DriveMapFromEnvironment().root, fs::current_path().string());
}

// ---------------------------------------------------------------------------
// Files

using DosFileTest = DosTest;

TEST_F(DosFileTest, CreateWriteSeekReadRoundTrip) {
  int16_t handle = 0;
  ASSERT_EQ(Create("\\Data.Bin", 0, handle), ERR_NONE);
  EXPECT_EQ(handle, FIRST_FILE_HANDLE);
  size_t count = 0;
  ASSERT_EQ(Write(handle, "hello world", 11, count), ERR_NONE);
  EXPECT_EQ(count, 11u);
  int64_t length = 0;
  ASSERT_EQ(FileLength(handle, length), ERR_NONE);
  EXPECT_EQ(length, 11);
  EXPECT_EQ(Commit(handle), ERR_NONE);

  // The order of the seeks matters, because each read moves the position by 4. After "worl" at 6
  // the position is 10, so -9 from there gives 1; -5 from the end of 11 bytes gives 6.
  struct SeekCase {
    int64_t offset;
    int whence;
    int64_t position;
    const char* next4;
  };
  const SeekCase seeks[] = {
      {6, SEEK_FROM_START, 6, "worl"},
      {-9, SEEK_FROM_CURRENT, 1, "ello"},
      {-5, SEEK_FROM_END, 6, "worl"},
  };
  for (const SeekCase& s : seeks) {
    int64_t position = -1;
    ASSERT_EQ(Seek(handle, s.offset, s.whence, position), ERR_NONE);
    EXPECT_EQ(position, s.position);
    char buffer[4] = {};
    ASSERT_EQ(Read(handle, buffer, 4, count), ERR_NONE);
    EXPECT_EQ(std::string(buffer, count), s.next4);
  }
  int64_t position = 0;
  // 3 is none of the three origins, and the call refuses it.
  EXPECT_EQ(Seek(handle, 0, 3, position), ERR_INVALID_FUNCTION);
  EXPECT_EQ(Close(handle), ERR_NONE);

  // Opened in another spelling and without the backslash, the name still finds Data.Bin.
  ASSERT_EQ(Open("data.bin", OPEN_READ, handle), ERR_NONE);
  char buffer[32] = {};
  ASSERT_EQ(Read(handle, buffer, sizeof buffer, count), ERR_NONE);
  EXPECT_EQ(std::string(buffer, count), "hello world");  // short count at the end
  ASSERT_EQ(Read(handle, buffer, sizeof buffer, count), ERR_NONE);
  // Reading at the end is no error: the call succeeds with a count of 0, and that is how a caller
  // notices the end.
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(Close(handle), ERR_NONE);
  EXPECT_EQ(ReadHostFile("root/Data.Bin"), "hello world");
}

TEST_F(DosFileTest, WritingZeroBytesCutsTheFileAtThePosition) {
  MakeFile("root/CUT.TXT", "0123456789");
  int16_t handle = 0;
  ASSERT_EQ(Open("cut.txt", OPEN_READ_WRITE, handle), ERR_NONE);
  int64_t position = 0;
  ASSERT_EQ(Seek(handle, 4, SEEK_FROM_START, position), ERR_NONE);
  // Starts at 99 so that the 0 checked below must have been stored by Write.
  size_t written = 99;
  // A write of no bytes sets the file's length to the current position: after the seek to 4,
  // "0123456789" keeps "0123". No data is needed, so the pointer may be null.
  EXPECT_EQ(Write(handle, nullptr, 0, written), ERR_NONE);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(Close(handle), ERR_NONE);
  EXPECT_EQ(ReadHostFile("root/CUT.TXT"), "0123");
}

TEST_F(DosFileTest, CreateTruncatesExistingFileFoundWithoutCase) {
  MakeFile("root/JOB.E2R", "old contents");
  int16_t handle = 0;
  ASSERT_EQ(Create("job.e2r", 0, handle), ERR_NONE);
  EXPECT_EQ(Close(handle), ERR_NONE);
  EXPECT_EQ(ReadHostFile("root/JOB.E2R"), "");
  // The existing JOB.E2R is emptied under its own name; a second file in the caller's spelling
  // would break later lookups on a host that tells case apart.
  EXPECT_FALSE(fs::exists(Root() / "job.e2r"));
}

TEST_F(DosFileTest, OpenAndCreateErrors) {
  MakeFile("root/DIR/FILE.TXT", "x");
  struct Case {
    const char* path;
    int mode;  // -1: Create
    int error;
  };
  // A missing last part gives ERR_FILE_NOT_FOUND when opening, while a missing directory before
  // it, or a file used as one, gives ERR_PATH_NOT_FOUND. Directories are refused with
  // ERR_ACCESS_DENIED, the root included, and mode 3 is not an access mode.
  const Case cases[] = {
      {"\\dir", OPEN_READ, ERR_ACCESS_DENIED},
      {"\\dir", OPEN_READ_WRITE, ERR_ACCESS_DENIED},
      {"\\", OPEN_READ, ERR_ACCESS_DENIED},
      {"\\dir", -1, ERR_ACCESS_DENIED},
      {"\\dir\\missing.txt", OPEN_READ, ERR_FILE_NOT_FOUND},
      {"\\nodir\\missing.txt", OPEN_READ, ERR_PATH_NOT_FOUND},
      {"\\nodir\\new.txt", -1, ERR_PATH_NOT_FOUND},
      {"\\dir\\file.txt\\x", OPEN_READ, ERR_PATH_NOT_FOUND},
      {"\\dir\\file.txt", 3, ERR_INVALID_ACCESS},
  };
  for (const Case& c : cases) {
    int16_t handle = -1;
    int result = c.mode < 0 ? Create(c.path, 0, handle) : Open(c.path, c.mode, handle);
    EXPECT_EQ(result, c.error) << c.path << " mode " << c.mode;
    // A failed call leaves the caller's handle variable alone, so it still holds -1.
    EXPECT_EQ(handle, -1) << c.path;
  }
  // The refused directory did not use up a handle.
  int16_t handle = 0;
  ASSERT_EQ(Open("\\dir\\file.txt", OPEN_READ, handle), ERR_NONE);
  EXPECT_EQ(handle, FIRST_FILE_HANDLE);
}

TEST_F(DosFileTest, OnlyRegularFilesOpenAndNothingElseBlocksTheOpen) {
  // Reading a FIFO or a device would block or never end: they are files
  // that are not there. A directory stays what DOS says of it.
  ASSERT_EQ(::mkfifo((Root() / "fifo.dat").c_str(), 0666), 0);
  // A link with an ordinary DOS name leads to the device, so judging by the name is not enough:
  // the layer has to look at what the link reaches.
  fs::create_symlink("/dev/zero", Root() / "zero.dta");
  fs::create_directories(Root() / "dir");
  MakeFile("root/real.dat", "data");
  fs::create_symlink("real.dat", Root() / "link.dat");
  struct Case {
    const char* name;  // below root/, or a host path
    int mode;
    int error;
  };
  const Case cases[] = {
      {"fifo.dat", OPEN_READ, ERR_FILE_NOT_FOUND},
      {"fifo.dat", OPEN_WRITE, ERR_FILE_NOT_FOUND},
      {"fifo.dat", OPEN_READ_WRITE, ERR_FILE_NOT_FOUND},
      {"zero.dta", OPEN_READ, ERR_FILE_NOT_FOUND},
      {"zero.dta", OPEN_READ_WRITE, ERR_FILE_NOT_FOUND},
      {"/dev/zero", OPEN_READ, ERR_FILE_NOT_FOUND},
      {"dir", OPEN_READ, ERR_ACCESS_DENIED},
      {"dir", OPEN_WRITE, ERR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    // /dev/zero goes to OpenHost only, because Open would take it as a DOS path below the root of
    // C:. The other names are tried through both calls.
    bool host = c.name[0] == '/';
    int16_t handle = -1;
    if (!host) {
      // A DOS path gets its leading backslash here; OpenHost below is given the full host path of
      // the same file.
      EXPECT_EQ(Open(std::string("\\") + c.name, c.mode, handle), c.error) << c.name << " mode " << c.mode;
      EXPECT_EQ(handle, -1) << c.name;
    }
    std::string path = host ? std::string(c.name) : (Root() / c.name).string();
    EXPECT_EQ(OpenHost(path, c.mode, handle), c.error) << path << " mode " << c.mode;
    EXPECT_EQ(handle, -1) << path;
  }
  // A regular file behind a link opens, reads, and is the first handle: the
  // refused ones kept none.
  int16_t handle = -1;
  ASSERT_EQ(Open("LINK.DAT", OPEN_READ, handle), ERR_NONE);
  EXPECT_EQ(handle, FIRST_FILE_HANDLE);
  char buffer[8] = {};
  size_t got = 0;
  ASSERT_EQ(Read(handle, buffer, sizeof buffer, got), ERR_NONE);
  EXPECT_EQ(std::string(buffer, got), "data");
}

TEST_F(DosFileTest, HandleTableHoldsSixtyFourAndReusesClosedHandles) {
  MakeFile("root/F.TXT", "x");
  std::vector<int16_t> handles;
  // Handles are given out upward from FIRST_FILE_HANDLE without gaps, until MAX_OPEN_FILES are
  // open and the next Open fails.
  for (int i = 0; i < MAX_OPEN_FILES; ++i) {
    int16_t handle = 0;
    ASSERT_EQ(Open("f.txt", OPEN_READ, handle), ERR_NONE);
    EXPECT_EQ(handle, FIRST_FILE_HANDLE + i);
    handles.push_back(handle);
  }
  int16_t handle = 0;
  EXPECT_EQ(Open("f.txt", OPEN_READ, handle), ERR_TOO_MANY_OPEN_FILES);
  EXPECT_EQ(Close(handles[10]), ERR_NONE);
  ASSERT_EQ(Open("f.txt", OPEN_READ, handle), ERR_NONE);
  // The one free entry in the table is reused, so a handle number may stand for another file after
  // Close.
  EXPECT_EQ(handle, handles[10]);
  ResetDos();  // closes them all
  // The reset dropped the drive map along with the handles, so C: has to be mapped again before
  // the next Open.
  SetDriveMap(DriveMap{Root().string(), "", ""});
  ASSERT_EQ(Open("f.txt", OPEN_READ, handle), ERR_NONE);
  EXPECT_EQ(handle, FIRST_FILE_HANDLE);
}

TEST_F(DosFileTest, BadHandlesAndWrongDirection) {
  MakeFile("root/F.TXT", "abc");
  int16_t reader = 0;
  int16_t writer = 0;
  ASSERT_EQ(Open("f.txt", OPEN_READ, reader), ERR_NONE);
  ASSERT_EQ(Open("f.txt", OPEN_WRITE, writer), ERR_NONE);
  char buffer[4];
  size_t count = 0;
  // The direction is fixed when the file is opened: a handle opened for reading refuses writes and
  // the other way round, with ERR_ACCESS_DENIED and not ERR_INVALID_HANDLE.
  EXPECT_EQ(Write(reader, "x", 1, count), ERR_ACCESS_DENIED);
  EXPECT_EQ(Read(writer, buffer, 1, count), ERR_ACCESS_DENIED);
  EXPECT_EQ(Close(writer), ERR_NONE);

  int64_t value = 0;
  // Numbers that were not handed out here, `writer` just after its Close, a negative one and a
  // large one: the six calls refuse them alike.
  for (int16_t bad : {int16_t{0}, int16_t{1}, int16_t{4}, writer, int16_t{-1}, int16_t{300}}) {
    EXPECT_EQ(Read(bad, buffer, 1, count), ERR_INVALID_HANDLE) << bad;
    EXPECT_EQ(Write(bad, "x", 1, count), ERR_INVALID_HANDLE) << bad;
    EXPECT_EQ(Seek(bad, 0, SEEK_FROM_START, value), ERR_INVALID_HANDLE) << bad;
    EXPECT_EQ(FileLength(bad, value), ERR_INVALID_HANDLE) << bad;
    EXPECT_EQ(Commit(bad), ERR_INVALID_HANDLE) << bad;
    EXPECT_EQ(Close(bad), ERR_INVALID_HANDLE) << bad;
  }
}

TEST_F(DosFileTest, FullDiskGivesShortCountNotError) {
  int16_t handle = 0;
  ASSERT_EQ(Create("full.dat", 0, handle), ERR_NONE);
  SetFaultInjection(FailOnce(FaultPoint::Write, ENOSPC));
  size_t written = 99;
  // A full disk shows only in the count: 3 bytes asked for, 0 written, result ERR_NONE. A caller
  // that looks at the result alone would take the data as written.
  EXPECT_EQ(Write(handle, "abc", 3, written), ERR_NONE);
  EXPECT_EQ(written, 0u);
}

TEST_F(DosFileTest, FileStatus) {
  MakeFile("root/DIR/FILE.TXT", "12345");
  struct Case {
    const char* path;
    int result;
    bool exists;
    bool is_directory;
    int64_t size;
    uint8_t attributes;
  };
  const Case cases[] = {
      {"\\dir\\file.txt", ERR_NONE, true, false, 5, 0},
      {"\\DIR", ERR_NONE, true, true, 0, ATTR_DIRECTORY},
      {"b:", ERR_NONE, true, true, 0, ATTR_DIRECTORY},
      {"\\dir\\none.txt", ERR_FILE_NOT_FOUND, false, false, 0, 0},
      {"\\none\\none.txt", ERR_PATH_NOT_FOUND, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    FileStatus status;
    // Starts as the opposite of what is expected, so the check proves that the call sets the
    // field, on failure as well.
    status.exists = !c.exists;
    EXPECT_EQ(GetFileStatus(c.path, status), c.result) << c.path;
    EXPECT_EQ(status.exists, c.exists) << c.path;
    EXPECT_EQ(status.is_directory, c.is_directory) << c.path;
    EXPECT_EQ(status.size, c.size) << c.path;
    EXPECT_EQ(status.attributes, c.attributes) << c.path;
  }
}

// A file without a write bit is read-only whoever runs the program, root
// included: it says so, reads as before and is never written.
TEST_F(DosFileTest, ReadOnlyFileHasReadOnlyAttribute) {
  MakeFile("root/RO.TXT", "x");
  MakeFile("root/RW.TXT", "y");
  // With only read bits left, DOS shows the file as read-only.
  fs::permissions(Root() / "RO.TXT", fs::perms::owner_read | fs::perms::group_read);
  FileStatus status;
  ASSERT_EQ(GetFileStatus("ro.txt", status), ERR_NONE);
  EXPECT_EQ(status.attributes, ATTR_READ_ONLY);
  ASSERT_EQ(GetFileStatus("rw.txt", status), ERR_NONE);
  EXPECT_EQ(status.attributes, 0);
  FindData find;
  // Asking for attribute 0 still returns a read-only file; the request does not filter it out.
  ASSERT_EQ(FindFirst("ro.txt", 0, find), ERR_NONE);
  EXPECT_EQ(find.attributes, ATTR_READ_ONLY);
  ASSERT_EQ(FindFirst("rw.txt", 0, find), ERR_NONE);
  EXPECT_EQ(find.attributes, 0);

  struct Case {
    const char* what;
    // Each call stores its handle through the reference, so the loop can close whatever was
    // opened.
    std::function<int(int16_t&)> call;
    int result;
  };
  const Case cases[] = {
      {"open for reading", [](int16_t& h) { return Open("ro.txt", OPEN_READ, h); }, ERR_NONE},
      {"open for writing", [](int16_t& h) { return Open("ro.txt", OPEN_WRITE, h); }, ERR_ACCESS_DENIED},
      {"open for both", [](int16_t& h) { return Open("ro.txt", OPEN_READ_WRITE, h); }, ERR_ACCESS_DENIED},
      {"create over it", [](int16_t& h) { return Create("ro.txt", 0, h); }, ERR_ACCESS_DENIED},
      {"open a writable one", [](int16_t& h) { return Open("rw.txt", OPEN_READ_WRITE, h); }, ERR_NONE},
  };
  for (const Case& c : cases) {
    int16_t handle = -1;
    EXPECT_EQ(c.call(handle), c.result) << c.what;
    if (c.result == ERR_NONE) {
      EXPECT_EQ(Close(handle), ERR_NONE) << c.what;
    }
  }
  // Had Create cut the file before refusing, "x" would be gone.
  EXPECT_EQ(ReadHostFile("root/RO.TXT"), "x");
}

TEST_F(DosFileTest, DirectoryCalls) {
  MakeFile("root/FULL/F.TXT");
  MakeFile("root/EMPTY/.keep");
  // MakeFile makes parents only for a file, so one is made and removed again to leave EMPTY as an
  // empty directory.
  fs::remove(Root() / "EMPTY/.keep");
  MakeFile("root/FILE.TXT");
  struct Case {
    const char* what;
    std::function<int()> call;
    int result;
  };
  // The cases run in this order and build on each other: "rmdir full" needs FULL/F.TXT, so "delete
  // file", which removes it, is last. The root of a drive cannot be removed however it is spelled:
  // c:\zlp\.. resolves to it too.
  const Case cases[] = {
      {"mkdir new", [] { return MakeDirectory("\\NewDir"); }, ERR_NONE},
      {"mkdir existing", [] { return MakeDirectory("\\full"); }, ERR_ACCESS_DENIED},
      {"mkdir existing file", [] { return MakeDirectory("\\file.txt"); }, ERR_ACCESS_DENIED},
      {"mkdir no parent", [] { return MakeDirectory("\\none\\new"); }, ERR_PATH_NOT_FOUND},
      {"mkdir root", [] { return MakeDirectory("\\"); }, ERR_ACCESS_DENIED},
      {"rmdir empty", [] { return RemoveDirectory("\\empty"); }, ERR_NONE},
      {"rmdir full", [] { return RemoveDirectory("\\FULL"); }, ERR_ACCESS_DENIED},
      {"rmdir file", [] { return RemoveDirectory("\\file.txt"); }, ERR_PATH_NOT_FOUND},
      {"rmdir root", [] { return RemoveDirectory("\\"); }, ERR_CURRENT_DIRECTORY},
      {"rmdir c root", [] { return RemoveDirectory("c:\\zlp\\.."); }, ERR_CURRENT_DIRECTORY},
      {"rmdir a root", [] { return RemoveDirectory("a:"); }, ERR_CURRENT_DIRECTORY},
      {"delete dir", [] { return DeleteFile("\\full"); }, ERR_ACCESS_DENIED},
      {"delete missing", [] { return DeleteFile("\\full\\none.txt"); }, ERR_FILE_NOT_FOUND},
      {"delete no path", [] { return DeleteFile("\\none\\none.txt"); }, ERR_PATH_NOT_FOUND},
      {"delete file", [] { return DeleteFile("\\full\\f.txt"); }, ERR_NONE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.result) << c.what;
  EXPECT_TRUE(fs::is_directory(Root() / "NewDir"));
  EXPECT_FALSE(fs::exists(Root() / "EMPTY"));
  EXPECT_FALSE(fs::exists(Root() / "FULL/F.TXT"));
}

// Empty is what RemoveDirectory can remove: entries the directory search
// leaves out count as much as the files it shows.
TEST_F(DosFileTest, OnlyADirectoryWithNothingAtAllInItIsEmpty) {
  struct Case {
    const char* what;
    // Puts one thing into a fresh directory, using host calls because several of these entries
    // have no DOS name.
    std::function<void(const fs::path& dir)> fill;
    bool empty;
  };
  const Case cases[] = {
      {"nothing", [](const fs::path&) {}, true},
      {"a file", [](const fs::path& d) { std::ofstream(d / "F.E2R") << "x"; }, false},
      {"a FIFO", [](const fs::path& d) { ::mkfifo((d / "pipe").c_str(), 0666); }, false},
      {"a dangling link", [](const fs::path& d) { fs::create_symlink(d / "GONE", d / "LINK"); }, false},
      {"a long name", [](const fs::path& d) { std::ofstream(d / "longfilename.e2r") << "x"; }, false},
      {"a dot file", [](const fs::path& d) { std::ofstream(d / ".keep") << "x"; }, false},
      {"a directory", [](const fs::path& d) { fs::create_directory(d / "SUB"); }, false},
  };
  for (const Case& c : cases) {
    const fs::path dir = Root() / "JOB";
    fs::create_directories(dir);
    c.fill(dir);
    EXPECT_EQ(IsEmptyDirectory("\\job"), c.empty) << c.what;
    // Both calls must agree: if IsEmptyDirectory said yes where the removal fails, a caller
    // relying on it would be misled.
    EXPECT_EQ(RemoveDirectory("\\job") == ERR_NONE, c.empty) << c.what;
    // Clears the directory when the removal was refused, so the next case starts from an empty
    // JOB.
    fs::remove_all(dir);
  }
  fs::create_directories(Root() / "EMPTY");
  fs::create_directory_symlink(Root() / "EMPTY", Root() / "LINKDIR");
  MakeFile("root/FILE.TXT");
  // A link to an empty directory, a file, a missing name and an invalid drive all give false; the
  // call has no separate way to report an error.
  for (const char* path : {"\\linkdir", "\\file.txt", "\\none", "e:\\"}) EXPECT_FALSE(IsEmptyDirectory(path)) << path;
}

TEST_F(DosFileTest, RenameReplacesTargetForSafeSaves) {
  MakeFile("root/JOBS/FRED.E2R", "old");
  MakeFile("root/JOBS/FRED.TMP", "new");
  // An existing target is replaced, which lets a caller write FRED.TMP completely and then put it
  // in the place of the old job.
  EXPECT_EQ(RenameFile("\\jobs\\fred.tmp", "\\jobs\\fred.e2r"), ERR_NONE);
  EXPECT_EQ(ReadHostFile("root/JOBS/FRED.E2R"), "new");
  EXPECT_FALSE(fs::exists(Root() / "JOBS/FRED.TMP"));
  // The target keeps the spelling it has on the host, FRED.E2R, and not the one in the call.
  EXPECT_FALSE(fs::exists(Root() / "JOBS/fred.e2r"));
}

TEST_F(DosFileTest, RenameErrors) {
  MakeFile("root/JOBS/A.TXT", "a");
  MakeFile("root/JOBS/SUB/x");
  MakeFile("a/A.TXT", "a");
  struct Case {
    const char* from;
    const char* to;
    int result;
  };
  // Both paths are checked: a missing source or directory, a directory as the target, another
  // drive and an invalid letter each have their own code.
  const Case cases[] = {
      {"\\jobs\\none.txt", "\\jobs\\b.txt", ERR_FILE_NOT_FOUND},
      {"\\none\\a.txt", "\\jobs\\b.txt", ERR_PATH_NOT_FOUND},
      {"\\jobs\\a.txt", "\\none\\b.txt", ERR_PATH_NOT_FOUND},
      {"\\jobs\\a.txt", "\\jobs\\sub", ERR_ACCESS_DENIED},
      {"\\jobs\\a.txt", "a:\\b.txt", ERR_NOT_SAME_DEVICE},
      {"\\jobs\\a.txt", "q:\\b.txt", ERR_INVALID_DRIVE},
  };
  for (const Case& c : cases) EXPECT_EQ(RenameFile(c.from, c.to), c.result) << c.from << " " << c.to;
  // None of the refused renames may have moved or changed the source.
  EXPECT_EQ(ReadHostFile("root/JOBS/A.TXT"), "a");
  EXPECT_EQ(RenameFile("a:\\a.txt", "a:\\b.txt"), ERR_NONE);
  EXPECT_EQ(ReadHostFile("a/b.txt"), "a");
}

TEST_F(DosFileTest, OpenHostFindsNamesWithoutCase) {
  MakeFile("lib/SIGNAL.NDX", "index");
  int16_t handle = 0;
  // Host paths are searched without regard to case as well, in the directory and in the file name:
  // LIB/signal.ndx finds lib/SIGNAL.NDX.
  ASSERT_EQ(OpenHost(Host("LIB/signal.ndx"), OPEN_READ, handle), ERR_NONE);
  char buffer[8] = {};
  size_t got = 0;
  ASSERT_EQ(Read(handle, buffer, sizeof buffer, got), ERR_NONE);
  EXPECT_EQ(std::string(buffer, got), "index");
  EXPECT_EQ(OpenHost(Host("lib/none.ndx"), OPEN_READ, handle), ERR_FILE_NOT_FOUND);
  EXPECT_EQ(OpenHost(Host("lib"), OPEN_READ, handle), ERR_ACCESS_DENIED);
}

// ---------------------------------------------------------------------------
// Directory search

class DosFindTest : public DosTest {
 protected:
  void SetUp() override {
    // The base must run first, as it creates the tree and the drive map used below.
    DosTest::SetUp();
    MakeFile("root/ROOT.TXT");
    // A mix of names DOS can show and names it cannot: too long, with two dots, a blank, a leading
    // or trailing dot, or an extension of four letters. The second kind must not turn up in a
    // search.
    for (const char* name : {"FRED.E2R", "bob.e2r", "NOEXT", "LONGFILENAME.E2R", "two.dots.e2r",
                             "has space", ".hidden", "EXT.E2RX", "TRAIL."}) {
      MakeFile(std::string("root/JOBS/") + name, "12345");
    }
    fs::create_directories(Root() / "JOBS/SUB");
    fs::create_directories(Root() / "JOBS/LONGDIRNAME");
    // LINKDIR leads to a directory, LINKFILE to a file and BROKEN to nothing. Of the three, the
    // searches below list only LINKFILE.
    fs::create_directory_symlink(Root() / "JOBS/SUB", Root() / "JOBS/LINKDIR");
    fs::create_symlink(Root() / "JOBS/FRED.E2R", Root() / "JOBS/LINKFILE");
    fs::create_symlink(Root() / "JOBS/NOWHERE", Root() / "JOBS/BROKEN");
  }

  // Every name a search returns, in order; the result of the last call.
  static std::vector<std::string> Names(const char* pattern, uint8_t attributes, int& last) {
    std::vector<std::string> names;
    FindData find;
    // FindFirst starts the search and FindNext carries it on in the same FindData. `last` keeps
    // the code that ended the loop, so a caller can tell a normal end from an error.
    for (last = FindFirst(pattern, attributes, find); last == ERR_NONE; last = FindNext(find)) {
      names.push_back(find.name);
    }
    return names;
  }
};

TEST_F(DosFindTest, ListsMatchingEntriesInOrder) {
  using Names_ = std::vector<std::string>;
  struct Case {
    const char* pattern;
    uint8_t attributes;
    Names_ names;
  };
  // ATTR_DIRECTORY adds directories to the files instead of selecting them alone. The order
  // ignores case, so bob.e2r comes before FRED.E2R. The entries . and .. appear in a subdirectory
  // but not in a drive's root, and a pattern without a dot, such as *, matches only names without
  // an extension. LONGDIRNAME is missing because its 11 letters do not fit in 8.
  const Case cases[] = {
      {"\\jobs\\*.*", 0, {"bob.e2r", "FRED.E2R", "LINKFILE", "NOEXT"}},
      {"\\jobs\\*.*", ATTR_DIRECTORY, {".", "..", "bob.e2r", "FRED.E2R", "LINKFILE", "NOEXT", "SUB"}},
      {"\\jobs\\*", ATTR_DIRECTORY, {".", "..", "LINKFILE", "NOEXT", "SUB"}},
      {"\\jobs\\*.", 0, {"LINKFILE", "NOEXT"}},
      {"\\JOBS\\*.E2R", ATTR_DIRECTORY, {"bob.e2r", "FRED.E2R"}},
      {"\\jobs\\*.e2?", 0, {"bob.e2r", "FRED.E2R"}},
      {"\\jobs\\f?ed.*", 0, {"FRED.E2R"}},
      {"\\jobs\\FR??????.E2R", 0, {"FRED.E2R"}},
      {"\\jobs\\fred.e2r", 0, {"FRED.E2R"}},
      {"\\jobs\\sub", 0, {}},
      {"\\jobs\\sub", ATTR_DIRECTORY, {"SUB"}},
      {"\\jobs\\linkdir", ATTR_DIRECTORY, {}},
      {"\\jobs\\longfilename.e2r", 0, {}},
      {"\\jobs\\sub\\*.*", ATTR_DIRECTORY, {".", ".."}},
      {"\\jobs\\sub\\*.*", 0, {}},
      {"*.*", ATTR_DIRECTORY, {"JOBS", "ROOT.TXT"}},
      {"c:\\*", ATTR_DIRECTORY, {"JOBS"}},
      {"\\*.*", 0, {"ROOT.TXT"}},
      {"\\jobs\\", ATTR_DIRECTORY, {}},
  };
  for (const Case& c : cases) {
    int last = -1;
    EXPECT_EQ(Names(c.pattern, c.attributes, last), c.names) << c.pattern;
    // An empty result is not a special case: it ends with the same code as a search that found
    // something.
    EXPECT_EQ(last, ERR_NO_MORE_FILES) << c.pattern;
  }
}

TEST_F(DosFindTest, ReportsAttributesAndSizes) {
  FindData find;
  ASSERT_EQ(FindFirst("\\jobs\\fred.e2r", 0, find), ERR_NONE);
  EXPECT_EQ(find.attributes, 0);
  EXPECT_EQ(find.size, 5);
  ASSERT_EQ(FindFirst("\\jobs\\linkfile", 0, find), ERR_NONE);
  EXPECT_EQ(find.attributes, 0);
  // The size is that of FRED.E2R, the file behind the link, not that of the link itself.
  EXPECT_EQ(find.size, 5);
  ASSERT_EQ(FindFirst("\\jobs\\s*.*", ATTR_DIRECTORY, find), ERR_NONE);
  EXPECT_EQ(find.name, "SUB");
  EXPECT_EQ(find.attributes, ATTR_DIRECTORY);
  EXPECT_EQ(find.size, 0);
  EXPECT_EQ(FindNext(find), ERR_NO_MORE_FILES);
  // Asking again after the end gives the same answer, so one call too many does no harm.
  EXPECT_EQ(FindNext(find), ERR_NO_MORE_FILES);
}

TEST_F(DosFindTest, Errors) {
  struct Case {
    const char* pattern;
    int result;
  };
  // A missing directory, or a file in its place, is a path error; an existing directory without a
  // match gives ERR_NO_MORE_FILES already from FindFirst.
  const Case cases[] = {
      {"\\nodir\\*.*", ERR_PATH_NOT_FOUND},
      {"\\jobs\\fred.e2r\\*.*", ERR_PATH_NOT_FOUND},
      {"\\jobs\\*.xyz", ERR_NO_MORE_FILES},
      {"e:\\*.*", ERR_INVALID_DRIVE},
  };
  for (const Case& c : cases) {
    FindData find;
    EXPECT_EQ(FindFirst(c.pattern, ATTR_DIRECTORY, find), c.result) << c.pattern;
  }
  // A FindData that no FindFirst has filled counts as a finished search.
  FindData never_started;
  EXPECT_EQ(FindNext(never_started), ERR_NO_MORE_FILES);
}

TEST_F(DosFindTest, EntryDeletedDuringSearchIsSkipped) {
  FindData find;
  ASSERT_EQ(FindFirst("\\jobs\\*.e2r", 0, find), ERR_NONE);
  EXPECT_EQ(find.name, "bob.e2r");
  // FRED.E2R would have been the next match. With it gone, FindNext must not return a name that is
  // no longer there.
  ASSERT_EQ(DeleteFile("\\jobs\\fred.e2r"), ERR_NONE);
  EXPECT_EQ(FindNext(find), ERR_NO_MORE_FILES);
}

TEST(DosPatternTest, MatchesTheDos83Way) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // Name and extension are compared apart, up to 8 and 3 characters. A * fills the rest of its
  // part, so the B in A*B.TXT no longer counts and ACCC.TXT matches. A longer pattern is cut:
  // ABCDEFGHIJ.TXT works as ABCDEFGH.TXT. A name that does not fit 8.3, such as LONGFILENAME.E2R,
  // fails even against *.*.
  const Case cases[] = {
      {"*.*", "NOEXT", true},
      {"*.*", "A.B", true},
      {"*", "NOEXT", true},
      {"*", "A.B", false},
      {"*.", "NOEXT", true},
      {"*.", "A.B", false},
      {"*.E2R", "fred.e2r", true},
      {"*.E2R", "fred.e2", false},
      {"?????", "ABC", true},  // '?' also matches the end
      {"AB", "ABC", false},
      {"A*B.TXT", "ACCC.TXT", true},  // '*' fills the rest of its part
      {"ABCDEFGHIJ.TXT", "ABCDEFGH.TXT", true},
      {"*.*", "LONGFILENAME.E2R", false},
      {"*.*", ".", true},
      {"*.E2R", "..", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  }
}

TEST(DosPatternTest, HostNamesThatCanBeDosNames) {
  // Names at the limits pass: 12345678.123 has exactly 8 and 3 characters, and small letters are
  // accepted.
  for (const char* name : {"A", "FRED.E2R", "fred.e2r", "12345678.123", "A-B_C", "X.Y"}) {
    EXPECT_TRUE(IsDosName(name)) << name;
  }
  // Over the limits by one: 123456789 has 9 characters, A.1234 an extension of 4. The entries .
  // and .. are refused here although a pattern such as *.* can match the first.
  for (const char* name : {"", "123456789", "A.1234", "A.B.C", ".hidden", "TRAIL.", "has space",
                           "a+b", "caf\xc3\xa9", ".", ".."}) {
    EXPECT_FALSE(IsDosName(name)) << name;
  }
}

// ---------------------------------------------------------------------------
// Critical errors

using DosCriticalTest = DosTest;

TEST_F(DosCriticalTest, HostFaultsRaiseTheHandler) {
  MakeFile("root/F.TXT", "abc");
  MakeFile("a/F.TXT", "abc");
  // Builds a call that opens the file and hands it to `then`. A fault at Open comes back as the
  // result straight away; one at Read, Write or Commit lets the open pass and strikes in `then`.
  // The handle is left open, and the ResetDos of the next case or of TearDown closes it.
  auto open_and = [](const char* path, int mode, std::function<int(int16_t)> then) {
    return [=] {
      int16_t handle = 0;
      int result = Open(path, mode, handle);
      return result != ERR_NONE ? result : then(handle);
    };
  };
  auto read = [](int16_t h) {
    char b[3];
    size_t n = 0;
    return Read(h, b, 3, n);
  };
  auto write = [](int16_t h) {
    size_t n = 0;
    return Write(h, "x", 1, n);
  };
  auto create = [](const char* path) {
    return [=] {
      int16_t handle = 0;
      return Create(path, 0, handle);
    };
  };
  struct Case {
    const char* what;
    FaultPoint point;
    int err;
    std::function<int()> call;
    // Without a value the errno must turn into a plain DOS error and the handler must stay silent.
    std::optional<uint16_t> word;  // none: no critical error
    uint16_t code;
    int result;
  };
  const uint16_t c_write = DEVICE_WRITE | DRIVE_C;
  const uint16_t a_write = DEVICE_WRITE | DRIVE_A;
  // The table fixes how errno values translate. EROFS is write protection on a hard disk or a
  // floppy. EACCES or EPERM counts as write protection only when writing to a floppy; on C:, or
  // when reading, it is a plain ERR_ACCESS_DENIED. EIO is a data error when reading and a general
  // failure when writing. An errno without a rule of its own gives ERR_GENERAL_FAILURE and no
  // critical error.
  const Case cases[] = {
      {"erofs create", FaultPoint::Create, EROFS, create("new.txt"), c_write, CRIT_WRITE_PROTECTED, 83},
      {"erofs open write", FaultPoint::Open, EROFS, open_and("f.txt", OPEN_WRITE, write), c_write,
       CRIT_WRITE_PROTECTED, 83},
      {"erofs mkdir", FaultPoint::MakeDirectory, EROFS, [] { return MakeDirectory("d"); }, c_write,
       CRIT_WRITE_PROTECTED, 83},
      {"erofs rmdir a", FaultPoint::RemoveDirectory, EROFS, [] { return RemoveDirectory("a:\\d"); },
       a_write, CRIT_WRITE_PROTECTED, 83},
      {"erofs delete", FaultPoint::Delete, EROFS, [] { return DeleteFile("f.txt"); }, c_write,
       CRIT_WRITE_PROTECTED, 83},
      {"erofs rename", FaultPoint::Rename, EROFS, [] { return RenameFile("f.txt", "g.txt"); }, c_write,
       CRIT_WRITE_PROTECTED, 83},
      {"erofs write", FaultPoint::Write, EROFS, open_and("f.txt", OPEN_WRITE, write), c_write,
       CRIT_WRITE_PROTECTED, 83},
      {"eacces write a", FaultPoint::Create, EACCES, create("a:\\new.txt"), a_write,
       CRIT_WRITE_PROTECTED, 83},
      {"eperm delete b", FaultPoint::Delete, EPERM, [] { return DeleteFile("b:\\x"); },
       DEVICE_WRITE | DRIVE_B, CRIT_WRITE_PROTECTED, 83},
      {"eacces write c", FaultPoint::Create, EACCES, create("new.txt"), std::nullopt, 0,
       ERR_ACCESS_DENIED},
      {"eacces read a", FaultPoint::Open, EACCES, open_and("a:\\f.txt", OPEN_READ, read), std::nullopt,
       0, ERR_ACCESS_DENIED},
      {"eio read c", FaultPoint::Read, EIO, open_and("f.txt", OPEN_READ, read), uint16_t{DRIVE_C},
       CRIT_DATA_ERROR, 83},
      {"eio read a", FaultPoint::Read, EIO, open_and("a:\\f.txt", OPEN_READ, read), uint16_t{DRIVE_A},
       CRIT_DATA_ERROR, 83},
      {"eio write", FaultPoint::Write, EIO, open_and("f.txt", OPEN_READ_WRITE, write), c_write,
       CRIT_GENERAL_FAILURE, 83},
      {"eio commit", FaultPoint::Commit, EIO, open_and("f.txt", OPEN_READ_WRITE, Commit), c_write,
       CRIT_GENERAL_FAILURE, 83},
      {"eio list", FaultPoint::ListDirectory, EIO,
       [] {
         FindData find;
         return FindFirst("a:*.*", 0, find);
       },
       uint16_t{DRIVE_A}, CRIT_DATA_ERROR, 83},
      {"other errno", FaultPoint::Read, EOVERFLOW, open_and("f.txt", OPEN_READ, read), std::nullopt,
       0, ERR_GENERAL_FAILURE},
  };
  for (const Case& c : cases) {
    // Each case starts from a clean layer. Map, handler and fault have to be set after the reset,
    // which drops the first two.
    ResetDos();
    SetDriveMap(DriveMap{Root().string(), Host("a"), Host("b")});
    calls_.clear();
    RecordCriticalErrors();
    SetFaultInjection(FailOnce(c.point, c.err));
    // Some cases name things that do not exist, such as b:\x and a:\d; what they report is the
    // injected fault, not a missing file.
    EXPECT_EQ(c.call(), c.result) << c.what;
    if (!c.word) {
      EXPECT_TRUE(calls_.empty()) << c.what;
      continue;
    }
    // One fault must reach the handler once, however many steps the call takes inside.
    ASSERT_EQ(calls_.size(), 1u) << c.what;
    EXPECT_EQ(calls_[0].word, *c.word) << c.what;
    EXPECT_EQ(calls_[0].code, c.code) << c.what;
    // The low byte of the word is the drive counted from A, so 0 gives "A:" and 2 gives "C:".
    EXPECT_EQ(calls_[0].device, std::string(1, static_cast<char>('A' + (*c.word & 0xFF))) + ":")
        << c.what;
  }
}

// Thrown in place of ending the process, and carries the exit status to the test.
struct AbortCalled {
  int status;
};
// Throwing keeps the noreturn promise, as control does not come back to the caller.
[[noreturn]] void ThrowingExit(int status) { throw AbortCalled{status}; }

TEST_F(DosCriticalTest, AbortEndsTheProgramWithStatus3) {
  SetDriveMap(DriveMap{Root().string(), "", ""});
  RecordCriticalErrors({CriticalAction::Abort, 5});
  // Has to be in place before the failing Open, or the Abort reply would take the layer's own way
  // out of the program.
  SetCriticalAbortExit(&ThrowingExit);
  int16_t handle = 0;
  try {
    Open("a:\\x", OPEN_READ, handle);
    // Reached only if Open came back, which an Abort reply must prevent.
    FAIL() << "abort did not exit";
  } catch (const AbortCalled& abort) {
    EXPECT_EQ(abort.status, 3);
  }
  // The reply's number is stored before the exit function runs, so it is there even though that
  // function did not return.
  EXPECT_EQ(LastCriticalErrorCode(), 5);
  // The handler is callable again after the unwinding.
  InstallCriticalErrorHandler([](uint16_t, uint16_t, const std::string&) {
    return CriticalReply{CriticalAction::Fail, 6};
  });
  // The exception left through the middle of the layer's error path. Had the mark that a handler
  // is running stayed set, this second fault would fail without a call, and the number would not
  // become 6.
  EXPECT_EQ(Open("a:\\x", OPEN_READ, handle), ERR_FAIL_ON_CRITICAL);
  EXPECT_EQ(LastCriticalErrorCode(), 6);
}

TEST_F(DosCriticalTest, HandlerIsNeverReentered) {
  SetDriveMap(DriveMap{Root().string(), "", ""});
  int calls = 0;
  int inner = -1;
  InstallCriticalErrorHandler([&](uint16_t, uint16_t, const std::string&) {
    ++calls;
    FileStatus status;
    // While the handler runs, a further fault fails at once without calling it. Otherwise B:,
    // which is not ready either, would make the handler call itself without end.
    inner = GetFileStatus("b:\\x", status);  // another fault from inside
    return CriticalReply{CriticalAction::Fail, 1};
  });
  FileStatus status;
  EXPECT_EQ(GetFileStatus("a:\\x", status), ERR_FAIL_ON_CRITICAL);
  // Two faults, one call: the inner one was answered by the layer alone.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(inner, ERR_FAIL_ON_CRITICAL);
  // The handler is kept out only while it runs and is still installed afterwards.
  EXPECT_TRUE(static_cast<bool>(InstalledCriticalErrorHandler()));
}

TEST_F(DosCriticalTest, CharacterDeviceErrorsGoToTheSameHandler) {
  RecordCriticalErrors({CriticalAction::Fail, 9});
  // For a character device the caller supplies the name, and it reaches the handler unchanged
  // instead of being made from a drive number.
  EXPECT_EQ(RaiseCriticalError(DEVICE_CHARACTER | DEVICE_WRITE, CRIT_OUT_OF_PAPER, "LPT1"),
            ERR_FAIL_ON_CRITICAL);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].word, DEVICE_CHARACTER | DEVICE_WRITE);
  EXPECT_EQ(calls_[0].device, "LPT1");
  ResetDos();
  EXPECT_FALSE(static_cast<bool>(InstalledCriticalErrorHandler()));
  // The reset clears the last reply's number too, not just the handler.
  EXPECT_EQ(LastCriticalErrorCode(), 0);
}

// ---------------------------------------------------------------------------
// Country information and the host PATH

TEST(DosCountryTest, InjectedInfoIsUsedUntilReset) {
  SetCountryInfo(CountryInfo{"DM", '.', ','});
  EXPECT_EQ(GetCountryInfo().currency, "DM");
  EXPECT_EQ(GetCountryInfo().thousands, '.');
  EXPECT_EQ(GetCountryInfo().decimal, ',');
  for (const char* plain : {"C", "POSIX"}) {
    // LC_ALL outranks the other locale variables, so the result does not depend on the settings of
    // the machine running the test.
    ScopedEnv all("LC_ALL", plain);
    // Comes after the variable is set: it drops the injected values, or those of the round before,
    // so that the locale is looked at again.
    ResetCountryInfo();
    EXPECT_EQ(GetCountryInfo().currency, "$") << plain;
    EXPECT_EQ(GetCountryInfo().thousands, ',') << plain;
    EXPECT_EQ(GetCountryInfo().decimal, '.') << plain;
  }
  // LC_ALL has its old value again by now, and this keeps what was set up for the loop from
  // reaching later tests.
  ResetCountryInfo();
}

TEST(DosHostPathTest, SplitsPathWithEmptyElementsAsWorkingDirectory) {
  struct Case {
    const char* path;
    std::vector<std::string> elements;
  };
  // An empty element stands for the working directory wherever it occurs. A lone colon separates
  // two empty ones and gives two dots; a PATH set to an empty text still has one element.
  const Case cases[] = {
      {"/bin:/usr/bin", {"/bin", "/usr/bin"}},
      {"/bin::/usr/bin:", {"/bin", ".", "/usr/bin", "."}},
      {":", {".", "."}},
      {"", {"."}},
  };
  for (const Case& c : cases) {
    ScopedEnv path("PATH", c.path);
    EXPECT_EQ(HostPathElements(), c.elements) << c.path;
  }
  // An unset PATH is different from an empty one: it gives no elements, not even the working
  // directory.
  ScopedEnv unset("PATH", nullptr);
  EXPECT_TRUE(HostPathElements().empty());
}

}  // namespace
