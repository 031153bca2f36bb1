#include "catalogue.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "source_lines.h"

namespace databuild {
namespace {

bool is_catalogue_name(std::string_view word) {
  // MSG_ goes before it, so a name may start with a digit.
  if (word.empty()) return false;
  return std::all_of(word.begin(), word.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

// One line of a catalogue source: number, then the name (an untagged line)
// or the edition tag, then the text.
struct CatalogueLine {
  int64_t number = 0;
  std::string tag;   // "v3", "v4" or empty
  std::string name;  // untagged lines only
  std::string text;
};

CatalogueLine parse_catalogue_line(const SourceLine& line) {
  CatalogueLine parsed;
  size_t pos = 0;
  parsed.number = read_number(line, pos, "a message number");
  if (parsed.number < 0 || parsed.number > 0x7FFF) fail_at(line, "number out of range");
  const std::string word = read_word(line.text, pos);
  if (word == "v3" || word == "v4") parsed.tag = word;
  else if (is_catalogue_name(word)) parsed.name = word;
  else fail_at(line, "expected the message's name (capitals, digits, _) or an edition tag");
  parsed.text = read_quoted(line, pos);
  return parsed;
}

// The values of messages 0 to the highest in order; a gap is an error.
std::vector<std::string> list_by_number(const std::map<int64_t, std::string>& by_number) {
  std::vector<std::string> out;
  for (const auto& [n, value] : by_number) {
    if (n != static_cast<int64_t>(out.size()))
      throw SourceError("message " + std::to_string(out.size()) + " is missing");
    out.push_back(value);
  }
  return out;
}

}  // namespace

std::vector<std::string> read_catalogue(std::string_view source, std::string_view edition) {
  std::map<int64_t, std::string> common, own;
  for (const SourceLine& line : split_source_lines(source, false)) {
    const CatalogueLine parsed = parse_catalogue_line(line);
    if (!parsed.tag.empty() && parsed.tag != edition) continue;
    auto& target = parsed.tag.empty() ? common : own;
    if (!target.emplace(parsed.number, parsed.text).second) fail_at(line, "number given twice");
  }
  for (auto& [n, t] : own) common[n] = t;
  return list_by_number(common);
}

std::vector<std::string> read_catalogue_names(std::string_view source) {
  std::map<int64_t, std::string> names;
  std::set<std::string> seen;
  for (const SourceLine& line : split_source_lines(source, false)) {
    const CatalogueLine parsed = parse_catalogue_line(line);
    if (!parsed.tag.empty()) continue;
    if (!seen.insert(parsed.name).second) fail_at(line, "name given twice: " + parsed.name);
    if (!names.emplace(parsed.number, parsed.name).second) fail_at(line, "number given twice");
  }
  return list_by_number(names);
}

std::string build_catalogue_names_header(const std::vector<std::string>& names, std::string_view ns) {
  std::ostringstream out;
  out << "// Made by the data builder from the catalogue source; do not edit.\n"
      << "// The names of the catalogue's messages: MSG_ and the name the source gives.\n"
      << "#pragma once\n#include <cstdint>\n\nnamespace " << ns << " {\n\n";
  for (size_t i = 0; i < names.size(); ++i) out << "constexpr int16_t MSG_" << names[i] << " = " << i << ";\n";
  out << "\n}  // namespace " << ns << "\n";
  return out.str();
}

std::string build_catalogue_cpp(const std::vector<std::string>& texts, std::string_view ns,
                                std::string_view symbol) {
  std::ostringstream out;
  out << "// Made by the data builder from the catalogue source; do not edit.\n"
      << "#include <cstddef>\n\nnamespace " << ns << " {\n\n"
      << "extern const char* const " << symbol << "[];\n"
      << "extern const size_t " << symbol << "_COUNT;\n\n"
      << "const char* const " << symbol << "[] = {\n";
  for (size_t i = 0; i < texts.size(); ++i)
    out << "    /* " << i << " */ " << format_cpp_literal(texts[i]) << ",\n";
  out << "};\nconst size_t " << symbol << "_COUNT = " << texts.size() << ";\n\n}  // namespace " << ns
      << "\n";
  return out.str();
}

std::string format_cpp_literal(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c >= 0x7F || c == '?') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);  // octal: never runs into the next digit
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace databuild
