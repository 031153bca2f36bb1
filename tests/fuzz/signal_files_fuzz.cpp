// The signal-file check at start-up: any pair of files gives one of its
// four answers. The first two bytes give the index file's length.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "personality/signal_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::Machine m;
  if (size < 2) return 0;
  m.Reset();
  size_t index_length = (static_cast<size_t>(data[0]) << 8 | data[1]) % (size - 1);
  m.Write("signal.ndx", data + 2, index_length);
  m.Write("signal.dta", data + 2 + index_length, size - 2 - index_length);
  int r = personality::check_signal_files();
  if (r != 0 && r != 1) __builtin_trap();
  return 0;
}
