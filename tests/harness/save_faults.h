// Saves that fail at a DOS file operation: a table's case, and the fault
// hook that makes it; and the operations a save ran, in order.
#pragma once
#include <cerrno>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/dos.h"

namespace harness {

// The n-th call at the point fails with the error (0: every call).
struct SaveFault {
  const char* name;
  platform::dos::FaultPoint point;
  int error;
  int nth = 0;
};
void PrintTo(const SaveFault& c, std::ostream* os);

// Installs the hook that makes the fault; SetFaultInjection(nullptr) ends it.
void InjectSaveFault(const SaveFault& c);

// Every step of saving three files as one set (platform::save_file_set)
// failing in turn. Over an old set the renames are: the first file to its
// backup, the new one into its place, the same for the second and the
// third.
inline constexpr SaveFault THREE_FILE_SET_STEPS[] = {
    {"FirstFileNotCreated", platform::dos::FaultPoint::Create, EACCES, 1},
    {"SecondFileNotCreated", platform::dos::FaultPoint::Create, EACCES, 2},
    {"ThirdFileDiskFull", platform::dos::FaultPoint::Write, ENOSPC, 3},
    {"SecondFileNotSynced", platform::dos::FaultPoint::Commit, EIO, 2},
    {"JournalNotCreated", platform::dos::FaultPoint::Create, EACCES, 4},
    {"JournalDiskFull", platform::dos::FaultPoint::Write, ENOSPC, 4},
    {"FirstRename", platform::dos::FaultPoint::Rename, EIO, 1},
    {"SecondRename", platform::dos::FaultPoint::Rename, EIO, 2},
    {"ThirdRename", platform::dos::FaultPoint::Rename, EIO, 3},
    {"FourthRename", platform::dos::FaultPoint::Rename, EIO, 4},
    {"FifthRename", platform::dos::FaultPoint::Rename, EIO, 5},
    {"SixthRename", platform::dos::FaultPoint::Rename, EIO, 6},
    {"DirectoryNotSyncedBeforeTheRenames", platform::dos::FaultPoint::CommitDirectory, EIO, 1},
    {"DirectoryNotSyncedAfterTheRenames", platform::dos::FaultPoint::CommitDirectory, EIO, 2},
    {"JournalNotDeleted", platform::dos::FaultPoint::Delete, EIO, 1},
};
// A new set has no old files to back up: its save makes the last three
// renames only, and never fails at a later one.
inline bool NewSetReaches(const SaveFault& c) { return c.point != platform::dos::FaultPoint::Rename || c.nth <= 3; }

// Every host file operation from now on, in order, until
// SetOperationObserver(nullptr) or ResetDos.
std::shared_ptr<const std::vector<platform::dos::FileOperation>> RecordFileOperations();

}  // namespace harness
