// Edition data: the two editions of the programmer are built from the same
// code and differ only in what this returns. The record is the one source
// of an edition's data; the program installs its band limits at start.
#pragma once
#include <cstddef>

#include "personality/image.h"

namespace programmer {

struct EditionData {
  const char* version;      // "V4.00"
  const char* code_number;  // the programmer's own software code number
  const char* maker;        // maker name in the notices
  const char* const* messages;  // the built-in catalogue
  size_t message_count;
  personality::BandLimits band_limits;  // by band, and the UHF CB range
};

const EditionData& Edition();

}  // namespace programmer
