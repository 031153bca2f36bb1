#include "hwselect/code_files.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/file_set.h"

namespace hwselect {

namespace dos = platform::dos;

RecordBytes ConfigRecord::Bytes() const {
  RecordBytes b{};
  std::copy(key.begin(), key.end(), b.begin());
  std::copy(code.bytes.begin(), code.bytes.end(), b.begin() + CONFIG_KEY_SIZE);
  return b;
}

ConfigRecord ConfigRecord::FromBytes(const RecordBytes& b) {
  ConfigRecord r;
  std::copy_n(b.begin(), CONFIG_KEY_SIZE, r.key.begin());
  std::copy_n(b.begin() + CONFIG_KEY_SIZE, HARDWARE_CODE_SIZE, r.code.bytes.begin());
  return r;
}

RecordBytes CodeRecord::Bytes() const {
  RecordBytes b{};
  std::copy(code.bytes.begin(), code.bytes.end(), b.begin());
  std::copy(key.begin(), key.end(), b.begin() + HARDWARE_CODE_SIZE);
  return b;
}

CodeRecord CodeRecord::FromBytes(const RecordBytes& b) {
  CodeRecord r;
  std::copy_n(b.begin(), HARDWARE_CODE_SIZE, r.code.bytes.begin());
  std::copy_n(b.begin() + HARDWARE_CODE_SIZE, CONFIG_KEY_SIZE, r.key.begin());
  return r;
}

RecordBytes SumTrailer::Bytes() const {
  RecordBytes b{};
  std::copy(fill.begin(), fill.end(), b.begin());
  for (size_t i = 0; i < 4; ++i) b[SUM_TRAILER_FILL + i] = static_cast<uint8_t>(sum >> (24 - 8 * i));
  return b;
}

SumTrailer SumTrailer::FromBytes(const RecordBytes& b) {
  SumTrailer t;
  std::copy_n(b.begin(), SUM_TRAILER_FILL, t.fill.begin());
  t.sum = 0;
  for (size_t i = 0; i < 4; ++i) t.sum = t.sum << 8 | b[SUM_TRAILER_FILL + i];
  return t;
}

int16_t compare_bytes(const uint8_t* a, const uint8_t* b, uint16_t n) {
  for (uint16_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

namespace {

// The number of records before the trailer; -1 for a file that is not a
// whole run of records and a trailer (damaged: nothing in it is trusted).
int64_t record_count(int16_t handle) {
  int64_t length = 0;
  if (dos::FileLength(handle, length) != 0) return -1;
  if (length < static_cast<int64_t>(CODE_FILE_RECORD_SIZE) || length % CODE_FILE_RECORD_SIZE != 0) return -1;
  const int64_t count = length / static_cast<int64_t>(CODE_FILE_RECORD_SIZE) - 1;
  // Serials are 16-bit: a file of more records than serials is no code file.
  return count <= static_cast<int64_t>(MAX_CODE_FILE_RECORDS) ? count : -1;
}

bool read_at(int16_t handle, int64_t offset, uint8_t* buffer, size_t n) {
  int64_t position = 0;
  size_t got = 0;
  return dos::Seek(handle, offset, dos::SEEK_FROM_START, position) == 0 &&
         dos::Read(handle, buffer, n, got) == 0 && got == n;
}

bool read_record(int16_t handle, int64_t index, RecordBytes& record) {
  return read_at(handle, index * static_cast<int64_t>(CODE_FILE_RECORD_SIZE), record.data(), record.size());
}

// The last record whose sort key (the first `key_size` bytes) is not above
// `sought`, read from the end: the files are sorted, so the scan stops
// early, and of equal keys it finds the one stored last. False when there
// is none, the key differs, or a read fails.
bool find_from_end(int16_t handle, const uint8_t* sought, uint16_t key_size, RecordBytes& found) {
  const int64_t count = record_count(handle);
  for (int64_t i = count - 1; i >= 0; --i) {
    if (!read_record(handle, i, found)) return false;
    int16_t order = compare_bytes(found.data(), sought, key_size);
    if (order <= 0) return order == 0;
  }
  return false;
}

}  // namespace

int16_t find_serial_by_config(const ConfigKey& key, uint32_t& serial, int16_t& message) {
  serial = 0;
  message = 0;
  int16_t handle = -1;
  if (dos::Open(CONFIG_FILE, dos::OPEN_READ, handle) != 0) {
    message = MSG_CONFIG_FILE_MISSING;
    return 1;
  }
  // Records only: the trailer is no configuration, whatever its bytes.
  const int64_t count = record_count(handle);
  bool found = false;
  RecordBytes record{};
  for (int64_t i = 0; i < count && !found; ++i) {
    if (!read_record(handle, i, record)) break;
    found = compare_bytes(record.data(), key.data(), CONFIG_KEY_SIZE) == 0;
  }
  dos::Close(handle);
  if (!found) {
    message = MSG_INVALID_CONFIGURATION;
    return 1;
  }
  serial = ConfigRecord::FromBytes(record).code.Serial();
  return 0;
}

int16_t find_config_by_code(const HardwareCode& code, ConfigKey& key) {
  int16_t handle = -1;
  if (dos::Open(CODE_FILE, dos::OPEN_READ, handle) != 0) return -1;
  RecordBytes record{};
  bool found = find_from_end(handle, code.bytes.data(), HARDWARE_CODE_SIZE, record);
  dos::Close(handle);
  if (!found) return 0;
  key = CodeRecord::FromBytes(record).key;
  return 1;
}

int16_t find_code_by_config(HardwareCode& code, ConfigKey& key, const std::function<void(ConfigKey&)>& build_key) {
  int16_t handle = -1;
  if (dos::Open(CONFIG_FILE, dos::OPEN_READ, handle) != 0) return -1;
  if (build_key) build_key(key);
  RecordBytes record{};
  bool found = find_from_end(handle, key.data(), CONFIG_KEY_SIZE, record);
  dos::Close(handle);
  if (!found) return 0;
  code = ConfigRecord::FromBytes(record).code;
  return 1;
}

int32_t check_data_file_sum(int16_t handle, int mode) {
  const int64_t count = record_count(handle);
  if (count < 0) return SUM_DAMAGED_FILE;
  uint32_t sum = 0;
  RecordBytes block{};
  for (int64_t i = count - 1; i >= 0; --i) {
    if (!read_record(handle, i, block)) return SUM_DAMAGED_FILE;
    for (uint8_t v : block) sum += v;
  }
  if (!read_record(handle, count, block)) return SUM_DAMAGED_FILE;
  SumTrailer trailer = SumTrailer::FromBytes(block);
  if (mode == SUM_REWRITE) {
    trailer.sum = sum;
    block = trailer.Bytes();
    int64_t position = 0;
    size_t written = 0;
    if (dos::Seek(handle, count * static_cast<int64_t>(CODE_FILE_RECORD_SIZE), dos::SEEK_FROM_START, position) != 0 ||
        dos::Write(handle, block.data(), block.size(), written) != 0 || written != block.size())
      return SUM_DAMAGED_FILE;
    return static_cast<int32_t>(sum);
  }
  return static_cast<int32_t>(sum - trailer.sum);
}

namespace {

// A whole code file in memory, to insert into: its records and trailer.
struct CodeFile {
  std::vector<RecordBytes> records;
  SumTrailer trailer;
};

// False when the file exists but cannot be read whole or is damaged.
bool load_code_file(const char* name, CodeFile& file) {
  int16_t handle = -1;
  dos::FileStatus status;
  if (dos::GetFileStatus(name, status) != 0) return true;  // made new
  if (dos::Open(name, dos::OPEN_READ, handle) != 0) return false;
  const int64_t count = record_count(handle);
  bool ok = count >= 0;
  RecordBytes block{};
  for (int64_t i = 0; ok && i < count; ++i) {
    ok = read_record(handle, i, block);
    file.records.push_back(block);
  }
  ok = ok && read_record(handle, count, block);
  if (ok) file.trailer = SumTrailer::FromBytes(block);
  dos::Close(handle);
  return ok;
}

// Inserts after every record whose sort key is not above the new one's.
void insert_record(CodeFile& file, const RecordBytes& record, uint16_t key_size) {
  auto at = std::find_if(file.records.begin(), file.records.end(), [&](const RecordBytes& r) {
    return compare_bytes(r.data(), record.data(), key_size) > 0;
  });
  file.records.insert(at, record);
  file.trailer.sum = 0;
  for (const RecordBytes& r : file.records)
    for (uint8_t v : r) file.trailer.sum += v;
}

std::vector<uint8_t> bytes_of(const CodeFile& file) {
  std::vector<uint8_t> bytes;
  for (const RecordBytes& r : file.records) bytes.insert(bytes.end(), r.begin(), r.end());
  const RecordBytes trailer = file.trailer.Bytes();
  bytes.insert(bytes.end(), trailer.begin(), trailer.end());
  return bytes;
}

// The two files are one store: a code is found from its configuration in
// one and the configuration from its code in the other.
const std::string CODE_FILES[] = {CONFIG_FILE, CODE_FILE};

}  // namespace

bool settle_code_files() { return platform::settle_file_set(CODE_FILES, CODE_FILES_JOURNAL); }

int16_t store_hardware_code(const HardwareCode& code, const ConfigKey& key) {
  settle_code_files();
  CodeFile configs, codes;
  if (!load_code_file(CONFIG_FILE, configs) || !load_code_file(CODE_FILE, codes)) return 1;
  insert_record(configs, ConfigRecord{key, code}.Bytes(), CONFIG_KEY_SIZE);
  insert_record(codes, CodeRecord{code, key}.Bytes(), HARDWARE_CODE_SIZE);
  const std::vector<uint8_t> config_bytes = bytes_of(configs);
  const std::vector<uint8_t> code_bytes = bytes_of(codes);
  const platform::FileWrite files[] = {{CODE_FILES[0], config_bytes}, {CODE_FILES[1], code_bytes}};
  return platform::save_file_set(files, CODE_FILES_JOURNAL) ? 0 : 1;
}

}  // namespace hwselect
