#include "platform/file_set.h"

#include <algorithm>
#include <vector>

#include "platform/dos.h"

namespace platform {
namespace {

// What the journal says of each file: it stood there before the save.
constexpr uint8_t FILE_WAS_THERE = '1';
constexpr uint8_t FILE_WAS_NEW = '0';

// Whether a file is there. A drive that fails the question (not ready, a
// refused disk) ends the settle: asking again would only ask the user again.
enum class Presence : uint8_t { THERE, ABSENT, UNKNOWN };

Presence presence_of(std::string_view path) {
  dos::FileStatus status;
  const int result = dos::GetFileStatus(path, status);
  if (result == dos::ERR_NONE) return status.exists && !status.is_directory ? Presence::THERE : Presence::UNKNOWN;
  if (result == dos::ERR_FILE_NOT_FOUND || result == dos::ERR_PATH_NOT_FOUND) return Presence::ABSENT;
  return Presence::UNKNOWN;
}

// The journal's flags, one a file; every file counted as there before when
// the journal cannot be read whole: it is written before anything is
// renamed, so a torn one means nothing was, and no file may then be taken
// for a new one.
std::vector<bool> read_journal(std::string_view journal, size_t count) {
  std::vector<bool> there(count, true);
  int16_t handle = -1;
  if (dos::Open(journal, dos::OPEN_READ, handle) != dos::ERR_NONE) return there;
  std::vector<uint8_t> flags(count + 1);
  size_t got = 0;
  const bool read = dos::Read(handle, flags.data(), flags.size(), got) == dos::ERR_NONE;
  dos::Close(handle);
  if (!read || got != count) return there;
  for (size_t i = 0; i < count; ++i) {
    if (flags[i] != FILE_WAS_THERE && flags[i] != FILE_WAS_NEW) return std::vector<bool>(count, true);
    there[i] = flags[i] == FILE_WAS_THERE;
  }
  return there;
}

// One file of an unfinished save back as it was. Each step can be cut off
// and done again: the twins say how far the save (or an earlier undo) got.
bool undo_file(const std::string& path, bool was_there, bool& changed) {
  const std::string temporary = twin_path(path, TEMPORARY_MARK);
  const std::string backup = twin_path(path, BACKUP_MARK);
  const Presence new_file = presence_of(temporary);
  const Presence old_file = presence_of(backup);
  if (new_file == Presence::UNKNOWN || old_file == Presence::UNKNOWN) return false;
  if (new_file == Presence::THERE) {
    changed = true;
    if (dos::DeleteFile(temporary) != dos::ERR_NONE) return false;
  }
  if (old_file == Presence::THERE) {
    changed = true;
    return dos::RenameFile(backup, path) == dos::ERR_NONE;
  }
  // The new file was renamed into the place of none: it goes.
  if (new_file == Presence::ABSENT && !was_there) {
    const Presence placed = presence_of(path);
    if (placed == Presence::UNKNOWN) return false;
    if (placed == Presence::THERE) {
      changed = true;
      return dos::DeleteFile(path) == dos::ERR_NONE;
    }
  }
  return true;
}

// Twins beside a file that no save is using. A backup without its file is
// the file itself (never seen, but never lost either).
bool remove_twins(const std::string& path, bool& changed) {
  const std::string temporary = twin_path(path, TEMPORARY_MARK);
  const std::string backup = twin_path(path, BACKUP_MARK);
  const Presence new_file = presence_of(temporary);
  const Presence old_file = presence_of(backup);
  if (new_file == Presence::UNKNOWN || old_file == Presence::UNKNOWN) return false;
  bool ok = true;
  if (new_file == Presence::THERE) {
    changed = true;
    ok = dos::DeleteFile(temporary) == dos::ERR_NONE;
  }
  if (old_file == Presence::THERE) {
    changed = true;
    const Presence file = presence_of(path);
    if (file == Presence::ABSENT) ok = dos::RenameFile(backup, path) == dos::ERR_NONE && ok;
    else if (file == Presence::THERE) ok = dos::DeleteFile(backup) == dos::ERR_NONE && ok;
    else ok = false;
  }
  return ok;
}

// Where the name of a DOS path starts, after its directory.
size_t name_start(std::string_view path) {
  const size_t slash = path.find_last_of("\\/:");
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// The directory of the journal and of every file to the disk, each
// directory once (as the paths spell it).
bool commit_directories(std::span<const std::string> paths, std::string_view journal) {
  std::vector<std::string_view> committed;
  const auto commit = [&committed](std::string_view path) {
    const std::string_view directory = path.substr(0, name_start(path));
    if (std::find(committed.begin(), committed.end(), directory) != committed.end()) return true;
    committed.push_back(directory);
    return dos::CommitDirectoryOf(path) == dos::ERR_NONE;
  };
  return commit(journal) && std::all_of(paths.begin(), paths.end(), commit);
}

void delete_temporaries(std::span<const FileWrite> files, size_t count) {
  for (size_t i = 0; i < count; ++i) dos::DeleteFile(twin_path(files[i].path, TEMPORARY_MARK));
}

std::vector<std::string> paths_of(std::span<const FileWrite> files) {
  std::vector<std::string> paths;
  for (const FileWrite& f : files) paths.push_back(f.path);
  return paths;
}

// Step 3: every old file to its backup and the new one into its place.
bool put_new_files_in_place(std::span<const FileWrite> files, const std::vector<bool>& was_there) {
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& path = files[i].path;
    if (was_there[i] && dos::RenameFile(path, twin_path(path, BACKUP_MARK)) != dos::ERR_NONE) return false;
    if (dos::RenameFile(twin_path(path, TEMPORARY_MARK), path) != dos::ERR_NONE) return false;
  }
  return true;
}

}  // namespace

bool write_synced_file(std::string_view path, std::span<const uint8_t> bytes) {
  int16_t handle = -1;
  if (dos::Create(path, 0, handle) != dos::ERR_NONE) return false;
  size_t written = 0;
  // Fewer bytes written than asked is a full disk.
  bool ok = dos::Write(handle, bytes.data(), bytes.size(), written) == dos::ERR_NONE && written == bytes.size() &&
            dos::Commit(handle) == dos::ERR_NONE;
  ok = dos::Close(handle) == dos::ERR_NONE && ok;
  if (!ok) dos::DeleteFile(path);
  return ok;
}

bool save_file(std::string_view path, std::string_view temporary, std::span<const uint8_t> bytes) {
  if (!write_synced_file(temporary, bytes)) return false;
  if (dos::RenameFile(temporary, path) != dos::ERR_NONE) {
    dos::DeleteFile(temporary);
    return false;
  }
  // The rename is the save: from here on the file read is the new one,
  // whole. A sync that fails may let a power cut bring the old one back,
  // whole too, but undoes nothing now, so the save has not failed.
  dos::CommitDirectoryOf(path);
  return true;
}

std::string twin_path(std::string_view path, char mark) {
  const size_t dot = path.find('.', name_start(path));
  std::string twin(path.substr(0, dot));
  twin += '.';
  twin += mark;
  if (dot != std::string_view::npos) twin += path.substr(dot + 1, 2);
  return twin;
}

bool save_file_set(std::span<const FileWrite> files, std::string_view journal) {
  const std::vector<std::string> paths = paths_of(files);
  for (size_t i = 0; i < files.size(); ++i) {
    if (!write_synced_file(twin_path(files[i].path, TEMPORARY_MARK), files[i].bytes)) {
      delete_temporaries(files, i);
      return false;
    }
  }
  std::vector<bool> was_there;
  std::vector<uint8_t> flags;
  bool known = true;
  for (const std::string& path : paths) {
    const Presence p = presence_of(path);
    // A directory in a file's place, or a drive that stopped answering.
    known = known && p != Presence::UNKNOWN;
    was_there.push_back(p == Presence::THERE);
    flags.push_back(p == Presence::THERE ? FILE_WAS_THERE : FILE_WAS_NEW);
  }
  if (!known || !write_synced_file(journal, flags)) {
    delete_temporaries(files, files.size());
    return false;
  }
  // Until the journal goes, the old set can still be put back whole. The
  // journal and the new files are on the disk before anything is renamed,
  // and the renames before the journal goes.
  if (!commit_directories(paths, journal) || !put_new_files_in_place(files, was_there) ||
      !commit_directories(paths, journal) || dos::DeleteFile(journal) != dos::ERR_NONE) {
    settle_file_set(paths, journal);
    return false;
  }
  // The journal's deletion is the save: from here on every file read is
  // new and whole. A sync that fails may let a power cut bring the journal
  // back, and with it the whole old set, but undoes nothing now, so the
  // save has not failed.
  commit_directories(paths, journal);
  for (size_t i = 0; i < files.size(); ++i)
    if (was_there[i]) dos::DeleteFile(twin_path(paths[i], BACKUP_MARK));
  return true;
}

bool settle_file_set(std::span<const std::string> paths, std::string_view journal) {
  const Presence unfinished = presence_of(journal);
  if (unfinished == Presence::UNKNOWN) return false;
  bool changed = false;
  if (unfinished == Presence::ABSENT) {
    for (const std::string& path : paths)
      if (!remove_twins(path, changed)) break;
    return changed;
  }
  changed = true;
  const std::vector<bool> was_there = read_journal(journal, paths.size());
  bool undone = true;
  for (size_t i = 0; i < paths.size() && undone; ++i) undone = undo_file(paths[i], was_there[i], changed);
  // A journal stays until every file is back, on the disk: the next settle
  // goes on.
  if (undone && commit_directories(paths, journal)) dos::DeleteFile(journal);
  return changed;
}

}  // namespace platform
