// The driver overlay: any content loads or is refused, never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::Machine m;
  m.Reset();
  m.Write("$RUN.OVL", data, size);
  std::string text;
  int r = platform::LoadDriverOverlay(text);
  if (r < -3 || r > 0 || text.size() > 5) __builtin_trap();
  return 0;
}
