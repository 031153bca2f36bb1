// Applying a signalling plan: the plan of the Factory form's application
// code, read from files made by the data builder, sets and fixes fields of
// the twelve page forms.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "databuild.h"
#include "personality/forms.h"
#include "personality/programmer_interface.h"
#include "personality/signal_plan.h"
#include "personality_fixture.h"
#include "platform/dos.h"
#include "program_runner.h"

namespace {

using namespace personality;
using forms::FIELD_OPT_PLAN_FIXED;

// The fixture gives each test twelve newly built forms, the saved channel tables and a temporary
// directory standing in for the first drive. A test writes an index file and a data file with
// WritePlans, runs one application code with Apply, then looks at field values and at the plan
// mark through Fixed. The forms and channel tables are globals, so whatever SetUp replaces,
// TearDown has to put back.
class SignalPlan : public testpers::PersonalityTest {
 protected:
  void SetUp() override {
    // Page 2 entries write through the form into these two global tables, so they are copied
    // before any plan runs.
    saved_rows = channel_rows;
    saved_states = channel_field_states;
    // The plan files are opened by name through the DOS layer; this mapping makes those names
    // resolve to the directory WritePlans writes to.
    platform::dos::SetDriveMap({drive.Path(), "", ""});
    alarm_form = &Keep(build_alarm_form());
    channel_table_form = &Keep(build_channel_table_form());
    general_channel_form = &Keep(build_general_channel_form());
    decode_form = &Keep(build_decode_form());
    encode_form = &Keep(build_encode_form());
    factory_form = &Keep(build_factory_form());
    hardware_form = &Keep(build_hardware_form());
    key_function_form = &Keep(build_key_function_form());
    microphone_form = &Keep(build_microphone_form());
    selcall_form = &Keep(build_selcall_form());
    scan_group_form = &Keep(build_scan_group_form());
    timed_reset_form = &Keep(build_timed_reset_form());
  }
  void TearDown() override {
    for (forms::FormRecord** f : {&alarm_form, &channel_table_form, &general_channel_form, &decode_form, &encode_form,
                                  &factory_form, &hardware_form, &key_function_form, &microphone_form, &selcall_form,
                                  &scan_group_form, &timed_reset_form})
      *f = nullptr;
    // The page 2 tests install a hook here. Clearing it in TearDown rather than in the tests
    // covers a test that ends early on a failed ASSERT.
    programmer_interface().first_channel_in_view = nullptr;
    channel_rows = saved_rows;
    channel_field_states = saved_states;
    // TearDown runs before the fixture's members are destroyed, so the drive mapping is dropped
    // while the temporary directory still exists.
    platform::dos::ResetDos();
  }

  // Both files of a plan source, changed by `damage` first.
  void WritePlans(const std::string& source, const std::function<void(databuild::SignalFiles&)>& damage = {}) {
    // The source text is built into index and data bytes first and damaged afterwards, so a sum
    // already stored in the index stays that of the undamaged data. A failed ASSERT inside the
    // damage function leaves just that function; both files are still written.
    databuild::SignalFiles files = databuild::build_signal_files(databuild::read_plans(source));
    if (damage) damage(files);
    drive.Write(SIGNAL_INDEX_FILE, files.index);
    drive.Write(SIGNAL_DATA_FILE, files.data);
  }
  void Apply(int32_t code) {
    // The code is passed through the Factory form because apply_signalling_plan takes no argument
    // and reads it from there.
    set_number(factory_form, FactoryField::APPLICATION_CODE, code);
    apply_signalling_plan();
  }
  static bool Fixed(forms::FormRecord* form, int field) {
    // This reads the mark on the form's own field. For page 2 the channel behind the row carries a
    // second mark in channel_field_states, which the tests check separately.
    return form->fields[static_cast<size_t>(field)].options & FIELD_OPT_PLAN_FIXED;
  }

  harness::TempDir drive;
  decltype(channel_rows) saved_rows;
  decltype(channel_field_states) saved_states;
};

// --- The reading routines ----------------------------------------------------------

struct ReaderCase {
  const char* name;
  // The page number as written in the plan text, 1 to 12; plan_page_form turns it into the form.
  int page;
  int field;
  const char* entry;  // the entry after the field index
  // Takes no argument and reads the global forms when called, so the table can be built before the
  // plan is applied.
  std::function<bool()> holds;
};

// Each case is a plan of one page with one entry, for instance "page 5" with "24 int 0x0258",
// which must leave 600 in the field. Ints are signed 16-bit values, so 0xFFFE reads as -2, and
// longs are signed 32-bit values, so 0xFFFFFFFF reads as -1. A list index outside the list selects
// option 0: with four options, 3 is kept while 4 and -1 both give 0.
TEST_F(SignalPlan, EachReaderTypeSetsAndFixesItsField) {
  const std::vector<ReaderCase> cases = {
      {"toggle", 7, HardwareField::SELCALL_FITTED, "byte 1", [] { return character_of(hardware_form, HardwareField::SELCALL_FITTED) == 1; }},
      // The screen shows any non-zero toggle as Yes, the rules only 1.
      {"toggle_2_is_yes", 7, HardwareField::CTCSS_FITTED, "byte 2", [] { return character_of(hardware_form, HardwareField::CTCSS_FITTED) == 1; }},
      {"toggle_255_is_yes", 1, AlarmField::OPEN_SELCALL, "byte 255", [] { return character_of(alarm_form, AlarmField::OPEN_SELCALL) == 1; }},
      {"char", 5, EncodeField::LEAD_IN_TONE, "byte 65", [] { return character_of(encode_form, EncodeField::LEAD_IN_TONE) == 'A'; }},
      {"text", 4, DecodeField::INDIVIDUAL_IDENTITY, "text \"12345\"", [] { return text_of(decode_form, DecodeField::INDIVIDUAL_IDENTITY) == "12345"; }},
      {"int_0x0258", 5, EncodeField::LEAD_IN_DELAY, "int 0x0258", [] { return number_of(encode_form, EncodeField::LEAD_IN_DELAY) == 600; }},
      {"int_negative", 9, MicrophoneField::TX_LIMIT_TIMER, "int 0xFFFE", [] { return number_of(microphone_form, MicrophoneField::TX_LIMIT_TIMER) == -2; }},
      {"long_all_ones", 6, FactoryField::SERIAL_NUMBER, "long 0xFFFFFFFF", [] { return number_of(factory_form, FactoryField::SERIAL_NUMBER) == -1; }},
      {"long", 6, FactoryField::HARDWARE_CODE, "long 70000", [] { return number_of(factory_form, FactoryField::HARDWARE_CODE) == 70000; }},
      {"list_last_of_four", 1, AlarmField::DISPLAY_MODE, "list 3", [] { return option_of(alarm_form, AlarmField::DISPLAY_MODE) == 3; }},
      {"list_past_the_last", 1, AlarmField::DISPLAY_MODE, "list 4", [] { return option_of(alarm_form, AlarmField::DISPLAY_MODE) == 0; }},
      {"list_negative", 8, KeyFunctionField::KEY_2, "list -1", [] { return option_of(key_function_form, KeyFunctionField::KEY_2) == 0; }},
      {"list_key", 8, KeyFunctionField::KEY_1, "list 5", [] { return option_of(key_function_form, KeyFunctionField::KEY_1) == 5; }},
      {"masked_frequency", 2, channel_field_index(0, CH_RX_FREQUENCY), "text \"45012500\"",
       [] { return text_of(channel_table_form, channel_field_index(0, CH_RX_FREQUENCY)) == "45012500"; }},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A list starts elsewhere than where the plan puts it.
    set_option(alarm_form, AlarmField::DISPLAY_MODE, 2);
    // The out-of-range list cases expect option 0, and on a list already standing at 0 they would
    // pass without the plan doing anything.
    set_option(key_function_form, KeyFunctionField::KEY_2, 3);
    WritePlans("plan 9\npage " + std::to_string(c.page) + "\n" + std::to_string(c.field) + " " + c.entry +
               "\n" "end\n");
    Apply(9);
    EXPECT_TRUE(c.holds());
    // The mark is checked for odd values too: an entry whose value is normalised, such as list 4
    // becoming 0, still fixes its field.
    EXPECT_TRUE(Fixed(plan_page_form(c.page), c.field));
  }
}

// A 12-character text leaves its first 8 characters in the identity. The surplus must still be
// read up to the terminating NUL, or the next entry would start in the middle of "9012"; the group
// identity and the page 2 frequency arriving intact show that it is. Page 4 before page 2 also
// shows that pages need no ascending order.
TEST_F(SignalPlan, ATextLongerThanItsFieldKeepsWhatTheFieldHoldsAndThePlanGoesOn) {
  // The identity holds 8 characters, the frequency 8 digits.
  WritePlans("plan 9\npage 4\n0 text \"123456789012\"\n1 text \"777\"\n"
             "page 2\n3 text \"4501250099\"\nend\n");
  Apply(9);
  EXPECT_EQ(text_of(decode_form, DecodeField::INDIVIDUAL_IDENTITY), "12345678");
  EXPECT_EQ(text_of(decode_form, DecodeField::GROUP_IDENTITY), "777");
  EXPECT_EQ(text_of(channel_table_form, channel_field_index(0, CH_RX_FREQUENCY)), "45012500");
}

// --- Which plan, and which marks ----------------------------------------------------

TEST_F(SignalPlan, CodeZeroOnlyClearsTheMarks) {
  WritePlans("plan 9\npage 7\n1 byte 1\nend\n");
  Apply(9);
  // Without a mark to begin with, the checks after code 0 would prove nothing, so the test stops
  // here if the plan did not apply.
  ASSERT_TRUE(Fixed(hardware_form, HardwareField::SELCALL_FITTED));
  // This mark and the one on channel 40 are put on by hand, on fields the plan does not name.
  // Clearing must therefore go over the forms and channels as a whole and not just undo the last
  // plan's entries.
  encode_form->fields[EncodeField::TONE_SET].options |= FIELD_OPT_PLAN_FIXED;
  channel_field_states[40][CH_POWER] |= FIELD_OPT_PLAN_FIXED;
  // The toggle is turned off so that plan 9 being applied again by mistake would show as on.
  set_toggle(hardware_form, HardwareField::SELCALL_FITTED, false);
  Apply(0);
  EXPECT_FALSE(Fixed(hardware_form, HardwareField::SELCALL_FITTED));
  EXPECT_FALSE(Fixed(encode_form, EncodeField::TONE_SET));
  // A channel scrolled into view later is not fixed either.
  EXPECT_FALSE(channel_field_states[40][CH_POWER] & FIELD_OPT_PLAN_FIXED);
  EXPECT_FALSE(is_on(hardware_form, HardwareField::SELCALL_FITTED));
}

// Plan 10 has an index record but no pages. Applying it takes off the mark left by plan 9, while
// the value 45 stays in the field, now free to be edited.
TEST_F(SignalPlan, ValuesStayAfterTheCodeChangesToOneWithoutAPlan) {
  WritePlans("plan 9\npage 9\n1 int 45\nend\nplan 10\nend\n");
  Apply(9);
  Apply(10);
  EXPECT_EQ(number_of(microphone_form, MicrophoneField::TX_LIMIT_TIMER), 45);
  EXPECT_FALSE(Fixed(microphone_form, MicrophoneField::TX_LIMIT_TIMER));
}

// The second record also names field 2, which the first does not. That field staying unmarked
// shows that the search stops at the first match instead of applying both plans in turn.
TEST_F(SignalPlan, TheFirstOfTwoRecordsWithOneCodeWins) {
  WritePlans("plan 9\npage 9\n1 int 11\nend\nplan 9\npage 9\n1 int 22\n2 int 33\nend\n");
  Apply(9);
  EXPECT_EQ(number_of(microphone_form, MicrophoneField::TX_LIMIT_TIMER), 11);
  EXPECT_FALSE(Fixed(microphone_form, MicrophoneField::RE_PTT_LIMIT_TIMER));
}

// An index record stores its code in two bytes, but the form's number has 32 bits and is compared
// whole. If it were cut to 16 bits first, 65537 and -65535 would both become 1 and find plan 1.
// The last call, with the real code, shows that the plan can be found at all.
TEST_F(SignalPlan, OnlyTheLow16BitsOfARecordMatchACode) {
  WritePlans("plan 1\npage 9\n1 int 11\nend\n");
  Apply(65537);  // its low 16 bits are 1
  EXPECT_EQ(number_of(microphone_form, MicrophoneField::TX_LIMIT_TIMER), 0);
  Apply(-65535);  // 0xFFFF0001
  EXPECT_EQ(number_of(microphone_form, MicrophoneField::TX_LIMIT_TIMER), 0);
  Apply(1);
  EXPECT_EQ(number_of(microphone_form, MicrophoneField::TX_LIMIT_TIMER), 11);
}

// --- Block boundaries --------------------------------------------------------------

// A page of `pairs` two-byte entries on one toggle, so that what follows
// starts at byte 2 * pairs of the page's first block.
std::string padded_page(int page, int toggle, int pairs) {
  // The text has no closing "end", so the caller can append more entries to this page or start
  // another one.
  std::string s = "page " + std::to_string(page) + "\n";
  // Repeating one toggle with the same value fills any number of bytes while changing a single
  // field. Each entry is one byte of field index and one of value.
  for (int i = 0; i < pairs; ++i) s += std::to_string(toggle) + " byte 1\n";
  return s;
}

TEST_F(SignalPlan, AValueAcrossTheBlockBoundaryIsReadWholeAndTheNextPageStartsRight) {
  // After the tag (file bytes 0..1) the block holds 254 entries, the
  // identity's field index and the first three digits; the next block the
  // rest of the text, and page 5 starts right after its NUL.
  WritePlans("plan 9\n" + padded_page(4, DecodeField::INDIVIDUAL_CONTINUOUS_ALERT, 254) +
                 "0 text \"12345\"\npage 5\n24 int 600\nend\n",
             [](databuild::SignalFiles& f) { ASSERT_EQ(f.data[2 + 515], 'P'); });
  // In block offsets, 254 entries take 0 to 507, the field index 508 and "123" 509 to 511. The
  // rest, "45" and its NUL, takes 512 to 514, so the tag of page 5 is at 515, as the assertion
  // above pins. Page 5 thus begins inside the second block read for page 4 and must be picked up
  // from there, not from a block boundary.
  Apply(9);
  EXPECT_EQ(text_of(decode_form, DecodeField::INDIVIDUAL_IDENTITY), "12345");
  EXPECT_EQ(number_of(encode_form, EncodeField::LEAD_IN_DELAY), 600);
  EXPECT_TRUE(Fixed(encode_form, EncodeField::LEAD_IN_DELAY));
}

// 256 entries of two bytes fill the 512-byte block exactly, so the next tag is the first byte of a
// new block. Taken for a field index, 'P' would be 80, far beyond the Hardware form's 6 fields,
// and the plan would end before page 9.
TEST_F(SignalPlan, ATagAtTheFirstByteOfTheNextBlockEndsThePage) {
  WritePlans("plan 9\n" + padded_page(7, HardwareField::SELCALL_FITTED, 256) + "page 9\n1 int 77\nend\n",
             [](databuild::SignalFiles& f) { ASSERT_EQ(f.data[2 + 512], 'P'); });
  Apply(9);
  EXPECT_EQ(number_of(microphone_form, MicrophoneField::TX_LIMIT_TIMER), 77);
}

TEST_F(SignalPlan, AFileThatEndsInsideAPlanStopsTheReadingThere) {
  struct Cut {
    const char* name;
    size_t length;  // of the data file
    // Whether the int entry is still whole at this length. At 516 the field index and the first
    // value byte remain but the second is gone, and half a value must not be stored.
    bool int_set;
  };
  // 256 entries fill the page's first block (file bytes 2..513); the int's
  // entry takes 514..516 and the character's 517..518.
  for (const Cut& c : {Cut{"at_the_block_end", 514, false}, Cut{"inside_the_value", 516, false},
                       Cut{"after_the_value", 517, true}}) {
    SCOPED_TRACE(c.name);
    // All three fields start at values other than the plan's (5 against 600, 'A' against 66, off
    // against on), so each check can tell a stored entry from a skipped one.
    set_number(encode_form, EncodeField::LEAD_IN_DELAY, 5);
    set_character(encode_form, EncodeField::LEAD_IN_TONE, 'A');
    set_toggle(encode_form, EncodeField::LEAD_IN_TONE_REQUIRED, false);
    WritePlans("plan 9\n" + padded_page(5, EncodeField::LEAD_IN_TONE_REQUIRED, 256) + "24 int 600\n26 byte 66\nend\n",
               [&](databuild::SignalFiles& f) { f.data.resize(c.length); });
    Apply(9);
    // The entries before the cut stay applied; running out of data does not undo them.
    EXPECT_TRUE(is_on(encode_form, EncodeField::LEAD_IN_TONE_REQUIRED));
    EXPECT_EQ(number_of(encode_form, EncodeField::LEAD_IN_DELAY), c.int_set ? 600 : 5);
    // Value and mark go together: an entry that could not be read whole leaves its field unmarked
    // as well as unchanged.
    EXPECT_EQ(Fixed(encode_form, EncodeField::LEAD_IN_DELAY), c.int_set);
    EXPECT_EQ(character_of(encode_form, EncodeField::LEAD_IN_TONE), 'A');
    EXPECT_FALSE(Fixed(encode_form, EncodeField::LEAD_IN_TONE));
  }
}

// --- Damaged plans -------------------------------------------------------------------

TEST_F(SignalPlan, ABadTagEndsThePlanWithTheEarlierPagesApplied) {
  // Valid pages are 1 to 12, so these are the numbers just outside either end and a negative one.
  for (const char* bad : {"page 13", "page 0", "page -1"}) {
    SCOPED_TRACE(bad);
    set_number(microphone_form, MicrophoneField::TX_LIMIT_TIMER, 0);
    WritePlans(std::string("plan 9\npage 7\n1 byte 1\n") + bad + "\n1 int 5\npage 9\n1 int 99\nend\n");
    Apply(9);
    EXPECT_TRUE(is_on(hardware_form, HardwareField::SELCALL_FITTED));
    EXPECT_TRUE(Fixed(hardware_form, HardwareField::SELCALL_FITTED));
    // Zero rules out two things at once: the int 5 of the bad page landing in this field, and the
    // reader skipping that page and going on to the 99 of page 9.
    EXPECT_EQ(number_of(microphone_form, MicrophoneField::TX_LIMIT_TIMER), 0);
  }
}

TEST_F(SignalPlan, ATagOfAnotherLetterEndsThePlan) {
  WritePlans("plan 9\npage 7\n1 byte 1\npage 9\n1 int 99\nend\n",
             [](databuild::SignalFiles& f) { f.data[4] = 'Q'; });  // page 9's tag
  // Page 7's tag is data bytes 0 and 1 and its one entry bytes 2 and 3, which puts the letter of
  // the next tag at byte 4.
  Apply(9);
  EXPECT_TRUE(is_on(hardware_form, HardwareField::SELCALL_FITTED));
  EXPECT_EQ(number_of(microphone_form, MicrophoneField::TX_LIMIT_TIMER), 0);
}

TEST_F(SignalPlan, AFieldBeyondThePageFormEndsThePlan) {
  // The Hardware form has 6 fields; 6 is none of them.
  WritePlans("plan 9\npage 7\n1 byte 1\n6 byte 1\n2 byte 1\npage 9\n1 int 99\nend\n");
  // Field 1 precedes the bad index and is kept. Field 2 follows it on the same page and must stay
  // off, so the reader does not merely pass over the bad entry.
  Apply(9);
  EXPECT_TRUE(is_on(hardware_form, HardwareField::SELCALL_FITTED));
  EXPECT_FALSE(is_on(hardware_form, HardwareField::CTCSS_FITTED));
  EXPECT_EQ(number_of(microphone_form, MicrophoneField::TX_LIMIT_TIMER), 0);
}

// Unlike the damage given to WritePlans, this works on the files already written, which is what
// lets a case remove one.
struct FileCase {
  const char* name;
  std::function<void(harness::TempDir&)> damage;
};

// The short index has 3 bytes where a record needs 6. In the offset case the bytes 0, 1, 0, 0 are
// read high byte first as 65536, well past this small data file.
TEST_F(SignalPlan, AMissingOrDamagedFileClearsTheMarksAndSetsNothing) {
  const std::vector<FileCase> cases = {
      {"no_index", [](harness::TempDir& d) { d.Remove(SIGNAL_INDEX_FILE); }},
      {"no_data", [](harness::TempDir& d) { d.Remove(SIGNAL_DATA_FILE); }},
      {"index_shorter_than_a_record", [](harness::TempDir& d) { d.Write(SIGNAL_INDEX_FILE, std::vector<uint8_t>{0, 9, 0}); }},
      {"offset_past_the_data", [](harness::TempDir& d) { d.Write(SIGNAL_INDEX_FILE, std::vector<uint8_t>{0, 9, 0, 1, 0, 0}); }},
      {"empty_data", [](harness::TempDir& d) { d.Write(SIGNAL_DATA_FILE, std::vector<uint8_t>{}); }},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are written afresh for each case, so the damage of the case before does not carry
    // over.
    WritePlans("plan 9\npage 7\n1 byte 1\nend\n");
    c.damage(drive);
    set_toggle(hardware_form, HardwareField::SELCALL_FITTED, false);
    // A mark the plan does not name, set by hand: it must go even when no plan can be read, so
    // clearing cannot depend on the files.
    hardware_form->fields[HardwareField::CTCSS_FITTED].options |= FIELD_OPT_PLAN_FIXED;
    Apply(9);
    EXPECT_FALSE(is_on(hardware_form, HardwareField::SELCALL_FITTED));
    EXPECT_FALSE(Fixed(hardware_form, HardwareField::SELCALL_FITTED));
    EXPECT_FALSE(Fixed(hardware_form, HardwareField::CTCSS_FITTED));
  }
}

// The start-up check sums the whole data file, in blocks larger than a
// plan's; a file longer than the index's offsets can reach is refused as
// soon as its length is known.
TEST_F(SignalPlan, TheStartUpCheckSumsWhatThePlansCanReachAndNoMore) {
  struct Length {
    int64_t bytes;
    // What check_signal_files returns: 0 when the files are accepted, 1 when they are refused.
    int16_t result;
  };
  // The first length does not fit in 16 bits, so a narrow length or counter would show up; the
  // second is the smallest length to be refused.
  for (const Length& c : {Length{70'000, 0}, Length{MAX_SIGNAL_DATA_LENGTH + 1, 1}}) {
    SCOPED_TRACE(c.bytes);
    // Zeros, sparse: their sum is 0 whatever the length.
    drive.Write(SIGNAL_DATA_FILE, std::vector<uint8_t>{});
    // Growing the empty file this way fills it with zeros without building a buffer of that size
    // in memory.
    std::filesystem::resize_file(drive.File(SIGNAL_DATA_FILE), static_cast<uintmax_t>(c.bytes));
    // A lone record is also the last one, so its four offset bytes are the expected sum, here 0.
    drive.Write(SIGNAL_INDEX_FILE, std::vector<uint8_t>{0, 9, 0, 0, 0, 0});
    int reads = 0;
    // The hook is used as a counter: it adds one for each read and returns 0, so that no fault is
    // raised.
    platform::dos::SetFaultInjection([&](platform::dos::FaultPoint p) {
      reads += p == platform::dos::FaultPoint::Read;
      return 0;
    });
    EXPECT_EQ(check_signal_files(), c.result);
    // The hook holds a reference to this pass's counter, so it has to be removed before the
    // counter goes out of scope.
    platform::dos::SetFaultInjection(nullptr);
    // No read at all for the refused file means that its length settles the matter before either
    // file's contents are touched.
    if (c.result != 0) EXPECT_EQ(reads, 0);
    else EXPECT_GT(reads, 0);
  }
  // A byte of 0xFF at the far end of a large file counts.
  std::vector<uint8_t> data(200'000, 0);
  // Bytes are summed as signed values, so this one counts as -1 and the total is 0xFFFFFFFF, the
  // sum in the index record below. Added as unsigned, it would give 0xFF, and a sum that stopped
  // short of the last byte would give 0.
  data.back() = 0xFF;
  drive.Write(SIGNAL_DATA_FILE, data);
  drive.Write(SIGNAL_INDEX_FILE, std::vector<uint8_t>{0, 9, 0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(check_signal_files(), 0);
}

// The start-up check refuses an index whose plan starts at or past the end
// of the data as it refuses a wrong sum. The last record's offset bytes are
// the sum, not an offset: a sum above the data's length passes.
struct IndexCase {
  const char* name;
  std::function<void(databuild::SignalFiles&)> damage;
  int16_t result;
};

// Overwrites the offset of one index record, which follows the record's two code bytes, high byte
// first. For record 1 and offset 2, index bytes 8 to 10 become 0 and byte 11 becomes 2.
void put_offset(databuild::SignalFiles& f, size_t record, uint32_t offset) {
  for (size_t i = 0; i < 4; ++i)
    f.index[record * PLAN_INDEX_RECORD_SIZE + 2 + i] = static_cast<uint8_t>(offset >> (24 - 8 * i));
}

// Start offsets are held against the data's length and nothing more: an offset equal to the length
// is refused, while the last byte passes although no plan begins there. Setting index byte 2 to 1
// makes the first offset 0x01000000. In the sum case one bit of the data flips while the stored
// sum stays as built.
TEST_F(SignalPlan, TheStartUpCheckRefusesAPlanThatStartsPastTheData) {
  // Plan 1 at offset 0, plan 101 at offset 2, then the sum record.
  const std::string source = "plan 1\nend\nplan 101\npage 7\n1 byte 1\nend\n";
  const auto data_length = [](const databuild::SignalFiles& f) { return static_cast<uint32_t>(f.data.size()); };
  const std::vector<IndexCase> cases = {
      {"as_built", [](databuild::SignalFiles&) {}, 0},
      {"sum_differs", [](databuild::SignalFiles& f) { f.data[3] ^= 1; }, 1},
      {"offset_far_past_the_data", [](databuild::SignalFiles& f) { f.index[11] = 0xB8; }, 1},
      {"offset_at_the_end", [&](databuild::SignalFiles& f) { put_offset(f, 1, data_length(f)); }, 1},
      {"offset_at_the_last_byte", [&](databuild::SignalFiles& f) { put_offset(f, 1, data_length(f) - 1); }, 0},
      {"first_offset_past_the_data", [](databuild::SignalFiles& f) { f.index[2] = 0x01; }, 1},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.name);
    WritePlans(source, [&](databuild::SignalFiles& f) {
      // The cases poke fixed byte positions, so the layout is pinned first: two plan records and
      // the sum record, with byte 11 the low byte of plan 101's offset.
      ASSERT_EQ(f.index.size(), 3 * PLAN_INDEX_RECORD_SIZE);
      ASSERT_EQ(f.index[11], 0x02);
      // The sum stands where an offset would be past the data.
      ASSERT_GE(databuild::sum_signal_data(f.data), data_length(f));
      c.damage(f);
    });
    EXPECT_EQ(check_signal_files(), c.result);
  }
}

// --- Page 2: the CHANNEL TABLE -------------------------------------------------------

TEST_F(SignalPlan, APageTwoEntryReachesTheChannelItsRowShows) {
  // With channel 5 at the top of the view, table row r shows channel 5 + r. The entries for rows 1
  // and 5 must therefore reach channels 6 and 10.
  programmer_interface().first_channel_in_view = [] { return int16_t{5}; };
  const int rx_valid = channel_field_index(1, CH_RX_VALID), ctcss = channel_field_index(5, CH_TX_CTCSS);
  WritePlans("plan 9\npage 2\n" + std::to_string(rx_valid) + " byte 3\n" + std::to_string(ctcss) +
             " byte 65\nend\n");
  Apply(9);
  // The plan's 3 is stored as 1, as for other toggles, both in the form's field and in the
  // channel's row.
  EXPECT_EQ(character_of(channel_table_form, rx_valid), 1);
  EXPECT_TRUE(Fixed(channel_table_form, rx_valid));
  EXPECT_EQ(channel_rows[6].rx_valid, 1);
  EXPECT_EQ(channel_rows[10].tx_ctcss, 'A');
  EXPECT_TRUE(channel_field_states[6][CH_RX_VALID] & FIELD_OPT_PLAN_FIXED);
  EXPECT_TRUE(channel_field_states[10][CH_TX_CTCSS] & FIELD_OPT_PLAN_FIXED);
  // Channel 5 is the row above the one named, so its mark would show a row taken for the wrong
  // channel.
  EXPECT_FALSE(channel_field_states[5][CH_RX_VALID] & FIELD_OPT_PLAN_FIXED);
  // The next code clears the channels' marks too.
  Apply(0);
  EXPECT_FALSE(channel_field_states[6][CH_RX_VALID] & FIELD_OPT_PLAN_FIXED);
  EXPECT_FALSE(Fixed(channel_table_form, rx_valid));
}

// The number entry is neither stored nor marked, but its two value bytes must still be consumed,
// or the power entry after it would be read from the wrong place.
TEST_F(SignalPlan, APageTwoEntryForAChannelNumberIsPassedOver) {
  programmer_interface().first_channel_in_view = [] { return int16_t{0}; };
  const int number = channel_field_index(1, CH_NUMBER), power = channel_field_index(1, CH_POWER);
  const int32_t before = number_of(channel_table_form, number);
  WritePlans("plan 9\npage 2\n" + std::to_string(number) + " int 40\n" + std::to_string(power) + " byte 1\nend\n");
  Apply(9);
  EXPECT_EQ(number_of(channel_table_form, number), before);
  EXPECT_FALSE(Fixed(channel_table_form, number));
  EXPECT_FALSE(channel_field_states[1][CH_NUMBER] & FIELD_OPT_PLAN_FIXED);
  EXPECT_EQ(channel_rows[1].channel_number, 1);
  // The entry after it is read from the right byte.
  EXPECT_EQ(channel_rows[1].power, 1);
  EXPECT_TRUE(Fixed(channel_table_form, power));
}

// --- The supplied plans ---------------------------------------------------------------

TEST_F(SignalPlan, TheSuppliedPlansSetEveryPageAndReaderAndApplyWhole) {
  const std::vector<databuild::Plan> plans =
      databuild::read_plans(databuild::read_text_file(std::string(WQ_SOURCE_DIR) + "/data/signal/plans.txt"));
  std::set<int> pages;
  std::set<std::string> kinds;
  std::set<uint32_t> codes;
  for (const databuild::Plan& plan : plans) {
    // Of two records with one code just the first is applied, so a repeated code would leave a
    // plan that can't be reached.
    EXPECT_TRUE(codes.insert(plan.code).second) << plan.code;
    // Code 0 is the one that merely clears the marks, so no plan may use it, and the upper bound
    // keeps each code within the index record's two bytes.
    EXPECT_GE(plan.code, 1u);
    EXPECT_LE(plan.code, 65533u);
    for (const databuild::PlanPage& page : plan.pages) {
      pages.insert(page.page);
      for (const databuild::PlanEntry& e : page.entries) {
        kinds.insert(e.kind);
        if (e.kind == "long") {
          EXPECT_EQ(page.page, 6);
          EXPECT_TRUE(e.field == FactoryField::SERIAL_NUMBER || e.field == FactoryField::HARDWARE_CODE);
        }
        // Field 0 lies outside the channel rows; from 1 on, (field - 1) modulo the row width gives
        // the column. Field 3, for instance, gives 2, the receive frequency of the first row. An
        // entry for the number column would be passed over unmarked and so fail the final check.
        if (page.page == PLAN_CHANNEL_TABLE_PAGE && e.field > 0) {
          EXPECT_NE((e.field - 1) % CHANNEL_ROW_FIELDS, CH_NUMBER) << e.field;
        }
      }
    }
  }
  EXPECT_EQ(pages.size(), 12u);
  EXPECT_EQ(kinds, (std::set<std::string>{"byte", "int", "list", "long", "text"}));
  WritePlans(databuild::read_text_file(std::string(WQ_SOURCE_DIR) + "/data/signal/plans.txt"));
  for (const databuild::Plan& plan : plans) {
    SCOPED_TRACE(plan.code);
    // All plans run on the same forms. Because each code first clears the marks, a mark found
    // afterwards comes from this plan and not from one before it.
    Apply(static_cast<int32_t>(plan.code));
    // Every entry was read: each field it names is fixed.
    for (const databuild::PlanPage& page : plan.pages)
      for (const databuild::PlanEntry& e : page.entries) {
        // An entry is marked when it has been read and stored, so a plan that broke off early
        // would leave its later fields unmarked here.
        EXPECT_TRUE(Fixed(plan_page_form(page.page), e.field)) << page.page << ":" << e.field;
      }
  }
}

}  // namespace
