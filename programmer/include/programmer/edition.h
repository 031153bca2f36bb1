// Edition data: the two editions of the programmer are built from the same
// code and differ only in what this returns.
#pragma once
#include <cstddef>

namespace programmer {

struct EditionData {
  const char* version;      // "V4.00"
  const char* code_number;  // the programmer's own software code number
  const char* maker;        // maker name in the notices
  const char* const* messages;  // the built-in catalogue
  size_t message_count;
};

const EditionData& Edition();

}  // namespace programmer
