// Shared by the readers of the screen library's data files (messages,
// errors, help): their little-endian words, and the check of a file's
// offset table made when the file is opened.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace forms::library_files {

uint32_t U32(const uint8_t* b);
int16_t I16(const uint8_t* b);

// Up to `n` bytes of a file's data from `offset` (counted from the data
// base, as the file's own offsets are): fewer at the end of the file, none
// past it. False on a DOS error.
bool ReadData(int16_t handle, uint32_t base, int64_t offset, size_t n, std::vector<uint8_t>& bytes);

// Checks the table of offsets that a file's data begins with: entries of
// `entry_size` bytes indexed from the base, at most `entry_limit` of them.
// What they point at follows the table, so it ends where the lowest offset
// an entry names begins, or at the end of the file. `check` is given each
// entry and the data's length; it says whether what the entry names lies
// within the file, and gives the lowest offset it names (0 for none).
// False when an entry is cut by the end of the file, a read fails or
// `check` refuses an entry.
using EntryCheck = std::function<bool(const uint8_t* entry, int64_t data_length, int64_t& lowest)>;
bool CheckOffsetTable(int16_t handle, uint32_t base, size_t entry_size, size_t entry_limit,
                      const EntryCheck& check);

}  // namespace forms::library_files
