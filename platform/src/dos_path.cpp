// DOS paths onto host paths through the drive map, and host errors as DOS
// results.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "dos_internal.h"

namespace platform::dos {
namespace {

// Turns DOS paths into host paths and failed host calls into DOS results. Resolve takes off the
// drive letter, starts from that drive's host directory, works out the dots and appends the
// components by their stored names. The drive map is read from the environment on first use unless
// SetDriveMap supplied one, and stays until ResetPaths. HostError sends disk faults through the
// critical-error handler and maps other errors straight to a code.
std::optional<DriveMap> g_map;

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : fallback;
}

std::string WorkingDirectory() {
  std::vector<char> buffer(4096);
  // getcwd() reports ERANGE while the buffer is too small, so it is doubled and tried again; any
  // other failure falls back to ".".
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return ".";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// "/x/y/" -> "/x/y"; "/" stays "/".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Join(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

bool IsDirectory(const std::string& host) {
  struct stat st {};
  return !host.empty() && ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The drive letter before ':' as a drive number; -1 when it is no drive
// these machines have.
int DriveOfLetter(char letter) {
  switch (Lower(letter)) {
    case 'a': return DRIVE_A;
    case 'b': return DRIVE_B;
    case 'c': return DRIVE_C;
    default: return -1;
  }
}

std::string DriveName(int drive) { return std::string(1, static_cast<char>('A' + drive)) + ":"; }

uint16_t DiskErrorWord(int drive, internal::Access access) {
  uint16_t word = static_cast<uint16_t>(drive & 0xFF);
  if (access == internal::Access::Write) word |= DEVICE_WRITE;
  return word;
}

int DiskCritical(int drive, internal::Access access, uint16_t code) {
  return RaiseCriticalError(DiskErrorWord(drive, access), code, DriveName(drive));
}

// Host directory of a drive's root, or the not-ready fault.
int DriveRoot(int drive, internal::Access access, std::string& root) {
  const DriveMap& map = CurrentDriveMap();
  // Drive C is not checked, so a missing root shows up in the later host call. A and B are checked
  // at each resolve, and an empty setting counts as not ready.
  if (drive == DRIVE_C) {
    root = map.root;
    return ERR_NONE;
  }
  root = drive == DRIVE_A ? map.drive_a : map.drive_b;
  if (!IsDirectory(root)) return DiskCritical(drive, access, CRIT_DRIVE_NOT_READY);
  return ERR_NONE;
}

// "FRED." is "FRED" on DOS.
std::string WithoutTrailingDots(std::string_view name) {
  size_t end = name.size();
  while (end > 0 && name[end - 1] == '.') --end;
  // A name of nothing but dots, such as "...", is kept whole, as an empty component would drop out
  // of the path.
  return std::string(end == 0 ? name : name.substr(0, end));
}

// Components of the path after its drive, with "." and ".." resolved;
// ".." stops at the root.
std::vector<std::string> Components(std::string_view rest) {
  std::vector<std::string> parts;
  size_t start = 0;
  // A leading slash only yields an empty part, which is dropped, so "DIR\X" and "\DIR\X" both
  // start at the drive root. In "\A\..\B.\C", A is pushed and popped again, leaving B and C.
  while (start <= rest.size()) {
    size_t end = rest.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = rest.size();
    std::string_view part = rest.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(WithoutTrailingDots(part));
    }
    start = end + 1;
  }
  return parts;
}

// Appends components to `host`, each existing one by its stored name.
void AppendComponents(std::string& host, const std::vector<std::string>& parts) {
  // Below a missing component nothing can exist, so the lookups stop and the remaining names are
  // appended as given. This is how a file or directory about to be created gets the caller's
  // spelling.
  bool found = true;
  for (const std::string& part : parts) {
    std::string name;
    if (found) name = internal::FindEntry(host, part);
    found = !name.empty();
    host = Join(host, found ? name : part);
  }
}

bool ParentIsDirectory(const std::string& host) {
  size_t slash = host.find_last_of('/');
  if (slash == std::string::npos) return IsDirectory(".");
  return IsDirectory(slash == 0 ? "/" : host.substr(0, slash));
}

}  // namespace

DriveMap DriveMapFromEnvironment() {
  DriveMap map;
  map.root = WithoutTrailingSlash(EnvOr("ZLP_ROOT", WorkingDirectory()));
  map.drive_a = WithoutTrailingSlash(EnvOr(internal::DriveSetting(DRIVE_A).c_str(), ""));
  map.drive_b = WithoutTrailingSlash(EnvOr(internal::DriveSetting(DRIVE_B).c_str(), ""));
  return map;
}

void SetDriveMap(const DriveMap& map) {
  g_map = DriveMap{WithoutTrailingSlash(map.root), WithoutTrailingSlash(map.drive_a),
                   WithoutTrailingSlash(map.drive_b)};
}

// The reference points into g_map: a later SetDriveMap changes what it shows, and ResetPaths ends
// its life.
const DriveMap& CurrentDriveMap() {
  if (!g_map) g_map = DriveMapFromEnvironment();
  return *g_map;
}

int ResolvePath(std::string_view path, std::string& host_path) {
  internal::Target target;
  int result = internal::Resolve(path, internal::Access::Read, target);
  if (result == ERR_NONE) host_path = target.host;
  return result;
}

// An empty element means the working directory: "/bin::/usr" gives "/bin", "." and "/usr". An
// unset PATH gives no elements, an empty one gives ".".
std::vector<std::string> HostPathElements() {
  std::vector<std::string> elements;
  const char* path = std::getenv("PATH");
  if (!path) return elements;
  std::string_view rest = path;
  while (true) {
    size_t colon = rest.find(':');
    std::string_view element = rest.substr(0, colon);
    elements.emplace_back(element.empty() ? std::string_view(".") : element);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return elements;
}

namespace internal {

std::string DriveSetting(int drive) { return std::string("ZLP_DRIVE_") + static_cast<char>('A' + drive); }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// The final byte comparison orders names that differ only in case, so "README" comes before
// "readme". Without it FindEntry's choice between them would depend on the order readdir()
// returns.
bool NameLess(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char x = Lower(a[i]);
    char y = Lower(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::string FindEntry(const std::string& directory, const std::string& name) {
  struct stat st {};
  // The exact name wins without a directory scan. lstat() also finds a link whose target is
  // missing.
  if (::lstat(Join(directory, name).c_str(), &st) == 0) return name;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return {};
  std::string best;
  while (const dirent* entry = ::readdir(dir)) {
    std::string candidate = entry->d_name;
    if (!SameNameIgnoringCase(candidate, name)) continue;
    if (best.empty() || NameLess(candidate, best)) best = candidate;
  }
  ::closedir(dir);
  return best;
}

int Resolve(std::string_view path, Access access, Target& target) {
  int drive = DRIVE_C;
  if (path.size() >= 2 && path[1] == ':') {
    drive = DriveOfLetter(path[0]);
    if (drive < 0) return ERR_INVALID_DRIVE;
    path.remove_prefix(2);
  }
  std::string host;
  if (int result = DriveRoot(drive, access, host); result != ERR_NONE) return result;
  std::vector<std::string> parts = Components(path);
  AppendComponents(host, parts);
  target.host = host.empty() ? "/" : host;
  target.drive = drive;
  // Counted after the dots are worked out, so "A:\X\.." has depth 0 and callers treat it as the
  // root.
  target.depth = static_cast<int>(parts.size());
  return ERR_NONE;
}

// Unlike Components, this keeps "." and ".." for the host to resolve, since ".." after a link need
// not lead back to the directory holding the link. A relative path stays relative.
std::string ResolveHostPath(std::string_view host_path) {
  std::string host = !host_path.empty() && host_path[0] == '/' ? "/" : "";
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= host_path.size()) {
    size_t end = host_path.find('/', start);
    if (end == std::string_view::npos) end = host_path.size();
    std::string_view part = host_path.substr(start, end - start);
    if (!part.empty()) parts.emplace_back(part);
    start = end + 1;
  }
  AppendComponents(host, parts);
  return host;
}

int HostError(int err, int drive, Access access, const std::string& host_path) {
  const bool write = access == Access::Write;
  const bool floppy = drive == DRIVE_A || drive == DRIVE_B;
  if (err == EROFS && write) return DiskCritical(drive, access, CRIT_WRITE_PROTECTED);
  // Tested before the switch, where the same errno is a plain ERR_ACCESS_DENIED: a refused write
  // on A or B is reported as a write-protected disk, on C as denied access.
  if ((err == EACCES || err == EPERM) && write && floppy) {
    return DiskCritical(drive, access, CRIT_WRITE_PROTECTED);
  }
  if (err == EIO) return DiskCritical(drive, access, write ? CRIT_GENERAL_FAILURE : CRIT_DATA_ERROR);
  switch (err) {
    // ENOENT does not tell which part is missing, so the parent decides: for "/d/X/Y" the result
    // is ERR_FILE_NOT_FOUND if "/d/X" is a directory, else ERR_PATH_NOT_FOUND.
    case ENOENT: return ParentIsDirectory(host_path) ? ERR_FILE_NOT_FOUND : ERR_PATH_NOT_FOUND;
    case ENOTDIR: return ERR_PATH_NOT_FOUND;
    case ENXIO: return ERR_FILE_NOT_FOUND;  // a FIFO with no reader, a socket: nothing to open
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY: return ERR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE: return ERR_TOO_MANY_OPEN_FILES;
    case EBADF: return ERR_INVALID_HANDLE;
    default: return ERR_GENERAL_FAILURE;
  }
}

void ResetPaths() { g_map.reset(); }

}  // namespace internal
}  // namespace platform::dos
