// Directory search the DOS way: 8.3 names matched in their 11-character
// blank-padded form, so "*" fills a part with '?' and '?' also matches the
// padding.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "dos_internal.h"

namespace platform::dos {
namespace {

// Searches a host directory for names that fit a DOS pattern. FindFirst splits the pattern,
// resolves its directory and stores the sorted matching names in the caller's FindData. FindNext
// hands them out one at a time and looks at an entry's type and size only then. The search state
// lives in that FindData, so the same object must be passed to the calls that continue the search.
constexpr size_t NAME_LENGTH = 8;
constexpr size_t EXTENSION_LENGTH = 3;
constexpr std::string_view INVALID_NAME_CHARS = "\".*+,/:;<=>?[\\]|";

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// One part of the padded form: up to `length` characters; '*' fills the
// rest with '?'.
std::string PaddedPart(std::string_view part, size_t length) {
  std::string out;
  for (char c : part) {
    if (out.size() == length) break;
    if (c == '*') {
      out.resize(length, '?');
      break;
    }
    out += Upper(c);
  }
  out.resize(length, ' ');
  return out;
}

// The 11-character form of a name or pattern; a pattern's extension ends at
// a second '.', as DOS parses it.
std::string PaddedForm(std::string_view name) {
  // The special names are padded whole, because splitting them at the dot would leave an empty
  // base. "*.E2R" takes the other way and becomes eight '?' followed by "E2R".
  if (name == "." || name == "..") return PaddedPart(name, NAME_LENGTH + EXTENSION_LENGTH);
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension;
  if (dot != std::string_view::npos) {
    extension = name.substr(dot + 1);
    extension = extension.substr(0, extension.find('.'));
  }
  return PaddedPart(base, NAME_LENGTH) + PaddedPart(extension, EXTENSION_LENGTH);
}

// Only the pattern's '?' is a wildcard. Both strings must have the same padded length, since the
// name is indexed by the pattern's size.
bool PaddedMatch(const std::string& pattern, const std::string& name) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

bool ValidNameChar(char c) {
  auto byte = static_cast<unsigned char>(c);
  // Rejects blanks, control characters and bytes outside ASCII; the '.' in the list also rules out
  // a second dot.
  return byte > 0x20 && byte < 0x7F && INVALID_NAME_CHARS.find(c) == std::string_view::npos;
}

// Splits "a:\dir\*.E2R" into "a:\dir\" and "*.E2R".
void SplitPattern(std::string_view pattern, std::string_view& directory, std::string_view& name) {
  // With a drive but no slash the cut falls after the colon: "a:*.E2R" gives "a:" and "*.E2R".
  size_t start = pattern.size() >= 2 && pattern[1] == ':' ? 2 : 0;
  size_t slash = pattern.find_last_of("\\/");
  size_t cut = slash == std::string_view::npos || slash < start ? start : slash + 1;
  directory = pattern.substr(0, cut);
  name = pattern.substr(cut);
}

std::string JoinHost(const std::string& directory, const std::string& name) {
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// The entry's attributes and size, or false when the search skips it:
// a link counts only when it leads to a regular file, and is never a
// directory, so nothing descends through one.
bool Describe(const std::string& host, uint8_t search, uint8_t& attributes, int64_t& size) {
  struct stat st {};
  if (::lstat(host.c_str(), &st) != 0) return false;
  // For a link, stat replaces the link's own data in st, so the size and the read-only bit below
  // are those of the file it leads to.
  if (S_ISLNK(st.st_mode) && (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) return false;
  if (S_ISDIR(st.st_mode)) {
    // Directories appear only when the search asks for them, while read-only files are listed
    // whatever the search attributes say.
    if (!(search & ATTR_DIRECTORY)) return false;
    attributes = ATTR_DIRECTORY;
    size = 0;
  } else if (S_ISREG(st.st_mode)) {
    attributes = 0;
    size = static_cast<int64_t>(st.st_size);
  } else {
    return false;
  }
  if (internal::IsReadOnlyMode(st.st_mode)) attributes |= ATTR_READ_ONLY;
  return true;
}

int ListMatches(const internal::Target& target, std::string_view name_pattern, uint8_t search,
                std::vector<std::string>& names) {
  DIR* dir = internal::Injected(FaultPoint::ListDirectory, target.host) ? nullptr : ::opendir(target.host.c_str());
  if (!dir) {
    // A directory that is missing is an ordinary DOS result and does not go through HostError.
    if (errno == ENOENT || errno == ENOTDIR) return ERR_PATH_NOT_FOUND;
    return internal::HostError(errno, target.drive, internal::Access::Read, target.host);
  }
  const std::string padded = PaddedForm(name_pattern);
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    // IsDosName also drops "." and "..", whose base is empty, so adding them below cannot list
    // them twice.
    if (IsDosName(name) && PaddedMatch(padded, PaddedForm(name))) names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end(), internal::NameLess);
  // DOS lists "." and ".." first in every directory but the root.
  if ((search & ATTR_DIRECTORY) && target.depth > 0) {
    // Each is inserted at the front, so going through ".." first leaves "." at the head of the
    // list.
    for (const char* special : {"..", "."}) {
      if (PaddedMatch(padded, PaddedForm(special))) names.insert(names.begin(), special);
    }
  }
  return ERR_NONE;
}

}  // namespace

namespace internal {

int ListHostDirectory(const std::string& host, std::vector<std::string>& names) {
  DIR* dir = ::opendir(host.c_str());
  if (dir == nullptr) return errno;
  // readdir returns null both at the end and on an error, and only errno tells them apart. It is
  // therefore cleared before each call and saved before closedir can change it.
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
    errno = 0;
  }
  int err = errno;
  ::closedir(dir);
  return err;
}

}  // namespace internal

bool IsEmptyDirectory(std::string_view path) {
  internal::Target target;
  if (internal::Resolve(path, internal::Access::Read, target) != ERR_NONE) return false;
  // A link to a directory is no directory that RemoveDirectory takes.
  struct stat st {};
  if (::lstat(target.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  std::vector<std::string> names;
  // A directory that cannot be listed counts as not empty.
  return internal::ListHostDirectory(target.host, names) == 0 && names.empty();
}

bool IsDosName(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > NAME_LENGTH) return false;
  // A dot needs an extension after it, so "A." is refused. "A.B.C" passes the length check with
  // "B.C" but fails on the dot inside it.
  if (dot != std::string_view::npos && (extension.empty() || extension.size() > EXTENSION_LENGTH)) {
    return false;
  }
  return std::all_of(base.begin(), base.end(), ValidNameChar) &&
         std::all_of(extension.begin(), extension.end(), ValidNameChar);
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  // A name that DOS could not have matches no pattern, not even "*.*". Letter case is ignored
  // because both padded forms are in upper case.
  if (name != "." && name != ".." && !IsDosName(name)) return false;
  return PaddedMatch(PaddedForm(pattern), PaddedForm(name));
}

int FindFirst(std::string_view pattern, uint8_t attributes, FindData& find) {
  find = FindData{};
  std::string_view directory;
  std::string_view name_pattern;
  SplitPattern(pattern, directory, name_pattern);
  internal::Target target;
  if (int result = internal::Resolve(directory, internal::Access::Read, target); result != ERR_NONE) {
    return result;
  }
  // The names are collected once, so files created later do not appear in this search.
  if (int result = ListMatches(target, name_pattern, attributes, find.pending); result != ERR_NONE) {
    return result;
  }
  find.directory = target.host;
  find.search_attributes = attributes;
  return FindNext(find);
}

int FindNext(FindData& find) {
  while (find.next < find.pending.size()) {
    const std::string& name = find.pending[find.next++];
    uint8_t attributes = 0;
    int64_t size = 0;
    // An entry deleted since the listing, or of a kind the search leaves out, is passed over. If
    // none remains, even FindFirst returns ERR_NO_MORE_FILES.
    if (!Describe(JoinHost(find.directory, name), find.search_attributes, attributes, size)) continue;
    find.name = name;
    find.attributes = attributes;
    find.size = size;
    return ERR_NONE;
  }
  return ERR_NO_MORE_FILES;
}

}  // namespace platform::dos
