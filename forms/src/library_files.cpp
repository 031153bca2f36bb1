/*
 * Decodes little-endian integers and vets the offset table at the head of a data file before
 * lookups rely on it. CheckOffsetTable fetches the table with one ReadData call, then walks it in
 * memory and hands each entry to the caller's check. Nothing is kept between calls; the handle
 * stays the caller's, with its file position moved.
 */
#include "library_files.h"

#include <algorithm>

#include "platform/dos.h"

namespace forms::library_files {

namespace dos = platform::dos;

uint32_t U32(const uint8_t* b) {
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

int16_t I16(const uint8_t* b) { return static_cast<int16_t>(b[0] | b[1] << 8); }

bool ReadData(int16_t handle, uint32_t base, int64_t offset, size_t n, std::vector<uint8_t>& bytes) {
  const int64_t position = static_cast<int64_t>(base) + offset;
  int64_t reached = -1;
  size_t got = 0;
  bytes.resize(n);
  if (dos::Seek(handle, position, dos::SEEK_FROM_START, reached) != 0 || reached != position ||
      dos::Read(handle, bytes.data(), n, got) != 0)
    return false;
  // A short read still succeeds; the vector's size tells how much came.
  bytes.resize(got);
  return true;
}

bool CheckOffsetTable(int16_t handle, uint32_t base, size_t entry_size, size_t entry_limit,
                      const EntryCheck& check) {
  int64_t file_length = 0;
  if (dos::FileLength(handle, file_length) != 0 || file_length < static_cast<int64_t>(base)) return false;
  const int64_t data_length = file_length - base;
  const int64_t table_limit = static_cast<int64_t>(entry_size * entry_limit);
  std::vector<uint8_t> table;
  if (!ReadData(handle, base, 0, static_cast<size_t>(std::min(data_length, table_limit)), table)) return false;
  const int64_t table_read = static_cast<int64_t>(table.size());
  int64_t table_end = data_length;
  for (int64_t at = 0; at < table_end && at < table_limit; at += static_cast<int64_t>(entry_size)) {
    if (at + static_cast<int64_t>(entry_size) > table_read) return false;
    int64_t lowest = 0;
    if (!check(table.data() + at, data_length, lowest)) return false;
    // The end only moves down: with 4-byte entries, a lowest offset of 40 leaves entries 0 to 9.
    if (lowest != 0) table_end = std::min(table_end, lowest);
  }
  return true;
}

}  // namespace forms::library_files
