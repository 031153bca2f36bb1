// DOS files and drives. The programs name files with DOS paths
// ("a:\zlp\wq530\jobs\FRED\FRED.E2R", "signal.ndx", "b:"); here they are
// resolved through a drive map onto host directories and served with DOS
// handles, DOS error codes and the DOS critical-error vector.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

// DOS error codes (what a failed call returns; 0 is success).
constexpr int ERR_NONE = 0;
constexpr int ERR_INVALID_FUNCTION = 1;
constexpr int ERR_FILE_NOT_FOUND = 2;
constexpr int ERR_PATH_NOT_FOUND = 3;
constexpr int ERR_TOO_MANY_OPEN_FILES = 4;
constexpr int ERR_ACCESS_DENIED = 5;
constexpr int ERR_INVALID_HANDLE = 6;
constexpr int ERR_INVALID_ACCESS = 12;
constexpr int ERR_INVALID_DRIVE = 15;
constexpr int ERR_CURRENT_DIRECTORY = 16;
constexpr int ERR_NOT_SAME_DEVICE = 17;
constexpr int ERR_NO_MORE_FILES = 18;
constexpr int ERR_WRITE_PROTECTED = 19;
constexpr int ERR_DRIVE_NOT_READY = 21;
constexpr int ERR_WRITE_FAULT = 29;
constexpr int ERR_READ_FAULT = 30;
constexpr int ERR_GENERAL_FAILURE = 31;
constexpr int ERR_FAIL_ON_CRITICAL = 83;

// File attribute bits.
constexpr uint8_t ATTR_READ_ONLY = 0x01;
constexpr uint8_t ATTR_HIDDEN = 0x02;
constexpr uint8_t ATTR_SYSTEM = 0x04;
constexpr uint8_t ATTR_VOLUME = 0x08;
constexpr uint8_t ATTR_DIRECTORY = 0x10;
constexpr uint8_t ATTR_ARCHIVE = 0x20;

constexpr int OPEN_READ = 0;
constexpr int OPEN_WRITE = 1;
constexpr int OPEN_READ_WRITE = 2;

constexpr int SEEK_FROM_START = 0;
constexpr int SEEK_FROM_CURRENT = 1;
constexpr int SEEK_FROM_END = 2;

constexpr int DRIVE_A = 0;
constexpr int DRIVE_B = 1;
constexpr int DRIVE_C = 2;

// Handles 0-4 are DOS's standard handles; files get 5 and up.
constexpr int16_t FIRST_FILE_HANDLE = 5;
constexpr int MAX_OPEN_FILES = 64;

// --- Drive map -------------------------------------------------------------
// C: (the current drive) is `root`; A: and B: are host directories. An
// empty or missing A:/B: directory is a drive that is not ready.
struct DriveMap {
  std::string root;
  std::string drive_a;
  std::string drive_b;
};

// ZLP_ROOT (default: the working directory), ZLP_DRIVE_A, ZLP_DRIVE_B.
DriveMap DriveMapFromEnvironment();
void SetDriveMap(const DriveMap& map);
// The map in use; read from the environment on first use if none was set.
const DriveMap& CurrentDriveMap();

// The host path of a DOS path: 0 or a DOS error (15 invalid drive, 83 when
// the drive is not ready and the critical-error handler failed the call).
int ResolvePath(std::string_view path, std::string& host_path);

// --- Files -----------------------------------------------------------------
// Opens an existing file. Only a regular file is one: a directory is 5
// (access denied), as on DOS; a FIFO, a device or a socket is 2 (file not
// found), and never blocks the open.
int Open(std::string_view path, int mode, int16_t& handle);
// Creates or truncates; the handle is read/write.
int Create(std::string_view path, uint8_t attributes, int16_t& handle);
// Opens a host path (the library files found through PATH) as Open does;
// names are looked up without regard to case, as on the drives.
int OpenHost(std::string_view host_path, int mode, int16_t& handle);
// Reads until n bytes or the end of the file; got < n only at the end.
int Read(int16_t handle, void* buffer, size_t n, size_t& got);
// A full disk is no error: written is then smaller than n. Writing 0 bytes
// cuts (or extends) the file at the current position, as on DOS.
int Write(int16_t handle, const void* buffer, size_t n, size_t& written);
int Seek(int16_t handle, int64_t offset, int whence, int64_t& position);
int Close(int16_t handle);
int FileLength(int16_t handle, int64_t& length);
// Forces the file's data to the disk.
int Commit(int16_t handle);
// Forces the directory that holds `path` to the disk, so that a creation,
// rename or deletion of `path` survives a power cut as Commit's data does.
int CommitDirectoryOf(std::string_view path);

struct FileStatus {
  bool exists = false;
  bool is_directory = false;
  int64_t size = 0;
  uint8_t attributes = 0;
};
// 0 when the path exists; otherwise the error (2 or 3) and exists = false.
int GetFileStatus(std::string_view path, FileStatus& status);

int MakeDirectory(std::string_view path);
// Removing a drive's root is removing its current directory (16).
int RemoveDirectory(std::string_view path);
int DeleteFile(std::string_view path);
// Within one drive; an existing file named `to` is replaced.
int RenameFile(std::string_view from, std::string_view to);

// --- Directory search ------------------------------------------------------
// DOS 8.3 matching without regard to case. Attribute ATTR_DIRECTORY in the
// search adds directories to the files; host names that are no 8.3 name are
// not listed; entries come sorted; symbolic links are listed only as files,
// and only when they lead to a regular file.
struct FindData {
  uint8_t attributes = 0;
  int64_t size = 0;
  std::string name;  // as stored on the host

  // Search state.
  std::string directory;             // host directory searched
  std::vector<std::string> pending;  // matching names not yet returned
  size_t next = 0;
  uint8_t search_attributes = 0;
};
// 0, 18 when nothing matches, 3 when the directory does not exist.
int FindFirst(std::string_view pattern, uint8_t attributes, FindData& find);
// 0, or 18 when there is no more entry.
int FindNext(FindData& find);

// True when the directory holds nothing at all, counting what the search
// leaves out (links, FIFOs, names that are no 8.3 name): the directory
// that RemoveDirectory can remove.
bool IsEmptyDirectory(std::string_view path);

// True when `name` (one component) matches the 8.3 `pattern`.
bool MatchesPattern(std::string_view pattern, std::string_view name);
// True when a host name can be a DOS 8.3 name.
bool IsDosName(std::string_view name);

// --- Critical errors -------------------------------------------------------
// Device error word: bit 15 clear is a disk error (low byte the drive,
// bit 8 set when the operation was a write); bit 15 set is a character
// device (device then names it, e.g. "LPT1").
constexpr uint16_t DEVICE_CHARACTER = 0x8000;
constexpr uint16_t DEVICE_WRITE = 0x0100;

// Critical error codes.
constexpr uint16_t CRIT_WRITE_PROTECTED = 0;
constexpr uint16_t CRIT_DRIVE_NOT_READY = 2;
constexpr uint16_t CRIT_DATA_ERROR = 4;
constexpr uint16_t CRIT_SECTOR_NOT_FOUND = 8;
constexpr uint16_t CRIT_OUT_OF_PAPER = 9;
constexpr uint16_t CRIT_WRITE_FAULT = 10;
constexpr uint16_t CRIT_GENERAL_FAILURE = 12;

enum class CriticalAction { Fail, Abort };
struct CriticalReply {
  CriticalAction action = CriticalAction::Fail;
  int code = 0;
};
using CriticalErrorHandler = std::function<CriticalReply(
    uint16_t device_error_word, uint16_t error_code, const std::string& device)>;

void InstallCriticalErrorHandler(CriticalErrorHandler handler);
const CriticalErrorHandler& InstalledCriticalErrorHandler();
// The code of the handler's last reply.
int LastCriticalErrorCode();

// Sends a fault to the handler; returns what the failed call returns (83).
// Abort ends the program with exit status 3. A fault raised while the
// handler runs fails at once without calling it again.
int RaiseCriticalError(uint16_t device_error_word, uint16_t error_code,
                       const std::string& device);

// How Abort ends the program (default platform::ExitProcess). If the
// function returns, the call fails with 83.
using ExitFunction = void (*)(int status);
void SetCriticalAbortExit(ExitFunction exit_function);

// --- Fault injection (tests) -----------------------------------------------
enum class FaultPoint {
  Open,
  Create,
  Read,
  Write,
  Seek,
  Close,
  Commit,
  CommitDirectory,
  Stat,
  MakeDirectory,
  RemoveDirectory,
  Delete,
  Rename,
  ListDirectory,
};
// Called before each host operation; a non-zero return is the errno that
// operation fails with instead of running.
using FaultHook = std::function<int(FaultPoint)>;
void SetFaultInjection(FaultHook hook);

// A host operation as the layer is about to run it: its point and the host
// path it works on (a handle's file, a rename's new name, the directory of
// a directory commit).
struct FileOperation {
  FaultPoint point;
  std::string host_path;
};
// Called before each host operation, ahead of the fault hook: the order in
// which a save's steps ran.
using OperationObserver = std::function<void(const FileOperation&)>;
void SetOperationObserver(OperationObserver observer);

// --- Host PATH -------------------------------------------------------------
// The host's PATH split at ':'; an empty element is the working directory.
std::vector<std::string> HostPathElements();

// --- Country information ---------------------------------------------------
struct CountryInfo {
  std::string currency;
  char thousands = ',';
  char decimal = '.';
};
// Read once from the user's numeric and monetary locale.
const CountryInfo& GetCountryInfo();
CountryInfo CountryInfoFromLocale();
void SetCountryInfo(const CountryInfo& info);
// Forgets the injected or read information; the next use reads the locale.
void ResetCountryInfo();

// Closes every handle, forgets the drive map, removes the handler, the
// fault injection, the operation observer and a replaced abort exit.
void ResetDos();

}  // namespace platform::dos
