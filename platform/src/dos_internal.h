// Shared by the dos_*.cpp files: path resolution, the one place host errors
// become DOS results, and fault injection.
#pragma once
#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"

namespace platform::dos::internal {

enum class Access { Read, Write };

struct Target {
  std::string host;
  int drive = DRIVE_C;
  int depth = 0;  // components below the drive root; 0 is the root
};

// The machine setting that names the directory of drive A: or B:.
std::string DriveSetting(int drive);

// Resolves a DOS path; a drive that is not ready goes to the handler.
int Resolve(std::string_view path, Access access, Target& target);

// Resolves a host path, each missing component looked up without regard to
// case.
std::string ResolveHostPath(std::string_view host_path);

// Name of an entry in `directory` matching `name` without regard to case:
// the exact name when it exists, else the first match in sorted order;
// empty when there is none.
std::string FindEntry(const std::string& directory, const std::string& name);

// Every name in the host directory but "." and "..", links and names that
// are no DOS name included: 0, or the errno of the failure.
int ListHostDirectory(const std::string& host, std::vector<std::string>& names);

// Sorting of names: case-insensitive, then byte order.
bool NameLess(const std::string& a, const std::string& b);
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The DOS result of a failed host operation (errno `err`) on `host_path`
// of `drive`; faults DOS treats as critical go to the handler.
int HostError(int err, int drive, Access access, const std::string& host_path);

// The read-only attribute is the file's mode, not whether this user may
// write it: a file without a write bit is read-only also for root, as DOS
// refuses to write a read-only file whoever asks.
inline bool IsReadOnlyMode(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// Shows the operation on `host_path` to the observer; true (with errno
// set) when the test hook fails it.
bool Injected(FaultPoint point, const std::string& host_path);

void ResetPaths();
void ResetCritical();

}  // namespace platform::dos::internal
