/*
 * Reads pairs of serial and configuration key, then writes the same pairs as two sorted tables,
 * one for lookup by key and one by serial. The reader enforces that keys and serials match one to
 * one; the builder accepts any entries, duplicates included. Records are 14 bytes in both tables,
 * and the trailer is also 14 bytes, so file sizes stay a multiple of 14.
 */
#include "hardware_files.h"

#include <algorithm>
#include <optional>
#include <string>

#include "hwselect/config_key.h"
#include "source_lines.h"

namespace databuild {
namespace {

// The next key byte of a line, in hex.
uint8_t read_key_byte(const SourceLine& line, size_t& pos) {
  std::string w = read_word(line.text, pos);
  int64_t v = 0;
  // Exactly two characters are required, and the prefix makes them hex: "10" gives 16, while "5"
  // or "0x10" is refused.
  if (w.size() != 2 || !parse_number("0x" + w, v)) fail_at(line, "expected 11 key bytes in hex");
  return static_cast<uint8_t>(v);
}

// A record: 00, the serial big-endian.
void put_code(Bytes& b, uint16_t serial) {
  // Serial 258 (0x0102) is stored as 00 01 02.
  b.push_back(0);
  b.push_back(static_cast<uint8_t>(serial >> 8));
  b.push_back(static_cast<uint8_t>(serial));
}

}  // namespace

std::vector<HardwareCodeEntry> read_hardware_codes(std::string_view source) {
  std::vector<HardwareCodeEntry> entries;
  for (const SourceLine& line : split_source_lines(source, false)) {
    size_t pos = 0;
    int64_t serial = read_number(line, pos, "a serial");
    if (serial < 1 || serial > 0xFFFF) fail_at(line, "serial out of range 1 to 65535");
    HardwareCodeEntry e;
    e.serial = static_cast<uint16_t>(serial);
    // Advances pos through eleven words in key order; a missing byte fails inside read_key_byte.
    for (uint8_t& byte : e.key) byte = read_key_byte(line, pos);
    // Only keys the questionnaire can give: none holds a "Not Available" place.
    if (const std::optional<size_t> wrong = hwselect::find_byte_no_answer_gives(e.key))
      fail_at(line, "key byte " + std::to_string(*wrong) + " holds no answer the questionnaire offers");
    skip_blanks(line.text, pos);
    if (pos < line.text.size() && line.text[pos] != '#') fail_at(line, "text after the key");
    // Compares with all earlier entries, so the error is reported at the second of two clashing
    // lines.
    for (const HardwareCodeEntry& other : entries) {
      if (other.key == e.key) fail_at(line, "this key has a serial already");
      if (other.serial == e.serial) fail_at(line, "this serial has a key already");
    }
    entries.push_back(e);
  }
  return entries;
}

uint32_t sum_hardware_records(const Bytes& records) {
  uint32_t sum = 0;
  // Unsigned addition, wrapping modulo 2 to the 32nd; no records give 0.
  for (uint8_t v : records) sum += v;
  return sum;
}

Bytes build_hardware_trailer(const Bytes& records) {
  Bytes t(10, 0xFF);
  uint32_t sum = sum_hardware_records(records);
  // High byte first, unlike the little-endian put_u32. A sum of 500 (0x01F4) is stored as 00 00 01
  // F4.
  for (int shift = 24; shift >= 0; shift -= 8) t.push_back(static_cast<uint8_t>(sum >> shift));
  return t;
}

HardwareFiles build_hardware_files(const std::vector<HardwareCodeEntry>& entries) {
  std::vector<HardwareCodeEntry> by_key = entries, by_code = entries;
  // Arrays compare byte by byte from the first, as unsigned values, so the order matches that of
  // the raw key bytes in the file.
  std::stable_sort(by_key.begin(), by_key.end(),
                   [](const HardwareCodeEntry& a, const HardwareCodeEntry& b) { return a.key < b.key; });
  std::stable_sort(by_code.begin(), by_code.end(),
                   [](const HardwareCodeEntry& a, const HardwareCodeEntry& b) { return a.serial < b.serial; });
  HardwareFiles f;
  for (const HardwareCodeEntry& e : by_key) {
    f.configs.insert(f.configs.end(), e.key.begin(), e.key.end());
    put_code(f.configs, e.serial);
  }
  for (const HardwareCodeEntry& e : by_code) {
    put_code(f.codes, e.serial);
    f.codes.insert(f.codes.end(), e.key.begin(), e.key.end());
  }
  // The trailer is computed before it is appended, so its 0xFF bytes stay out of the sum. Both
  // files hold the same records' bytes in a different order, so their trailers are equal.
  for (Bytes* b : {&f.codes, &f.configs}) {
    Bytes t = build_hardware_trailer(*b);
    b->insert(b->end(), t.begin(), t.end());
  }
  return f;
}

}  // namespace databuild
