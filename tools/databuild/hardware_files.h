// The hardware code pair (hware12.dta and hware20.dta) from its source.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "file_io.h"
#include "source_text.h"

namespace databuild {

// Hardware codes: `SERIAL B0 B1 ... B10`, a serial (1 to 65535) and the
// eleven configuration-key bytes in hex. Every byte must be one the
// questionnaire can give, none a "Not Available" position; no key and no
// serial twice.
struct HardwareCodeEntry {
  std::array<uint8_t, 11> key{};
  uint16_t serial = 0;
};
std::vector<HardwareCodeEntry> read_hardware_codes(std::string_view source);

// "hware20.dta" (key, 00, serial high, low) sorted by key and
// "hware12.dta" (00, serial high, low, key) sorted by code, each followed
// by its trailer: ten 0xFF and the big-endian byte sum of the records.
// Equal keys keep their order, as stored records do; no check here, so
// fixtures can hold what a source may not.
struct HardwareFiles {
  Bytes codes;    // hware12.dta
  Bytes configs;  // hware20.dta
};
HardwareFiles build_hardware_files(const std::vector<HardwareCodeEntry>& entries);
// The sum a trailer stores: every byte as an unsigned value.
uint32_t sum_hardware_records(const Bytes& records);
// The 14-byte trailer of a run of records.
Bytes build_hardware_trailer(const Bytes& records);

}  // namespace databuild
