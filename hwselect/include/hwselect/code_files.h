#include "catalogue/hwselect.h"
// The hardware code files, two read-only data files in the current
// directory: "hware20.dta" maps a configuration key to its hardware code,
// "hware12.dta" a hardware code to its configuration key. Each is a run of
// 14-byte records in ascending order of its leading field, then a 14-byte
// trailer holding the byte sum of the records. No file stays open between
// calls.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "hwselect/config_key.h"

namespace hwselect {

// The catalogue's texts by name.
using namespace hwselect_catalogue;

constexpr const char* CONFIG_FILE = "hware20.dta";
constexpr const char* CODE_FILE = "hware12.dta";

constexpr size_t HARDWARE_CODE_SIZE = 3;
constexpr size_t CODE_FILE_RECORD_SIZE = 14;
constexpr size_t SUM_TRAILER_FILL = 10;
// One record a serial at most.
constexpr size_t MAX_CODE_FILE_RECORDS = 65536;

// 0x00, then the serial, high byte first.
struct HardwareCode {
  std::array<uint8_t, HARDWARE_CODE_SIZE> bytes{};

  static HardwareCode FromSerial(uint16_t serial) {
    return {{0x00, static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial)}};
  }
  uint16_t Serial() const { return static_cast<uint16_t>(bytes[1] << 8 | bytes[2]); }
  bool operator==(const HardwareCode&) const = default;
};

using RecordBytes = std::array<uint8_t, CODE_FILE_RECORD_SIZE>;

// A record of "hware20.dta": the key (the sort key), then the code.
struct ConfigRecord {
  ConfigKey key{};
  HardwareCode code;

  RecordBytes Bytes() const;
  static ConfigRecord FromBytes(const RecordBytes& b);
};

// A record of "hware12.dta": the code (the sort key), then the key.
struct CodeRecord {
  HardwareCode code;
  ConfigKey key{};

  RecordBytes Bytes() const;
  static CodeRecord FromBytes(const RecordBytes& b);
};

// The last 14 bytes of either file: ten fill bytes (0xFF when the file is
// made, never compared) and the unsigned sum of every record byte,
// most significant byte first.
struct SumTrailer {
  std::array<uint8_t, SUM_TRAILER_FILL> fill{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  uint32_t sum = 0;

  RecordBytes Bytes() const;
  static SumTrailer FromBytes(const RecordBytes& b);
};

// The sign of a - b at the first differing byte of the first n, bytes
// taken unsigned: 1, 0 or -1.
int16_t compare_bytes(const uint8_t* a, const uint8_t* b, uint16_t n);

// The serial of a configuration, from "hware20.dta": 0 found; 1 not found
// (serial 0) or the file cannot be opened, with `message` set to the
// message to show (MSG_INVALID_CONFIGURATION or MSG_CONFIG_FILE_MISSING; 0
// when found).
int16_t find_serial_by_config(const ConfigKey& key, uint32_t& serial, int16_t& message);

// The configuration of a hardware code, from "hware12.dta": 1 found (key
// filled), 0 not found, -1 the file cannot be opened.
int16_t find_config_by_code(const HardwareCode& code, ConfigKey& key);

// The hardware code of the current answers, from "hware20.dta": once the
// file is open, `build_key` fills `key` (the answers' configuration key);
// 1 found (code filled), 0 not found, -1 the file cannot be opened.
int16_t find_code_by_config(HardwareCode& code, ConfigKey& key, const std::function<void(ConfigKey&)>& build_key);

constexpr int SUM_CHECK = 0;
constexpr int SUM_REWRITE = 1;
// What check_data_file_sum gives for a file that is no run of whole
// records and a trailer: the check fails, nothing is written.
constexpr int32_t SUM_DAMAGED_FILE = -1;

// On an open code file. SUM_CHECK: the computed sum minus the stored one,
// 0 when the trailer is right. SUM_REWRITE: stores the computed sum in the
// trailer (its fill bytes as they were) and returns it. A file whose
// length is not a whole number of records, that is shorter than the
// trailer or holds more than MAX_CODE_FILE_RECORDS records, gives
// SUM_DAMAGED_FILE in either mode; so does a read or seek that fails.
int32_t check_data_file_sum(int16_t handle, int mode);

// Adds a configuration under its code to both files (made when missing):
// after the records whose keys are not above it, the sums rewritten. The
// two files are saved as one (platform::save_file_set), so a failed save
// or one cut off leaves both as they were. 0 stored; 1 not stored (a file
// could not be written or is damaged), for the caller to show
// LIB_CODES_NOT_STORED.
int16_t store_hardware_code(const HardwareCode& code, const ConfigKey& key);

// Stands beside the code files while a store replaces them.
constexpr const char* CODE_FILES_JOURNAL = "hware.$$J";
// Puts back both files of a store that was cut off (start-up does this
// before it checks them): true when there was anything to put right.
bool settle_code_files();

}  // namespace hwselect
