// Signalling plans: the two read-only files "signal.ndx" (index) and
// "signal.dta" (plans) in the current directory. The application code of
// the Factory form chooses a plan; applying it writes its values into the
// page forms and marks every field it sets as fixed (FIELD_OPT_PLAN_FIXED).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "forms/forms.h"

namespace personality {

constexpr const char* SIGNAL_INDEX_FILE = "signal.ndx";
constexpr const char* SIGNAL_DATA_FILE = "signal.dta";

constexpr uint8_t PLAN_PAGE_TAG = 'P';  // then the page number 1..12
constexpr uint8_t PLAN_END_TAG = 'X';   // then one byte that is not used
constexpr size_t PLAN_BLOCK_SIZE = 512;
constexpr size_t PLAN_INDEX_RECORD_SIZE = 6;  // code (16-bit), offset (32-bit), big-endian
constexpr int PLAN_PAGE_COUNT = 12;
// Page 2 is the CHANNEL TABLE form: its fields, not channels.
constexpr int PLAN_CHANNEL_TABLE_PAGE = 2;

// The index's offsets are 32-bit: a longer data file is no plan file.
constexpr int64_t MAX_SIGNAL_DATA_LENGTH = int64_t{1} << 32;

// 0 both files there and the data match the sum in the index; 1 the sum
// differs (or the index is too short to hold one, a plan record of the
// index starts at or past the end of the data, or the data file is longer
// than MAX_SIGNAL_DATA_LENGTH, which is not read); -1 "signal.ndx" cannot
// be opened; -2 "signal.dta" cannot be opened (tested first).
int16_t check_signal_files();

// The form of a plan page (1..12) and how many of its fields a plan may
// address; null and 0 for another page or a form not built.
forms::FormRecord* plan_page_form(int page);
int plan_page_field_count(int page);

// Clears the plan marks and applies the plan of the Factory form's
// application code (0: none). A missing file or code, or a failed seek,
// leaves just the marks cleared.
void apply_signalling_plan();
// Clears FIELD_OPT_PLAN_FIXED on every field of the page forms and in every
// channel's option words.
void clear_plan_flags();
// 1 with the index positioned at the first record of the code, else 0.
int16_t find_plan_record(int16_t index, uint32_t code);
// The page number of a 'P' tag (as a signed byte), 0 for the end tag, -1
// for anything else (the end of the file too).
int16_t read_plan_tag(int16_t data);
// Applies the entries of one page. True with the file positioned at the tag
// that ended the page; false when the plan must end there: the file ended,
// or an entry broke the format (a field beyond the form).
bool apply_plan_page(int16_t data, int page);

// The bytes of a page as they are read: 512 at a time, the next block read
// when all of one is used; a block shorter than 512 ends at the file's end.
struct PlanBlock {
  int16_t handle = -1;
  std::array<uint8_t, PLAN_BLOCK_SIZE> bytes{};
  size_t filled = 0;    // how many bytes the last read gave
  size_t position = 0;  // the next byte to take
  int64_t start = 0;    // the file position of bytes[0]
  bool ended = false;   // a value ran past the end of the file

  // Reads the block at the file position `at`.
  void fill(int64_t at);
  bool at_end() const { return position >= filled; }
  uint8_t peek() const { return bytes[position]; }
  // The next byte, reading the next block after the last of this one;
  // false (and ended) at the end of the file.
  bool take(uint8_t& byte);
};

// A reading routine: takes one value of its type from the block and sets
// the field; takes nothing for the types a plan cannot set. A value cut off
// by the end of the file is not stored.
using PlanFieldRead = void (*)(PlanBlock& block, forms::FormRecord& form, int field);
extern const std::array<PlanFieldRead, forms::FIELD_TYPE_COUNT> PlanFieldReader;

}  // namespace personality
