// Files saved as one: after a failure at any step, or the program killed at
// any moment, the set is wholly old or wholly new once it is settled, and
// nothing of the save is left beside it.
#include "platform/file_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "program_runner.h"
#include "save_faults.h"

namespace {

namespace dos = platform::dos;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const std::vector<std::string> NAMES = {"JOB.HWR", "JOB.NUM", "JOB.SA"};
const std::vector<Bytes> OLD = {Bytes(600, 0x11), Bytes(15, 0x22), Bytes(40, 0x33)};
const std::vector<Bytes> NEW = {Bytes(508, 0xA1), Bytes(15, 0xA2), Bytes(30, 0xA3)};
constexpr const char* JOURNAL = "JOB.$$J";

class FileSet : public ::testing::Test {
 protected:
  FileSet() { dos::SetDriveMap({dir.Path(), "", ""}); }
  ~FileSet() override { dos::ResetDos(); }

  std::vector<std::string> paths() const { return NAMES; }
  bool save() const {
    std::vector<platform::FileWrite> files;
    for (size_t i = 0; i < NAMES.size(); ++i) files.push_back({NAMES[i], NEW[i]});
    return platform::save_file_set(files, JOURNAL);
  }
  bool settle() const { return platform::settle_file_set(paths(), JOURNAL); }

  void put_old() const {
    for (size_t i = 0; i < NAMES.size(); ++i) dir.Write(NAMES[i], OLD[i]);
  }
  // Each file's bytes; nullopt for a file that is not there.
  std::vector<std::optional<Bytes>> contents() const {
    std::vector<std::optional<Bytes>> out;
    for (const std::string& name : NAMES) {
      if (!fs::is_regular_file(dir.File(name))) {
        out.emplace_back();
        continue;
      }
      std::ifstream in(dir.File(name), std::ios::binary);
      out.emplace_back(Bytes(std::istreambuf_iterator<char>(in), {}));
    }
    return out;
  }
  static std::vector<std::optional<Bytes>> all(const std::vector<Bytes>& set) {
    return {set.begin(), set.end()};
  }
  static std::vector<std::optional<Bytes>> none() { return std::vector<std::optional<Bytes>>(NAMES.size()); }
  // Every name in the directory, sorted.
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string dump() const {
    std::string out;
    for (const std::string& n : listing()) out += n + " ";
    return out;
  }
  // What of the operations a power cut could undo: files made, their data
  // synced, renames (by the new name), deletions and directory syncs (by the
  // directory below the drive's, "." for the drive's own).
  std::vector<std::string> durable_steps(const std::vector<dos::FileOperation>& operations) const {
    std::vector<std::string> steps;
    for (const dos::FileOperation& op : operations) {
      const std::string name = fs::path(op.host_path).filename().string();
      switch (op.point) {
        case dos::FaultPoint::Create: steps.push_back("create " + name); break;
        case dos::FaultPoint::Commit: steps.push_back("sync " + name); break;
        case dos::FaultPoint::Rename: steps.push_back("rename to " + name); break;
        case dos::FaultPoint::Delete: steps.push_back("delete " + name); break;
        case dos::FaultPoint::CommitDirectory:
          steps.push_back("sync directory " + fs::relative(op.host_path, dir.Path()).string());
          break;
        default: break;
      }
    }
    return steps;
  }

  harness::TempDir dir;
};

TEST(TwinPath, MarksTheExtension) {
  EXPECT_EQ(platform::twin_path("a:\\zlp\\JOB.HWR", '$'), "a:\\zlp\\JOB.$HW");
  EXPECT_EQ(platform::twin_path("JOB.SA", '~'), "JOB.~SA");
  EXPECT_EQ(platform::twin_path("hware20.dta", '$'), "hware20.$dt");
  EXPECT_EQ(platform::twin_path("x.y\\JOB", '$'), "x.y\\JOB.$");
}

TEST_F(FileSet, ASaveOverAnOldSetLeavesTheNewSetAndNothingElse) {
  put_old();
  ASSERT_TRUE(save());
  EXPECT_EQ(contents(), all(NEW));
  EXPECT_EQ(listing(), (std::vector<std::string>{"JOB.HWR", "JOB.NUM", "JOB.SA"}));
  EXPECT_FALSE(settle());
}

TEST_F(FileSet, ASaveOfANewSetMakesEveryFile) {
  ASSERT_TRUE(save());
  EXPECT_EQ(contents(), all(NEW));
  EXPECT_EQ(listing().size(), NAMES.size()) << dump();
}

TEST_F(FileSet, AFileMissingFromTheOldSetIsMadeAndTheOthersReplaced) {
  put_old();
  dir.Remove("JOB.NUM");
  ASSERT_TRUE(save());
  EXPECT_EQ(contents(), all(NEW));
  EXPECT_EQ(listing().size(), NAMES.size()) << dump();
}

TEST_F(FileSet, ADirectoryInAFilesPlaceFailsTheSaveAndChangesNothing) {
  put_old();
  dir.Remove("JOB.SA");
  fs::create_directory(dir.File("JOB.SA"));
  EXPECT_FALSE(save());
  const auto now = contents();
  EXPECT_EQ(now[0], OLD[0]);
  EXPECT_EQ(now[1], OLD[1]);
  EXPECT_TRUE(fs::is_directory(dir.File("JOB.SA")));
  EXPECT_EQ(listing().size(), NAMES.size()) << dump();
}

// Every step of the save failing in turn.
using harness::SaveFault;
class FailedSteps : public FileSet, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(FailedSteps, LeaveTheOldSetWholeAndNothingBeside) {
  const SaveFault& c = GetParam();
  for (const bool old_set : {true, false}) {
    SCOPED_TRACE(old_set ? "over an old set" : "a new set");
    if (!old_set && !harness::NewSetReaches(c)) continue;
    for (const std::string& n : listing()) fs::remove_all(dir.File(n));
    if (old_set) put_old();
    harness::InjectSaveFault(c);
    EXPECT_FALSE(save());
    dos::SetFaultInjection(nullptr);
    EXPECT_EQ(contents(), old_set ? all(OLD) : none()) << dump();
    EXPECT_EQ(listing().size(), old_set ? NAMES.size() : 0u) << dump();
    EXPECT_FALSE(settle());
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedSteps, ::testing::ValuesIn(harness::THREE_FILE_SET_STEPS),
                         [](const auto& p) { return std::string(p.param.name); });

// A rename or a deletion outlives a power cut only once its directory is
// synced: the journal and the new files are on the disk before the first
// rename, the renames before the journal goes, and the journal's deletion
// (the save's commit) before the save ends.
TEST_F(FileSet, TheDirectoryIsSyncedBeforeTheRenamesAfterThemAndAfterTheJournalGoes) {
  const std::vector<std::string> written = {"create JOB.$HW", "sync JOB.$HW", "create JOB.$NU", "sync JOB.$NU",
                                            "create JOB.$SA", "sync JOB.$SA", "create JOB.$$J", "sync JOB.$$J",
                                            "sync directory ."};
  const std::vector<std::string> committed = {"sync directory .", "delete JOB.$$J", "sync directory ."};
  struct Case {
    const char* name;
    bool old_set;
    std::vector<std::string> renames;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"over an old set",
       true,
       {"rename to JOB.~HW", "rename to JOB.HWR", "rename to JOB.~NU", "rename to JOB.NUM", "rename to JOB.~SA",
        "rename to JOB.SA"},
       {"delete JOB.~HW", "delete JOB.~NU", "delete JOB.~SA"}},
      {"a new set", false, {"rename to JOB.HWR", "rename to JOB.NUM", "rename to JOB.SA"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& n : listing()) fs::remove_all(dir.File(n));
    if (c.old_set) put_old();
    const auto operations = harness::RecordFileOperations();
    ASSERT_TRUE(save());
    dos::SetOperationObserver(nullptr);
    std::vector<std::string> expected = written;
    for (const auto* part : {&c.renames, &committed, &c.after})
      expected.insert(expected.end(), part->begin(), part->end());
    EXPECT_EQ(durable_steps(*operations), expected);
  }
}

// Once the journal is gone the save is made: a sync that fails after it
// reports no failure, and the set is the new one.
TEST_F(FileSet, ADirectorySyncFailingAfterTheJournalWentIsNoFailedSave) {
  put_old();
  harness::InjectSaveFault({"the third directory sync", dos::FaultPoint::CommitDirectory, EIO, 3});
  EXPECT_TRUE(save());
  dos::SetFaultInjection(nullptr);
  EXPECT_EQ(contents(), all(NEW)) << dump();
  EXPECT_EQ(listing().size(), NAMES.size()) << dump();
  EXPECT_FALSE(settle());
}

// An undo is on the disk before its journal goes; an undo that cannot be
// synced keeps its journal, and the next settle finishes it.
TEST_F(FileSet, ASettleSyncsTheDirectoryBeforeTheJournalGoes) {
  // Killed after the first file's renames: its backup and the new file in
  // place, the other two new files beside their old ones.
  put_old();
  dir.Write("JOB.~HW", OLD[0]);
  dir.Write("JOB.HWR", NEW[0]);
  dir.Write("JOB.$NU", NEW[1]);
  dir.Write("JOB.$SA", NEW[2]);
  dir.Write(JOURNAL, std::string("111"));
  const auto operations = harness::RecordFileOperations();
  harness::InjectSaveFault({"the directory sync", dos::FaultPoint::CommitDirectory, EIO, 1});
  EXPECT_TRUE(settle());
  dos::SetFaultInjection(nullptr);
  EXPECT_EQ(durable_steps(*operations),
            (std::vector<std::string>{"rename to JOB.HWR", "delete JOB.$NU", "delete JOB.$SA", "sync directory ."}));
  EXPECT_TRUE(fs::exists(dir.File(JOURNAL))) << dump();
  EXPECT_TRUE(settle());
  dos::SetOperationObserver(nullptr);
  EXPECT_EQ(durable_steps(*operations).back(), "delete JOB.$$J");
  EXPECT_EQ(contents(), all(OLD)) << dump();
  EXPECT_EQ(listing().size(), NAMES.size()) << dump();
}

TEST_F(FileSet, AnUndoThatFailsTooLeavesTheJournalForTheNextSettle) {
  put_old();
  // The fourth rename fails, and so does every rename after it.
  auto calls = std::make_shared<int>(0);
  dos::SetFaultInjection([calls](dos::FaultPoint p) { return p == dos::FaultPoint::Rename && ++*calls >= 4 ? EIO : 0; });
  EXPECT_FALSE(save());
  dos::SetFaultInjection(nullptr);
  EXPECT_TRUE(fs::exists(dir.File(JOURNAL))) << dump();
  EXPECT_TRUE(settle());
  EXPECT_EQ(contents(), all(OLD)) << dump();
  EXPECT_EQ(listing().size(), NAMES.size()) << dump();
}

// Killed before each file operation in turn, until the save ends first:
// the set settles to all old or all new, never a mixture.
TEST_F(FileSet, AKillAtAnyMomentSettlesToOneWholeSet) {
  for (const bool old_set : {true, false}) {
    int operation = 1;
    bool saw_old = false, saw_new = false;
    for (;; ++operation) {
      SCOPED_TRACE((old_set ? "over an old set, killed before operation " : "a new set, killed before operation ") +
                   std::to_string(operation));
      for (const std::string& n : listing()) fs::remove_all(dir.File(n));
      if (old_set) put_old();
      if (!harness::RunKilledBefore(operation, [this] { save(); })) {
        EXPECT_EQ(contents(), all(NEW)) << dump();
        break;
      }
      settle();
      const auto now = contents();
      const bool is_old = now == (old_set ? all(OLD) : none());
      const bool is_new = now == all(NEW);
      EXPECT_TRUE(is_old || is_new) << dump();
      saw_old = saw_old || is_old;
      saw_new = saw_new || is_new;
      EXPECT_EQ(listing().size(), is_new || old_set ? NAMES.size() : 0u) << dump();
      // Settling again finds nothing more to do.
      EXPECT_FALSE(settle());
      ASSERT_LT(operation, 200);
    }
    EXPECT_TRUE(saw_old);
    // The directory sync (and, over an old set, the backups) go after the
    // journal: a kill then finds the new set in place.
    EXPECT_TRUE(saw_new);
    EXPECT_GT(operation, 20);
  }
}

// A settle cut off is settled again: kill the save at each moment, then
// kill the settle at each moment of its own.
TEST_F(FileSet, AnUndoCutOffIsFinishedByTheNextSettle) {
  for (int save_at = 1;; ++save_at) {
    for (const std::string& n : listing()) fs::remove_all(dir.File(n));
    put_old();
    if (!harness::RunKilledBefore(save_at, [this] { save(); })) break;
    const std::string saved_state = dump();
    // The leftover of the killed save, to cut the settle off in.
    std::vector<std::pair<std::string, Bytes>> leftover;
    for (const std::string& n : listing()) {
      std::ifstream in(dir.File(n), std::ios::binary);
      leftover.emplace_back(n, Bytes(std::istreambuf_iterator<char>(in), {}));
    }
    for (int settle_at = 1;; ++settle_at) {
      SCOPED_TRACE("save killed at " + std::to_string(save_at) + " (" + saved_state + "), settle at " +
                   std::to_string(settle_at));
      for (const std::string& n : listing()) fs::remove_all(dir.File(n));
      for (const auto& [name, bytes] : leftover) dir.Write(name, bytes);
      const bool killed = harness::RunKilledBefore(settle_at, [this] { settle(); });
      settle();
      const auto now = contents();
      EXPECT_TRUE(now == all(OLD) || now == all(NEW)) << dump();
      EXPECT_EQ(listing().size(), NAMES.size()) << dump();
      if (!killed) break;
      ASSERT_LT(settle_at, 100);
    }
    ASSERT_LT(save_at, 200);
  }
}

TEST_F(FileSet, LeftoverTwinsWithoutAJournalGoAndABackupAloneIsTheFile) {
  put_old();
  dir.Write("JOB.$HW", Bytes(3, 0xEE));
  dir.Write("JOB.~NU", Bytes(3, 0xEE));
  dir.Remove("JOB.SA");
  dir.Write("JOB.~SA", OLD[2]);
  EXPECT_TRUE(settle());
  EXPECT_EQ(contents(), all(OLD)) << dump();
  EXPECT_EQ(listing().size(), NAMES.size()) << dump();
}

TEST_F(FileSet, ATornJournalNeverTakesAnOldFileForANewOne) {
  put_old();
  dir.Write("JOB.$NU", NEW[1]);
  dir.Write(JOURNAL, std::string("1x"));
  EXPECT_TRUE(settle());
  EXPECT_EQ(contents(), all(OLD)) << dump();
  EXPECT_EQ(listing().size(), NAMES.size()) << dump();
}

// One file saved through its temporary: its data synced, renamed over the
// old file, and then the directory that holds it synced.
TEST_F(FileSet, ASingleFileIsRenamedIntoPlaceAndThenItsDirectorySynced) {
  fs::create_directories(dir.File("JOBS/FRED"));
  dir.Write("JOBS/FRED/FRED.E2R", OLD[0]);
  const auto operations = harness::RecordFileOperations();
  EXPECT_TRUE(platform::save_file("jobs\\fred\\FRED.E2R", "jobs\\fred\\FRED.$$$", NEW[0]));
  dos::SetOperationObserver(nullptr);
  EXPECT_EQ(durable_steps(*operations), (std::vector<std::string>{"create FRED.$$$", "sync FRED.$$$",
                                                                  "rename to FRED.E2R", "sync directory JOBS/FRED"}));
}

// A single file's save fails only before its rename; the rename made, the
// new file stands even when the directory cannot be synced.
TEST_F(FileSet, ASingleFileSaveFailsOnlyBeforeItsRename) {
  struct Case {
    harness::SaveFault fault;
    bool saved;
  };
  for (const Case& c : {Case{{"not created", dos::FaultPoint::Create, EACCES}, false},
                        Case{{"not renamed", dos::FaultPoint::Rename, EIO}, false},
                        Case{{"directory not synced", dos::FaultPoint::CommitDirectory, EIO}, true}}) {
    SCOPED_TRACE(c.fault.name);
    dir.Write("FRED.E2R", OLD[0]);
    harness::InjectSaveFault(c.fault);
    EXPECT_EQ(platform::save_file("FRED.E2R", "FRED.$$$", NEW[0]), c.saved);
    dos::SetFaultInjection(nullptr);
    std::ifstream in(dir.File("FRED.E2R"), std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), c.saved ? NEW[0] : OLD[0]);
    EXPECT_EQ(listing(), std::vector<std::string>{"FRED.E2R"});
  }
}

TEST_F(FileSet, WriteSyncedFileLeavesNothingWhenTheDiskIsFull) {
  dos::SetFaultInjection([](dos::FaultPoint p) { return p == dos::FaultPoint::Write ? ENOSPC : 0; });
  EXPECT_FALSE(platform::write_synced_file("FULL.DAT", Bytes(10, 1)));
  dos::SetFaultInjection(nullptr);
  EXPECT_FALSE(fs::exists(dir.File("FULL.DAT")));
  EXPECT_TRUE(platform::write_synced_file("FULL.DAT", Bytes(10, 1)));
  EXPECT_EQ(fs::file_size(dir.File("FULL.DAT")), 10u);
}

}  // namespace
