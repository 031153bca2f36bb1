// The screen library's error file (SYS$ERR.DAT) from its source.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "file_io.h"
#include "source_text.h"

namespace databuild {

// Error classes: `class 0x80NN "name"`, then `code C 0xMMMM`, and one
// `default 0xMMMM` (any code: that message) or `fallback` (any code: the
// generic message) to end the table.
struct ErrorEntry {
  int16_t code = 0;
  int16_t message = 0;
};
struct ErrorClass {
  std::string name;
  std::vector<ErrorEntry> entries;
};
std::map<int, ErrorClass> read_error_classes(std::string_view source);
Bytes build_error_file(const std::map<int, ErrorClass>& classes);

}  // namespace databuild
