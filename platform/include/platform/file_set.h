// Saving files so that a failure, or the program killed at any moment,
// never leaves a torn one, and files that belong together are all old or
// all new. Everything goes through the DOS layer (DOS paths, its errors,
// its critical-error handler and its fault injection).
//
// A renamed or deleted name is only safe on the disk once its directory is
// synced too, so each step below that renames or deletes ends with that.
//
// A set of files is saved as one with a journal beside them:
//   1. every new file is written to its temporary twin (NAME.$EX) and synced;
//   2. the journal is written: which of the files stood there before; the
//      directory is synced;
//   3. each old file is renamed to its backup twin (NAME.~EX) and the new
//      one renamed into its place; the directory is synced;
//   4. the journal is deleted: from here on the set is the new one; the
//      directory is synced;
//   5. the backups are deleted.
// While a journal stands, the set is not saved: settling it puts every old
// file back and removes the new ones. Without a journal, twins left beside
// the files are only leftovers and go.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Creates (or truncates) `path`, writes every byte, syncs and closes it.
// False when any of that fails; the file is then gone.
bool write_synced_file(std::string_view path, std::span<const uint8_t> bytes);

// Saves one file: its bytes written to `temporary` and synced, renamed over
// `path`, the directory synced. False when `path` keeps its old bytes (or
// stays absent); the temporary is then gone.
bool save_file(std::string_view path, std::string_view temporary, std::span<const uint8_t> bytes);

// A file of a set and its new bytes.
struct FileWrite {
  std::string path;
  std::span<const uint8_t> bytes;
};

// NAME.EXT with its extension's first two characters behind `mark`:
// "JOB.HWR" and '$' give "JOB.$HW"; a name without an extension gets the
// mark alone ("JOB.$").
std::string twin_path(std::string_view path, char mark);
constexpr char TEMPORARY_MARK = '$';
constexpr char BACKUP_MARK = '~';

// Saves the files as one: true when every file holds its new bytes; false
// when the save failed, and then every file is as it was (or, if putting
// one back failed too, the journal stays and the next settle does it).
// Callers settle an interrupted earlier save first, before they read the
// files they are about to replace.
bool save_file_set(std::span<const FileWrite> files, std::string_view journal);

// Puts the set right after an interrupted save: with its journal, every
// old file back and the new ones gone; without, the leftover twins gone.
// True when it found anything to put right.
bool settle_file_set(std::span<const std::string> paths, std::string_view journal);

}  // namespace platform
