// DOS file handles and the file and directory calls.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "dos_internal.h"

namespace platform::dos {
namespace {

using internal::Access;
using internal::HostError;
using internal::Injected;
using internal::Target;

// Maps DOS handle numbers to host file descriptors through a fixed table, and carries out the file
// and directory calls. Opening and creating both end in OpenInto, which fills a table slot; the
// calls that take a handle find that slot again with Slot. The calls that take a DOS path first
// turn it into a Target with internal::Resolve and then work on its host path. Failed host calls
// pass errno to HostError, so errno must not be overwritten in between.
struct OpenFile {
  int fd = -1;
  int drive = DRIVE_C;  // whose faults these are
  int mode = OPEN_READ_WRITE;
  std::string host;
};

// Index i belongs to handle i + FIRST_FILE_HANDLE. A negative fd marks a free slot, which is how
// all slots start.
std::array<OpenFile, MAX_OPEN_FILES> g_files;

OpenFile* Slot(int16_t handle) {
  // A handle below FIRST_FILE_HANDLE gives a negative index and is refused, as is one whose slot
  // is free. The pointer returned leads into the table itself, so its contents change when the
  // handle is closed.
  int index = handle - FIRST_FILE_HANDLE;
  if (index < 0 || index >= MAX_OPEN_FILES || g_files[index].fd < 0) return nullptr;
  return &g_files[index];
}

// Finds the lowest free slot, so the number of a closed handle is soon used again. Nothing is
// reserved: the slot stays free until OpenInto fills it.
int FreeIndex() {
  for (int i = 0; i < MAX_OPEN_FILES; ++i) {
    if (g_files[i].fd < 0) return i;
  }
  return -1;
}

// Read-write counts as writing, so it meets the same read-only refusal as write-only.
Access AccessOfMode(int mode) { return mode == OPEN_READ ? Access::Read : Access::Write; }

int OpenFlags(int mode) {
  switch (mode) {
    case OPEN_READ: return O_RDONLY;
    case OPEN_WRITE: return O_WRONLY;
    default: return O_RDWR;
  }
}

// Opens host_path into a free handle. Linux opens directories for reading;
// DOS refuses them as files. An existing name must be a regular file: a
// FIFO, a device or a socket among the data files is no file DOS could
// have, and reading one would block or never end, so it is a file that is
// not there. O_NONBLOCK keeps a FIFO without a writer from holding up the
// open itself; the file is read blocking as usual once it is known to be
// regular.
int OpenInto(const std::string& host, int drive, int mode, int flags, mode_t perms,
             FaultPoint point, int16_t& handle) {
  Access access = AccessOfMode(mode);
  // The slot is looked for before the host is touched, so a full table neither creates nor
  // truncates a file.
  int index = FreeIndex();
  if (index < 0) return ERR_TOO_MANY_OPEN_FILES;
  const bool existing = (flags & O_CREAT) == 0;
  if (!existing && access == Access::Write) {
    // Create would truncate it, which DOS refuses for a read-only file.
    struct stat before {};
    if (::stat(host.c_str(), &before) == 0 && S_ISREG(before.st_mode) && internal::IsReadOnlyMode(before.st_mode))
      return ERR_ACCESS_DENIED;
  }
  // O_CLOEXEC keeps the descriptor out of programs started by exec, and O_NOCTTY keeps a terminal
  // opened by name from becoming the controlling one.
  int open_flags = flags | O_CLOEXEC | O_NOCTTY | (existing ? O_NONBLOCK : 0);
  int fd = Injected(point, host) ? -1 : ::open(host.c_str(), open_flags, perms);
  if (fd < 0) return HostError(errno, drive, access, host);
  struct stat st {};
  int refused = ERR_NONE;
  // The checks look at the open descriptor, not the path, so they hold for the file actually
  // opened even if the name has been replaced meanwhile.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    refused = ERR_ACCESS_DENIED;
  } else if (existing && !S_ISREG(st.st_mode)) {
    refused = ERR_FILE_NOT_FOUND;
  } else if (existing && access == Access::Write && internal::IsReadOnlyMode(st.st_mode)) {
    refused = ERR_ACCESS_DENIED;
  } else if (existing) {
    // The current flags are read first so that only O_NONBLOCK is cleared and the others stay.
    int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)
      refused = HostError(errno, drive, access, host);
  }
  // A refusal closes the descriptor and leaves both the table and the caller's handle as they
  // were.
  if (refused != ERR_NONE) {
    ::close(fd);
    return refused;
  }
  g_files[index] = OpenFile{fd, drive, mode, host};
  handle = static_cast<int16_t>(index + FIRST_FILE_HANDLE);
  return ERR_NONE;
}

int OpenMode(std::string_view path, int mode, int16_t& handle, bool host_path) {
  // For example, 0x42 becomes 2 before the range check.
  mode &= 0x07;  // the sharing bits mean nothing here
  if (mode > OPEN_READ_WRITE) return ERR_INVALID_ACCESS;
  Access access = AccessOfMode(mode);
  Target target;
  // A host path bypasses drive resolution, so target.drive keeps its default and faults on the
  // file are reported for DRIVE_C.
  if (host_path) {
    target.host = internal::ResolveHostPath(path);
  } else if (int result = internal::Resolve(path, access, target); result != ERR_NONE) {
    return result;
  }
  return OpenInto(target.host, target.drive, mode, OpenFlags(mode), 0, FaultPoint::Open, handle);
}

// A host call on a path, with its fault point; -1 and errno on failure.
template <class Call>
int PathCall(FaultPoint point, const std::string& host, Call call) {
  // An injected fault skips the call but leaves -1 and errno just as a real failure would, so
  // callers need one check for both.
  if (Injected(point, host)) return -1;
  return call();
}

// The host directory that holds a resolved path; a drive's root holds
// itself.
std::string HostDirectoryOf(const Target& target) {
  if (target.depth == 0) return target.host;
  // "/data/sub/FILE" gives "/data/sub", "/FILE" gives "/", and a bare "FILE" gives ".".
  const size_t slash = target.host.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : target.host.substr(0, slash);
}

// Uses lstat, so a link to a directory does not count as one: DeleteFile can unlink it. A missing
// name also gives false, which leaves the error to the host call that follows.
bool IsDirectoryEntry(const std::string& host) {
  struct stat st {};
  return ::lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

uint8_t AttributesOf(const struct stat& st) {
  uint8_t attributes = 0;
  if (S_ISDIR(st.st_mode)) attributes |= ATTR_DIRECTORY;
  if (internal::IsReadOnlyMode(st.st_mode)) attributes |= ATTR_READ_ONLY;
  return attributes;
}

// Closes the descriptors directly, without the fault hook or the critical-error path, and ignores
// what close() reports. Running it twice does no harm because cleared slots are skipped.
void CloseAll() {
  for (OpenFile& file : g_files) {
    if (file.fd >= 0) ::close(file.fd);
    file = OpenFile{};
  }
}

}  // namespace

int Open(std::string_view path, int mode, int16_t& handle) {
  return OpenMode(path, mode, handle, false);
}

int OpenHost(std::string_view host_path, int mode, int16_t& handle) {
  return OpenMode(host_path, mode, handle, true);
}

int Create(std::string_view path, uint8_t attributes, int16_t& handle) {
  Target target;
  if (int result = internal::Resolve(path, Access::Write, target); result != ERR_NONE) return result;
  // The permissions apply to later opens, so a file created read-only can still be written through
  // this handle. The process umask may remove further bits.
  mode_t perms = (attributes & ATTR_READ_ONLY) ? 0444 : 0666;
  return OpenInto(target.host, target.drive, OPEN_READ_WRITE, O_RDWR | O_CREAT | O_TRUNC, perms,
                  FaultPoint::Create, handle);
}

int Read(int16_t handle, void* buffer, size_t n, size_t& got) {
  got = 0;
  OpenFile* file = Slot(handle);
  if (!file) return ERR_INVALID_HANDLE;
  if (file->mode == OPEN_WRITE) return ERR_ACCESS_DENIED;
  auto* bytes = static_cast<unsigned char*>(buffer);
  // A host read may return less than asked, so the loop goes on until the buffer is full or the
  // file ends. With n = 100 and 60 bytes left, one read gives 60, the next gives 0, and the call
  // succeeds with got = 60. After an error, got holds what was read before it.
  while (got < n) {
    ssize_t r = Injected(FaultPoint::Read, file->host) ? -1 : ::read(file->fd, bytes + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return HostError(errno, file->drive, Access::Read, {});
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return ERR_NONE;
}

int Write(int16_t handle, const void* buffer, size_t n, size_t& written) {
  written = 0;
  OpenFile* file = Slot(handle);
  if (!file) return ERR_INVALID_HANDLE;
  if (file->mode == OPEN_READ) return ERR_ACCESS_DENIED;
  // Writing zero bytes sets the file's length to the current position: at position 100, a file of
  // 300 bytes is cut to 100. A position past the end extends the file with zeros.
  if (n == 0) {
    off_t here = ::lseek(file->fd, 0, SEEK_CUR);
    if (here < 0 || Injected(FaultPoint::Write, file->host) || ::ftruncate(file->fd, here) != 0) {
      return HostError(errno, file->drive, Access::Write, {});
    }
    return ERR_NONE;
  }
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  while (written < n) {
    ssize_t r = Injected(FaultPoint::Write, file->host) ? -1 : ::write(file->fd, bytes + written, n - written);
    if (r < 0 && errno == EINTR) continue;
    // A full disk therefore returns ERR_NONE, and the caller must compare written with n to notice
    // it.
    if (r < 0 && errno == ENOSPC) break;  // DOS reports the shorter count
    if (r < 0) return HostError(errno, file->drive, Access::Write, {});
    if (r == 0) break;
    written += static_cast<size_t>(r);
  }
  return ERR_NONE;
}

int Seek(int16_t handle, int64_t offset, int whence, int64_t& position) {
  OpenFile* file = Slot(handle);
  if (!file) return ERR_INVALID_HANDLE;
  int host_whence = 0;
  switch (whence) {
    case SEEK_FROM_START: host_whence = SEEK_SET; break;
    case SEEK_FROM_CURRENT: host_whence = SEEK_CUR; break;
    case SEEK_FROM_END: host_whence = SEEK_END; break;
    default: return ERR_INVALID_FUNCTION;
  }
  // On failure the caller's position is left unchanged.
  off_t r = Injected(FaultPoint::Seek, file->host) ? -1 : ::lseek(file->fd, static_cast<off_t>(offset), host_whence);
  if (r < 0) return HostError(errno, file->drive, Access::Read, {});
  position = static_cast<int64_t>(r);
  return ERR_NONE;
}

int Close(int16_t handle) {
  OpenFile* file = Slot(handle);
  if (!file) return ERR_INVALID_HANDLE;
  // The copy keeps the drive and path for error reporting after the slot has been freed. A second
  // Close on the same handle then gets ERR_INVALID_HANDLE.
  OpenFile closing = *file;
  *file = OpenFile{};
  // The handle is gone whatever close() says.
  if (Injected(FaultPoint::Close, closing.host) || ::close(closing.fd) != 0) {
    if (errno == EINTR) return ERR_NONE;
    return HostError(errno, closing.drive, Access::Write, {});
  }
  return ERR_NONE;
}

int FileLength(int16_t handle, int64_t& length) {
  OpenFile* file = Slot(handle);
  if (!file) return ERR_INVALID_HANDLE;
  struct stat st {};
  // fstat gives the length without moving the file position, which seeking to the end would do.
  if (Injected(FaultPoint::Stat, file->host) || ::fstat(file->fd, &st) != 0) {
    return HostError(errno, file->drive, Access::Read, {});
  }
  length = static_cast<int64_t>(st.st_size);
  return ERR_NONE;
}

int Commit(int16_t handle) {
  OpenFile* file = Slot(handle);
  if (!file) return ERR_INVALID_HANDLE;
  // This flushes the file itself; the directory entry that names it is flushed by
  // CommitDirectoryOf.
  if (Injected(FaultPoint::Commit, file->host) || ::fsync(file->fd) != 0) {
    return HostError(errno, file->drive, Access::Write, {});
  }
  return ERR_NONE;
}

int CommitDirectoryOf(std::string_view path) {
  Target target;
  if (int result = internal::Resolve(path, Access::Write, target); result != ERR_NONE) return result;
  const std::string directory = HostDirectoryOf(target);
  const int fd = Injected(FaultPoint::CommitDirectory, directory)
                     ? -1
                     : ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return HostError(errno, target.drive, Access::Write, directory);
  const bool synced = ::fsync(fd) == 0;
  // Saved before the close, which may overwrite errno.
  const int err = errno;
  ::close(fd);
  return synced ? ERR_NONE : HostError(err, target.drive, Access::Write, directory);
}

int GetFileStatus(std::string_view path, FileStatus& status) {
  // Cleared first, so after any error the status says the file does not exist.
  status = FileStatus{};
  Target target;
  if (int result = internal::Resolve(path, Access::Read, target); result != ERR_NONE) return result;
  struct stat st {};
  // stat follows links, so a link to a directory is reported as a directory here, unlike in
  // IsDirectoryEntry.
  if (PathCall(FaultPoint::Stat, target.host, [&] { return ::stat(target.host.c_str(), &st); }) != 0) {
    return HostError(errno, target.drive, Access::Read, target.host);
  }
  status.exists = true;
  status.is_directory = S_ISDIR(st.st_mode);
  status.size = status.is_directory ? 0 : static_cast<int64_t>(st.st_size);
  status.attributes = AttributesOf(st);
  return ERR_NONE;
}

int MakeDirectory(std::string_view path) {
  Target target;
  if (int result = internal::Resolve(path, Access::Write, target); result != ERR_NONE) return result;
  if (target.depth == 0) return ERR_ACCESS_DENIED;  // the root is there already
  if (PathCall(FaultPoint::MakeDirectory, target.host, [&] { return ::mkdir(target.host.c_str(), 0777); }) != 0) {
    return HostError(errno, target.drive, Access::Write, target.host);
  }
  return ERR_NONE;
}

int RemoveDirectory(std::string_view path) {
  Target target;
  if (int result = internal::Resolve(path, Access::Write, target); result != ERR_NONE) return result;
  if (target.depth == 0) return ERR_CURRENT_DIRECTORY;
  if (PathCall(FaultPoint::RemoveDirectory, target.host, [&] { return ::rmdir(target.host.c_str()); }) != 0) {
    return HostError(errno, target.drive, Access::Write, target.host);
  }
  return ERR_NONE;
}

int DeleteFile(std::string_view path) {
  Target target;
  if (int result = internal::Resolve(path, Access::Write, target); result != ERR_NONE) return result;
  if (IsDirectoryEntry(target.host)) return ERR_ACCESS_DENIED;
  if (PathCall(FaultPoint::Delete, target.host, [&] { return ::unlink(target.host.c_str()); }) != 0) {
    return HostError(errno, target.drive, Access::Write, target.host);
  }
  return ERR_NONE;
}

int RenameFile(std::string_view from, std::string_view to) {
  Target source;
  Target dest;
  if (int result = internal::Resolve(from, Access::Write, source); result != ERR_NONE) return result;
  if (int result = internal::Resolve(to, Access::Write, dest); result != ERR_NONE) return result;
  // Drives are compared, not host file systems, so a move between drives is refused even when both
  // lie on one host disk.
  if (source.drive != dest.drive) return ERR_NOT_SAME_DEVICE;
  if (source.depth == 0 || dest.depth == 0) return ERR_ACCESS_DENIED;
  // Replacing is for files; a directory in the way stays.
  if (IsDirectoryEntry(dest.host) && source.host != dest.host) return ERR_ACCESS_DENIED;
  if (PathCall(FaultPoint::Rename, dest.host,
               [&] { return ::rename(source.host.c_str(), dest.host.c_str()); }) != 0) {
    // The lstat below may change errno, so it is kept first. Whether the source still exists
    // decides which path is blamed: the source if it is missing, otherwise the destination.
    int err = errno;
    struct stat st {};
    bool source_there = ::lstat(source.host.c_str(), &st) == 0;
    return HostError(err, source.drive, Access::Write, source_there ? dest.host : source.host);
  }
  return ERR_NONE;
}

void ResetDos() {
  CloseAll();
  internal::ResetPaths();
  internal::ResetCritical();
}

}  // namespace platform::dos
