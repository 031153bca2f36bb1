#include "personality/signal_plan.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "personality/forms.h"
#include "personality/programmer_interface.h"
#include "platform/dos.h"

namespace personality {
namespace {

namespace dos = platform::dos;
using forms::FieldRecord;
using forms::FormRecord;

constexpr int64_t SUM_RECORD_SIZE = 6;
// The sum is the same whatever the reads: large ones keep a big file quick.
constexpr size_t SUM_BLOCK_SIZE = 64 * 1024;
// Index records read at a time by the start-up check.
constexpr size_t INDEX_BLOCK_RECORDS = 4096;

// The 32-bit value after an index record's code, big-endian: its plan's
// offset, and in the sum record the sum.
uint32_t record_value(const uint8_t* record) {
  const uint8_t* b = record + 2;
  return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 | b[3];
}

// Every byte of the data file, each as a signed 8-bit value, modulo 2^32.
uint32_t sum_data_file(int16_t data) {
  uint32_t sum = 0;
  std::vector<uint8_t> block(SUM_BLOCK_SIZE);
  size_t got = 0;
  do {
    if (dos::Read(data, block.data(), block.size(), got) != 0) got = 0;
    for (size_t i = 0; i < got; ++i)
      sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(block[i])));
  } while (got == block.size());
  return sum;
}

// Whether every plan record of the index, that is every whole record
// before the sum record, starts its plan inside the data file: a plan past
// its end would be found and then set nothing.
bool plans_start_in_data(int16_t index, int64_t index_length, int64_t data_length) {
  const auto plan_records =
      static_cast<size_t>((index_length - SUM_RECORD_SIZE) / static_cast<int64_t>(PLAN_INDEX_RECORD_SIZE));
  std::vector<uint8_t> block(INDEX_BLOCK_RECORDS * PLAN_INDEX_RECORD_SIZE);
  int64_t position = 0;
  if (dos::Seek(index, 0, dos::SEEK_FROM_START, position) != 0) return false;
  for (size_t done = 0; done < plan_records;) {
    const size_t records = std::min(INDEX_BLOCK_RECORDS, plan_records - done);
    const size_t want = records * PLAN_INDEX_RECORD_SIZE;
    size_t got = 0;
    if (dos::Read(index, block.data(), want, got) != 0 || got != want) return false;
    for (size_t at = 0; at < want; at += PLAN_INDEX_RECORD_SIZE)
      if (record_value(&block[at]) >= data_length) return false;
    done += records;
  }
  return true;
}

// Whether the sum record, the index's last 6 bytes, holds the data's sum.
bool sum_matches(int16_t index, int16_t data) {
  const uint32_t sum = sum_data_file(data);
  uint8_t record[SUM_RECORD_SIZE] = {};
  size_t got = 0;
  int64_t position = 0;
  return dos::Seek(index, -SUM_RECORD_SIZE, dos::SEEK_FROM_END, position) == 0 &&
         dos::Read(index, record, sizeof record, got) == 0 && got == sizeof record && record_value(record) == sum;
}

}  // namespace

int16_t check_signal_files() {
  int16_t data = -1, index = -1;
  if (dos::Open(SIGNAL_DATA_FILE, dos::OPEN_READ, data) != 0) return -2;
  if (dos::Open(SIGNAL_INDEX_FILE, dos::OPEN_READ, index) != 0) {
    dos::Close(data);
    return -1;
  }
  // Plans start at 32-bit offsets: nothing past them can belong to a plan,
  // so a longer data file is refused unread. An index too short for the
  // sum record cannot match.
  int64_t data_length = 0, index_length = 0;
  const bool sound = dos::FileLength(data, data_length) == 0 && data_length <= MAX_SIGNAL_DATA_LENGTH &&
                     dos::FileLength(index, index_length) == 0 && index_length >= SUM_RECORD_SIZE &&
                     plans_start_in_data(index, index_length, data_length) && sum_matches(index, data);
  dos::Close(data);
  dos::Close(index);
  return sound ? 0 : 1;
}

// --- Applying a plan -----------------------------------------------------------

namespace {

// The forms of pages 1..12 and how many fields each page addresses.
struct PlanPageForm {
  forms::FormRecord** form;
  int field_count;
};
constexpr std::array<PlanPageForm, PLAN_PAGE_COUNT> PLAN_PAGE_FORMS = {{
    {&alarm_form, AlarmField::COUNT},
    {&channel_table_form, CHANNEL_TABLE_FIELD_COUNT},
    {&general_channel_form, GeneralChannelField::COUNT},
    {&decode_form, DecodeField::COUNT},
    {&encode_form, EncodeField::COUNT},
    {&factory_form, FactoryField::COUNT},
    {&hardware_form, HardwareField::COUNT},
    {&key_function_form, KeyFunctionField::COUNT},
    {&microphone_form, MicrophoneField::COUNT},
    {&selcall_form, SelcallField::COUNT},
    {&scan_group_form, ScanGroupField::COUNT},
    {&timed_reset_form, TimedResetField::COUNT},
}};

// Longer texts than any field holds are passed over, not kept.
constexpr size_t PLAN_TEXT_MAX = 255;

void read_nothing(PlanBlock&, FormRecord&, int) {}

// The rules take a toggle as Yes only when it is 1, the screen any value
// but 0: a plan's toggle is stored as 0 or 1 so that both agree.
void read_toggle(PlanBlock& block, FormRecord& form, int field) {
  uint8_t v = 0;
  if (block.take(v)) set_toggle(&form, field, v != 0);
}

void read_byte(PlanBlock& block, FormRecord& form, int field) {
  uint8_t v = 0;
  if (block.take(v)) set_character(&form, field, v);
}

// Up to and including the NUL; the field keeps what it can hold.
void read_text(PlanBlock& block, FormRecord& form, int field) {
  std::string text;
  for (uint8_t c = 0;;) {
    if (!block.take(c)) return;
    if (c == 0) break;
    if (text.size() < PLAN_TEXT_MAX) text.push_back(static_cast<char>(c));
  }
  set_text(&form, field, std::move(text));
}

// Big-endian, n bytes; false when the file ends first.
bool take_number(PlanBlock& block, int n, uint32_t& value) {
  value = 0;
  for (int i = 0; i < n; ++i) {
    uint8_t b = 0;
    if (!block.take(b)) return false;
    value = value << 8 | b;
  }
  return true;
}

void read_int(PlanBlock& block, FormRecord& form, int field) {
  uint32_t v = 0;
  if (take_number(block, 2, v)) set_number(&form, field, static_cast<int16_t>(v));
}

void read_long(PlanBlock& block, FormRecord& form, int field) {
  uint32_t v = 0;
  if (take_number(block, 4, v)) set_number(&form, field, static_cast<int32_t>(v));
}

// An item number past the last item, or negative, selects the first.
void read_list(PlanBlock& block, FormRecord& form, int field) {
  uint8_t v = 0;
  if (block.take(v)) set_option(&form, field, static_cast<int8_t>(v));
}

bool is_channel_number_field(int page, int field) {
  return page == PLAN_CHANNEL_TABLE_PAGE && field > CHANNEL_TABLE_HEADING &&
         (field - CHANNEL_TABLE_HEADING - 1) % CHANNEL_ROW_FIELDS == CH_NUMBER;
}

// A value set in a visible row of the CHANNEL TABLE goes to the channel the
// row shows as well, with its mark: the view may be loaded again before it
// is ever stored.
void store_in_channel(FormRecord& form, int field) {
  const ProgrammerInterface& calls = programmer_interface();
  if (!calls.first_channel_in_view || field <= CHANNEL_TABLE_HEADING) return;
  const int visible_row = (field - CHANNEL_TABLE_HEADING - 1) / CHANNEL_ROW_FIELDS;
  const int member = (field - CHANNEL_TABLE_HEADING - 1) % CHANNEL_ROW_FIELDS;
  const int channel = calls.first_channel_in_view() + visible_row;
  if (channel < 0 || channel >= static_cast<int>(CHANNEL_ROW_COUNT)) return;
  ChannelRow& row = channel_rows[static_cast<size_t>(channel)];
  const uint8_t byte = character_of(&form, field);
  switch (member) {
    case CH_RX_VALID: row.rx_valid = byte; break;
    case CH_RX_FREQUENCY: row.rx_frequency = std::string(text_of(&form, field)); break;
    case CH_RX_LOCKOUT: row.rx_lockout = byte; break;
    case CH_RX_CTCSS: row.rx_ctcss = byte; break;
    case CH_TX_VALID: row.tx_valid = byte; break;
    case CH_TX_FREQUENCY: row.tx_frequency = std::string(text_of(&form, field)); break;
    case CH_TX_LOCKOUT: row.tx_lockout = byte; break;
    case CH_TX_CTCSS: row.tx_ctcss = byte; break;
    case CH_SELCALL: row.selcall = byte; break;
    case CH_COMMUNITY_REPEATER: row.community_repeater = byte; break;
    case CH_POWER: row.power = byte; break;
    case CH_VALID_SCAN: row.valid_scan = byte; break;
    default: return;
  }
  channel_field_states[static_cast<size_t>(channel)][static_cast<size_t>(member)] |= forms::FIELD_OPT_PLAN_FIXED;
}

}  // namespace

const std::array<PlanFieldRead, forms::FIELD_TYPE_COUNT> PlanFieldReader = {
    read_toggle,   // toggle
    read_byte,     // byte
    read_byte,     // char
    read_nothing,  // date
    read_nothing,  // double
    read_nothing,  // float
    read_text,     // masked text
    read_int,      // int
    read_list,     // list
    read_long,     // long
    read_nothing,  // menu
    read_nothing,  // table
    read_text,     // text
    read_nothing,  // memo
    read_nothing,  // time
    read_nothing,  // text area
    read_nothing,  // unsigned
};

void PlanBlock::fill(int64_t at) {
  start = at;
  position = 0;
  size_t got = 0;
  if (dos::Read(handle, bytes.data(), bytes.size(), got) != 0) got = 0;
  filled = got;
}

bool PlanBlock::take(uint8_t& byte) {
  if (at_end()) {
    ended = true;
    return false;
  }
  byte = bytes[position++];
  if (position == bytes.size()) fill(start + static_cast<int64_t>(bytes.size()));
  return true;
}

forms::FormRecord* plan_page_form(int page) {
  if (page < 1 || page > PLAN_PAGE_COUNT) return nullptr;
  return *PLAN_PAGE_FORMS[static_cast<size_t>(page - 1)].form;
}

int plan_page_field_count(int page) {
  forms::FormRecord* form = plan_page_form(page);
  if (!form) return 0;
  return std::min(PLAN_PAGE_FORMS[static_cast<size_t>(page - 1)].field_count, static_cast<int>(form->fields.size()));
}

void clear_plan_flags() {
  constexpr auto keep = static_cast<uint16_t>(~forms::FIELD_OPT_PLAN_FIXED);
  for (int page = 1; page <= PLAN_PAGE_COUNT; ++page) {
    forms::FormRecord* form = plan_page_form(page);
    for (int i = 0; i < plan_page_field_count(page); ++i) form->fields[static_cast<size_t>(i)].options &= keep;
  }
  // A channel scrolled back into view is no longer fixed either.
  for (ChannelFieldStates& words : channel_field_states)
    for (uint16_t& w : words) w &= keep;
}

int16_t find_plan_record(int16_t index, uint32_t code) {
  for (int64_t at = 0;; at += PLAN_INDEX_RECORD_SIZE) {
    int64_t position = 0;
    uint8_t record[PLAN_INDEX_RECORD_SIZE];
    size_t got = 0;
    if (dos::Seek(index, at, dos::SEEK_FROM_START, position) != 0 ||
        dos::Read(index, record, sizeof record, got) != 0 || got < sizeof record)
      return 0;
    if ((static_cast<uint32_t>(record[0]) << 8 | record[1]) == code)
      return dos::Seek(index, at, dos::SEEK_FROM_START, position) == 0 ? 1 : 0;
  }
}

int16_t read_plan_tag(int16_t data) {
  uint8_t tag[2] = {};
  size_t got = 0;
  if (dos::Read(data, tag, sizeof tag, got) != 0 || got == 0) return -1;
  if (tag[0] == PLAN_END_TAG) return 0;
  if (tag[0] == PLAN_PAGE_TAG && got == sizeof tag) return static_cast<int8_t>(tag[1]);
  return -1;
}

bool apply_plan_page(int16_t data, int page) {
  FormRecord* form = plan_page_form(page);
  const int field_count = plan_page_field_count(page);
  int64_t here = 0;
  if (!form || dos::Seek(data, 0, dos::SEEK_FROM_CURRENT, here) != 0) return false;
  PlanBlock block;
  block.handle = data;
  block.fill(here);
  for (;;) {
    // A plan must end with its end tag before the file does.
    if (block.at_end()) return false;
    const uint8_t next = block.peek();
    if (next == PLAN_PAGE_TAG || next == PLAN_END_TAG) {
      // The tag is read again by the plan's loop.
      return dos::Seek(data, block.start + static_cast<int64_t>(block.position), dos::SEEK_FROM_START, here) == 0;
    }
    uint8_t index = 0;
    block.take(index);
    // Past the form nothing tells how long the value is: the rest is not read.
    if (index >= field_count) return false;
    FieldRecord& field = form->fields[index];
    if (is_channel_number_field(page, index)) {
      // The rows' numbers are the window's: such an entry is passed over.
      uint32_t ignored = 0;
      if (!take_number(block, 2, ignored)) return false;
      continue;
    }
    const PlanFieldRead read = field.type < PlanFieldReader.size() ? PlanFieldReader[field.type] : read_nothing;
    read(block, *form, index);
    if (block.ended) return false;
    field.options |= forms::FIELD_OPT_PLAN_FIXED;
    if (page == PLAN_CHANNEL_TABLE_PAGE) store_in_channel(*form, index);
  }
}

void apply_signalling_plan() {
  const auto code = static_cast<uint32_t>(number_of(factory_form, FactoryField::APPLICATION_CODE));
  clear_plan_flags();
  if (code == 0) return;
  int16_t index = -1;
  if (dos::Open(SIGNAL_INDEX_FILE, dos::OPEN_READ, index) != 0) return;
  uint8_t record[PLAN_INDEX_RECORD_SIZE] = {};
  size_t got = 0;
  const bool found = find_plan_record(index, code) == 1 && dos::Read(index, record, sizeof record, got) == 0 &&
                     got == sizeof record;
  dos::Close(index);
  if (!found) return;
  int16_t data = -1;
  if (dos::Open(SIGNAL_DATA_FILE, dos::OPEN_READ, data) != 0) return;
  int64_t position = 0;
  if (dos::Seek(data, record_value(record), dos::SEEK_FROM_START, position) == 0) {
    for (;;) {
      const int16_t page = read_plan_tag(data);
      if (page < 1 || page > PLAN_PAGE_COUNT) break;
      if (!apply_plan_page(data, page)) break;
    }
  }
  dos::Close(data);
}

}  // namespace personality
