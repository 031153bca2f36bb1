#include "personality/signal_plan.h"

#include "platform/dos.h"

namespace personality {
namespace {

namespace dos = platform::dos;

constexpr size_t PLAN_BLOCK_SIZE = 512;
constexpr int64_t SUM_RECORD_SIZE = 6;

// Every byte of the data file, each as a signed 8-bit value, modulo 2^32.
uint32_t sum_data_file(int16_t data) {
  uint32_t sum = 0;
  uint8_t block[PLAN_BLOCK_SIZE];
  size_t got = 0;
  do {
    if (dos::Read(data, block, sizeof block, got) != 0) got = 0;
    for (size_t i = 0; i < got; ++i)
      sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(block[i])));
  } while (got == sizeof block);
  return sum;
}

}  // namespace

int16_t check_signal_files() {
  int16_t data = -1, index = -1;
  if (dos::Open(SIGNAL_DATA_FILE, dos::OPEN_READ, data) != 0) return -2;
  if (dos::Open(SIGNAL_INDEX_FILE, dos::OPEN_READ, index) != 0) {
    dos::Close(data);
    return -1;
  }
  uint32_t sum = sum_data_file(data);
  // The last record of the index holds the sum; an index too short for it
  // cannot match.
  uint8_t record[SUM_RECORD_SIZE] = {};
  size_t got = 0;
  int64_t length = 0, position = 0;
  bool have_record = dos::FileLength(index, length) == 0 && length >= SUM_RECORD_SIZE &&
                     dos::Seek(index, -SUM_RECORD_SIZE, dos::SEEK_FROM_END, position) == 0 &&
                     dos::Read(index, record, sizeof record, got) == 0 && got == sizeof record;
  dos::Close(data);
  dos::Close(index);
  if (!have_record) return 1;
  uint32_t stored = static_cast<uint32_t>(record[2]) << 24 | record[3] << 16 | record[4] << 8 | record[5];
  return stored == sum ? 0 : 1;
}

}  // namespace personality
