// Bytes and files: the little-endian writers, the header the screen
// library's files begin with, a source read whole and a built file written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

using Bytes = std::vector<uint8_t>;

// Both grow `b` to hold the value at `at`.
void put_u16(Bytes& b, size_t at, uint16_t v);  // little-endian
void put_u32(Bytes& b, size_t at, uint32_t v);  // little-endian

// The common header: free text, 0x1A, 01 23 FA, type, major, minor.
Bytes build_kit_header(uint8_t type, uint8_t major, uint8_t minor,
                       std::string_view free_text = "WQ530 screen library data\r\n");

std::string read_text_file(const std::string& path);
// Through a temporary file beside it, so that a failed build leaves no
// half-written file.
void write_file(const std::string& path, const Bytes& bytes);

}  // namespace databuild
