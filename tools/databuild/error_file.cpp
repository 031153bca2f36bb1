/*
 * Parses error classes into a map keyed by class number, then lays that map out as a table of
 * offsets followed by names and message entries. The reader throws on a bad source, while the
 * builder checks nothing and relies on keys of 0x8000 or more. The two share the marker values -1
 * and -2, which the reader stores in the message field of the entry that ends a class.
 */
#include "error_file.h"

#include "source_lines.h"

namespace databuild {

std::map<int, ErrorClass> read_error_classes(std::string_view source) {
  std::map<int, ErrorClass> out;
  // Points at a map node, which later insertions do not move.
  ErrorClass* current = nullptr;
  // Starts true so that the first class line passes the check for an unfinished class before it.
  bool ended = true;
  for (const SourceLine& line : split_source_lines(source, false)) {
    size_t pos = 0;
    std::string w = read_word(line.text, pos);
    if (w == "class") {
      if (!ended) fail_at(line, "the class before has no default or fallback");
      int64_t n = read_number(line, pos, "a class number");
      if (n < 0x8000 || n > 0xFFFF) fail_at(line, "classes run from 0x8000");
      std::string name = read_quoted(line, pos);
      if (name.size() > 40) fail_at(line, "class name longer than 40 characters");
      auto [it, fresh] = out.emplace(static_cast<int>(n), ErrorClass{name, {}});
      if (!fresh) fail_at(line, "class given twice");
      current = &it->second;
      ended = false;
      continue;
    }
    if (!current || ended) fail_at(line, "entry outside a class");
    if (w == "code") {
      int64_t code = read_number(line, pos, "a code");
      int64_t msg = read_number(line, pos, "a message number");
      current->entries.push_back({static_cast<int16_t>(code), static_cast<int16_t>(msg)});
    } else if (w == "default") {
      int64_t msg = read_number(line, pos, "a message number");
      // The message number goes in the code field, and -2 marks it as such: default 0x0102 becomes
      // {0x0102, -2}.
      current->entries.push_back({static_cast<int16_t>(msg), -2});
      ended = true;
    } else if (w == "fallback") {
      current->entries.push_back({0, -1});
      ended = true;
    } else {
      fail_at(line, "expected class, code, default or fallback");
    }
  }
  if (!ended) throw SourceError("the last class has no default or fallback");
  return out;
}

Bytes build_error_file(const std::map<int, ErrorClass>& classes) {
  Bytes b = build_kit_header(3, 1, 0);
  int highest = classes.empty() ? -1 : classes.rbegin()->first - 0x8000;
  // One 8-byte slot for each number from 0x8000 to the highest class, left zero where a number is
  // not used. With 0x8002 alone, 24 bytes are reserved, its slot is at 16 and its name starts at
  // 24. An empty map gives no table.
  Bytes data(static_cast<size_t>(highest + 1) * 8, 0);
  for (const auto& [n, cls] : classes) {
    size_t slot = static_cast<size_t>(n - 0x8000) * 8;
    put_u32(data, slot, static_cast<uint32_t>(data.size()));
    data.insert(data.end(), cls.name.begin(), cls.name.end());
    data.push_back(0);
    if (cls.name.empty()) data.push_back(0);
    // Both offsets in a slot count from the start of data, so the header's length is not included.
    put_u32(data, slot + 4, static_cast<uint32_t>(data.size()));
    for (const ErrorEntry& e : cls.entries) {
      size_t at = data.size();
      put_u16(data, at, static_cast<uint16_t>(e.code));
      put_u16(data, at + 2, static_cast<uint16_t>(e.message));
    }
  }
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

}  // namespace databuild
