// The hardware code files on any pair: the sum check gives an answer for
// each, and the lookups in both directions give one of theirs, finding
// only what a whole record of the file holds. The first two bytes give
// the length of "hware12.dta"; the rest is "hware20.dta".
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "hwselect/code_files.h"
#include "platform/dos.h"

namespace {

using namespace hwselect;
namespace dos = platform::dos;

void check_sum(const char* name, int mode) {
  int16_t handle = -1;
  if (dos::Open(name, mode == SUM_CHECK ? dos::OPEN_READ : dos::OPEN_READ_WRITE, handle) != 0) __builtin_trap();
  (void)check_data_file_sum(handle, mode);
  dos::Close(handle);
}

// True when one of the whole records before the trailer equals `record`,
// byte 11 aside when `skip_11` (the serial lookup does not return it).
bool holds_record(const uint8_t* file, size_t size, RecordBytes record, bool skip_11 = false) {
  if (size < CODE_FILE_RECORD_SIZE || size % CODE_FILE_RECORD_SIZE != 0) return false;
  for (size_t at = 0; at + CODE_FILE_RECORD_SIZE < size; at += CODE_FILE_RECORD_SIZE) {
    if (skip_11) record[11] = file[at + 11];
    if (std::equal(record.begin(), record.end(), file + at)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::Machine m;
  if (size < 2) return 0;
  m.Reset();
  const size_t codes_length = (static_cast<size_t>(data[0]) << 8 | data[1]) % (size - 1);
  const uint8_t* codes = data + 2;
  const uint8_t* configs = codes + codes_length;
  const size_t configs_length = size - 2 - codes_length;
  m.Write(CODE_FILE, codes, codes_length);
  m.Write(CONFIG_FILE, configs, configs_length);

  check_sum(CODE_FILE, SUM_CHECK);
  check_sum(CONFIG_FILE, SUM_CHECK);

  // Keys to seek: the leading bytes of each file, and the all-zero key.
  ConfigKey key{};
  std::copy_n(configs, std::min(configs_length, key.size()), key.begin());
  HardwareCode code;
  std::copy_n(codes, std::min(codes_length, code.bytes.size()), code.bytes.begin());

  uint32_t serial = 0;
  int16_t message = 0;
  int16_t r = find_serial_by_config(key, serial, message);
  if (r == 0 && (message != 0 || serial > 0xFFFF)) __builtin_trap();
  if (r == 1 && (message != MSG_INVALID_CONFIGURATION || serial != 0)) __builtin_trap();
  if (r == 0 && !holds_record(configs, configs_length, ConfigRecord{key, HardwareCode::FromSerial(static_cast<uint16_t>(serial))}.Bytes(),
                             true))
    __builtin_trap();
  if (r != 0 && r != 1) __builtin_trap();

  ConfigKey found_key{};
  r = find_config_by_code(code, found_key);
  if (r != 0 && r != 1) __builtin_trap();
  if (r == 1 && !holds_record(codes, codes_length, CodeRecord{code, found_key}.Bytes())) __builtin_trap();

  HardwareCode found_code;
  ConfigKey built{};
  r = find_code_by_config(found_code, built, [&](ConfigKey& k) { k = key; });
  if (r != 0 && r != 1) __builtin_trap();
  if (r == 1 && !holds_record(configs, configs_length, ConfigRecord{key, found_code}.Bytes())) __builtin_trap();

  // Rewriting a sum leaves a file that passes the check, or a damaged one
  // untouched.
  check_sum(CODE_FILE, SUM_REWRITE);
  int16_t handle = -1;
  if (dos::Open(CODE_FILE, dos::OPEN_READ, handle) != 0) __builtin_trap();
  int32_t after = check_data_file_sum(handle, SUM_CHECK);
  int64_t length = -1;
  dos::FileLength(handle, length);
  dos::Close(handle);
  if (length != static_cast<int64_t>(codes_length)) __builtin_trap();
  const bool whole = codes_length >= CODE_FILE_RECORD_SIZE && codes_length % CODE_FILE_RECORD_SIZE == 0;
  if (whole && after != 0) __builtin_trap();
  if (!whole && after != SUM_DAMAGED_FILE) __builtin_trap();
  return 0;
}
