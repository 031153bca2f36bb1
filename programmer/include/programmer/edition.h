// Edition data: the two editions of the programmer are built from the same
// code and differ only in what this returns.
#pragma once

namespace programmer {

struct EditionData {
  const char* version;      // "V4.00"
  const char* code_number;  // the programmer's own software code number
  const char* maker;        // maker name in the notices
};

const EditionData& Edition();

}  // namespace programmer
