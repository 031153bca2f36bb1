// The line reader the format parsers share; private to the data builder.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "source_text.h"

namespace databuild {

// A line of a source with its number, for the error it may get.
struct SourceLine {
  int number;
  std::string text;
};

// The lines of a source, comments and blank lines kept out unless
// `keep_blank`.
std::vector<SourceLine> split_source_lines(std::string_view source, bool keep_blank);
// A SourceError naming the line, its number and why.
[[noreturn]] void fail_at(const SourceLine& line, const std::string& why);
void skip_blanks(std::string_view s, size_t& pos);
// The next word (up to a blank) from pos; empty at the end of the line.
std::string read_word(std::string_view s, size_t& pos);
// A whole word as a number in C notation (decimal, 0x hex, 0 octal).
bool parse_number(const std::string& word, int64_t& out);
// The next word as a number; the line fails with "expected `what`".
int64_t read_number(const SourceLine& line, size_t& pos, const char* what);
// The quoted text at pos, which must end the line (a comment may follow).
std::string read_quoted(const SourceLine& line, size_t& pos);

}  // namespace databuild
