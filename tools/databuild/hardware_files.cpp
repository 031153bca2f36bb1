#include "hardware_files.h"

#include <algorithm>
#include <string>

#include "source_lines.h"

namespace databuild {
namespace {

// The values each key byte may take, high nibble and low nibble apart
// where the byte holds two answers ("Not Available" positions left out).
struct KeyByteRule {
  const char* what;
  std::vector<uint8_t> high;  // empty: the byte is taken whole from `low`
  std::vector<uint8_t> low;
};
const std::array<KeyByteRule, 11> KEY_BYTE_RULES = {{
    {"country", {}, {0, 1, 2, 3, 4, 5, 6}},
    {"channel spacing", {}, {1, 2, 3, 4}},
    {"frequency band", {}, {0x20, 0x30, 0x49, 0x50, 0x54, 0x60, 0x71, 0x74}},
    {"stability and RF power", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 6}},
    {"control head and version", {1}, {1, 2}},
    {"CTCSS and selcall", {0, 3, 4}, {0, 2}},
    {"installation kit and microphone", {0, 1}, {0, 1}},
    {"speaker and noise blanker", {0, 1}, {0, 1}},
    {"label and power switch", {0}, {0}},
    {"systems and mute", {0, 1}, {0, 1}},
    {"last byte", {}, {0}},
}};

bool is_one_of(const std::vector<uint8_t>& values, uint8_t v) {
  return std::find(values.begin(), values.end(), v) != values.end();
}

// Key byte `i` of a line, in hex, one the questionnaire can give.
uint8_t read_key_byte(const SourceLine& line, size_t& pos, size_t i) {
  std::string w = read_word(line.text, pos);
  int64_t v = 0;
  if (w.size() != 2 || !parse_number("0x" + w, v)) fail_at(line, "expected 11 key bytes in hex");
  const KeyByteRule& rule = KEY_BYTE_RULES[i];
  uint8_t b = static_cast<uint8_t>(v);
  bool ok = rule.high.empty() ? is_one_of(rule.low, b) : is_one_of(rule.high, b >> 4) && is_one_of(rule.low, b & 0x0F);
  if (!ok) fail_at(line, std::string("no such answer for the ") + rule.what);
  return b;
}

// A record: 00, the serial big-endian.
void put_code(Bytes& b, uint16_t serial) {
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
    for (size_t i = 0; i < e.key.size(); ++i) e.key[i] = read_key_byte(line, pos, i);
    skip_blanks(line.text, pos);
    if (pos < line.text.size() && line.text[pos] != '#') fail_at(line, "text after the key");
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
  for (uint8_t v : records) sum += v;
  return sum;
}

Bytes build_hardware_trailer(const Bytes& records) {
  Bytes t(10, 0xFF);
  uint32_t sum = sum_hardware_records(records);
  for (int shift = 24; shift >= 0; shift -= 8) t.push_back(static_cast<uint8_t>(sum >> shift));
  return t;
}

HardwareFiles build_hardware_files(const std::vector<HardwareCodeEntry>& entries) {
  std::vector<HardwareCodeEntry> by_key = entries, by_code = entries;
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
  for (Bytes* b : {&f.codes, &f.configs}) {
    Bytes t = build_hardware_trailer(*b);
    b->insert(b->end(), t.begin(), t.end());
  }
  return f;
}

}  // namespace databuild
