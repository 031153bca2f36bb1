// The text every source is written in: lines of words, numbers and quoted
// texts with C escapes, and the error a source that breaks its rules gets.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace databuild {

struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses a quoted text with C escapes (\n \r \t \" \\ \xHH) starting at
// `pos` (at the opening quote); advances pos past the closing quote.
std::string parse_quoted(std::string_view line, size_t& pos);

}  // namespace databuild
