// Message texts come from data files and are used as formats: any text,
// with any arguments, must format without reading past what it was given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/format.h"
#include "platform/window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string out = platform::FormatText(text, {"A:", 12, -7, 'c', 65535L}, 399);
  if (out.size() > 399) __builtin_trap();
  for (int width : {1, 10, 68}) {
    platform::TextMeasure m = platform::MeasureWrappedText(out, width);
    if (m.widest > width) __builtin_trap();
  }
  return 0;
}
