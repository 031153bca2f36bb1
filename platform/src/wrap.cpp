/*
 * Splits a text into spans that index into it: the outer loop takes one paragraph per '\n', and
 * the inner loop divides it into pieces no longer than the width.
 */
#include "wrap.h"

namespace platform {

std::vector<WrappedLine> WrapText(std::string_view text, int width, bool& cut) {
  std::vector<WrappedLine> lines;
  cut = false;
  const size_t w = width > 0 ? static_cast<size_t>(width) : 1;
  size_t para = 0;
  for (;;) {
    size_t nl = text.find('\n', para);
    size_t end = nl == std::string_view::npos ? text.size() : nl;
    size_t start = para;
    // An empty paragraph still yields a line, so "a\n" gives two lines and an empty text one.
    if (start == end) lines.push_back({start, 0});
    while (start < end) {
      if (end - start <= w) {
        lines.push_back({start, end - start});
        break;
      }
      // Last blank within reach; a blank right after a full line also breaks.
      size_t brk = std::string_view::npos;
      // Starts one past the last column: with width 5, "hello world" breaks at index 5 and keeps
      // "hello" whole.
      for (size_t i = start + w; i > start; --i) {
        if (text[i] == ' ') {
          brk = i;
          break;
        }
      }
      size_t next;
      if (brk == std::string_view::npos) {
        lines.push_back({start, w});
        cut = true;
        next = start + w;
      } else {
        size_t len = brk - start;
        while (len > 0 && text[start + len - 1] == ' ') --len;
        lines.push_back({start, len});
        next = brk;
      }
      while (next < end && text[next] == ' ') ++next;
      start = next;
    }
    if (nl == std::string_view::npos) break;
    para = nl + 1;
  }
  return lines;
}

}  // namespace platform
