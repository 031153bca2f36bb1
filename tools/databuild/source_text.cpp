/*
 * Cuts a source into lines and takes words, numbers and quoted texts off a line, each reader
 * moving the caller's position forward so that the next one carries on from there. parse_quoted
 * knows no line, so read_quoted catches its error and passes it to fail_at, which adds the line's
 * number and text.
 */
#include "source_text.h"

#include "source_lines.h"

namespace databuild {

std::vector<SourceLine> split_source_lines(std::string_view source, bool keep_blank) {
  std::vector<SourceLine> lines;
  int n = 0;
  size_t start = 0;
  // The bound is inclusive so that the piece after a final newline counts as a line: "a\n" gives
  // "a" and, with keep_blank, an empty line.
  while (start <= source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string line(source.substr(start, end - start));
    // Skipped lines are counted too, which keeps the numbers in errors true to the source.
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    bool blank = first == std::string::npos;
    bool comment = !blank && line[first] == '#';
    if (!comment && (!blank || keep_blank)) lines.push_back({n, line});
    if (end == source.size()) break;
    start = end + 1;
  }
  return lines;
}

void fail_at(const SourceLine& line, const std::string& why) {
  throw SourceError("line " + std::to_string(line.number) + ": " + why + ": " + line.text);
}

void skip_blanks(std::string_view s, size_t& pos) {
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
}

std::string read_word(std::string_view s, size_t& pos) {
  skip_blanks(s, pos);
  size_t start = pos;
  while (pos < s.size() && s[pos] != ' ' && s[pos] != '\t') ++pos;
  return std::string(s.substr(start, pos - start));
}

bool parse_number(const std::string& word, int64_t& out) {
  if (word.empty()) return false;
  // stoll throws both on a word without digits and on a value out of range; either becomes false.
  try {
    size_t used = 0;
    out = std::stoll(word, &used, 0);
    // stoll stops at the first character it can't use, so "12ab" would pass as 12 without this
    // comparison.
    return used == word.size();
  } catch (...) {
    return false;
  }
}

int64_t read_number(const SourceLine& line, size_t& pos, const char* what) {
  int64_t v = 0;
  if (!parse_number(read_word(line.text, pos), v)) fail_at(line, std::string("expected ") + what);
  return v;
}

std::string read_quoted(const SourceLine& line, size_t& pos) {
  skip_blanks(line.text, pos);
  try {
    std::string t = parse_quoted(line.text, pos);
    skip_blanks(line.text, pos);
    if (pos < line.text.size() && line.text[pos] != '#') fail_at(line, "text after the closing quote");
    return t;
  } catch (const SourceError& e) {
    fail_at(line, e.what());
  }
}

std::string parse_quoted(std::string_view s, size_t& pos) {
  if (pos >= s.size() || s[pos] != '"') throw SourceError("expected a quoted text");
  std::string out;
  for (++pos; pos < s.size(); ++pos) {
    char c = s[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash at the very end leaves the loop, and the text fails as unclosed.
    if (++pos >= s.size()) break;
    switch (s[pos]) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case 'x': {
        // pos is at the x here, so both digits must lie within the text at pos + 1 and pos + 2.
        if (pos + 2 >= s.size()) throw SourceError("short \\x escape");
        int v = std::stoi(std::string(s.substr(pos + 1, 2)), nullptr, 16);
        out += static_cast<char>(v);
        // Stops on the second digit; the loop's own step moves past it.
        pos += 2;
        break;
      }
      default: throw SourceError("unknown escape");
    }
  }
  throw SourceError("no closing quote");
}

}  // namespace databuild
