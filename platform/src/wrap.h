// Word wrapping shared by the window writer and the text measure, so that a
// measured box always holds the text written into it.
#pragma once
#include <string_view>
#include <vector>

namespace platform {

struct WrappedLine {
  size_t start = 0;
  size_t length = 0;
};

// Breaks text into lines of at most `width` characters: at '\n', and at
// blanks (which are dropped at the break); a word longer than the width is
// cut, and `cut` is set.
std::vector<WrappedLine> WrapText(std::string_view text, int width, bool& cut);

}  // namespace platform
