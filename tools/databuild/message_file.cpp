/*
 * Packs numbered texts into a table of 4-byte offsets followed by the zero-ended texts, all behind
 * a kit header. The builder takes the number less 0x8000 as the table index without a check, so it
 * relies on the range the reader enforces.
 */
#include "message_file.h"

#include "source_lines.h"

namespace databuild {

std::map<int, std::string> read_library_messages(std::string_view source) {
  std::map<int, std::string> out;
  for (const SourceLine& line : split_source_lines(source, false)) {
    size_t pos = 0;
    int64_t n = read_number(line, pos, "a message number");
    if (n < 0x8000 || n > 0xFFF4) fail_at(line, "library numbers run from 0x8000");
    std::string text = read_quoted(line, pos);
    if (text.size() > 255) fail_at(line, "text longer than 255 characters");
    if (!out.emplace(static_cast<int>(n), text).second) fail_at(line, "number given twice");
  }
  return out;
}

Bytes build_message_file(const std::map<int, std::string>& messages, uint8_t major, uint8_t minor) {
  Bytes b = build_kit_header(2, major, minor);
  int highest = messages.empty() ? -1 : messages.rbegin()->first - 0x8000;
  Bytes data(static_cast<size_t>(highest + 1) * 4, 0);
  for (const auto& [n, text] : messages) {
    // Offsets count from the table's start, not the header's: with 0x8000 and 0x8002 the table is
    // 12 bytes, the first text lies at 12 and slot 1 stays 0.
    put_u32(data, static_cast<size_t>(n - 0x8000) * 4, static_cast<uint32_t>(data.size()));
    data.insert(data.end(), text.begin(), text.end());
    data.push_back(0);
  }
  data.push_back(0);  // every text has at least two readable bytes
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

}  // namespace databuild
