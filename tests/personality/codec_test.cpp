// The image codec: the personality into the radio's bytes and back.
#include "personality/codec.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "personality/options.h"
#include "personality/programmer_interface.h"
#include "personality_fixture.h"

namespace testpers {
namespace {

using namespace personality;
using forms::FieldRecord;
using forms::FormRecord;

// --- Setting and reading the forms -------------------------------------------------------

FieldRecord& field(FormRecord* form, int index) {
  // The form pointers are globals that stay null until BuildCodecForms runs and are nulled again
  // by the fixture's destructor. Throwing here turns a missing form into a failed test instead of
  // a crash, and at() does the same for a field index past the end.
  if (!form) throw std::logic_error("form not built");
  return form->fields.at(static_cast<size_t>(index));
}
// The accessors ByteValue, TextValue, IntValue and LongValue return null when the field holds
// another kind. The helpers below pass through here, so a test that names the wrong kind of field
// fails at once instead of writing through null.
template <class T>
T& value(T* v) {
  if (!v) throw std::logic_error("field of another kind");
  return *v;
}
// Assigns the raw byte without narrowing it to 0 or 1. AnyNonZeroToggleCountsAsOne depends on that
// to leave values such as 2 or 0xFE in a Yes/No field.
void set_byte(FormRecord* form, int i, uint8_t v) { value(field(form, i).ByteValue()) = v; }
void write_text(FormRecord* form, int i, const std::string& v) { value(field(form, i).TextValue()) = v; }
void set_int(FormRecord* form, int i, int16_t v) { value(field(form, i).IntValue()) = v; }
void set_long(FormRecord* form, int i, int32_t v) { value(field(form, i).LongValue()) = v; }
// Lists are set and read by option index, not by the value behind the option; list_of is the
// inverse. The tables below therefore give option indices for list fields.
void set_list(FormRecord* form, int i, int16_t option) { select_option(field(form, i), option); }
uint8_t byte_of(FormRecord* form, int i) { return value(field(form, i).ByteValue()); }
std::string read_text(FormRecord* form, int i) { return value(field(form, i).TextValue()); }
int16_t int_of(FormRecord* form, int i) { return value(field(form, i).IntValue()); }
int32_t long_of(FormRecord* form, int i) { return value(field(form, i).LongValue()); }
uint16_t list_of(FormRecord* form, int i) { return find_option_index(field(form, i)); }

// The encoder takes the channel range and the band from these two factory lists, so call this
// before encode_image. A Band enumerator serves as the list's option index here and as the index
// into BAND_TABLE in fill_channels.
void configure(int configuration, int band) {
  set_list(factory_form, FactoryField::CONFIGURATION, static_cast<int16_t>(configuration));
  set_list(factory_form, FactoryField::BAND, static_cast<int16_t>(band));
}
// Option indices of the CONFIGURATION list, not channel counts.
constexpr int NINE = 0, SIXTY_FOUR = 1;

// What the programmer's rules answer: any of the four French toggles on.
bool french_toggles_on() {
  // Reads the live forms on each call, so a test can set a toggle after the fixture is built and
  // the next encode sees it. One toggle out of the four is enough. It throws through field() if
  // the forms are not built.
  return byte_of(french_form, FrenchField::FRENCH_DECODING) || byte_of(selcall_form, SelcallField::SEND_1_FRENCH_ENCODING) || byte_of(selcall_form, SelcallField::SEND_2_FRENCH_ENCODING) || byte_of(alarm_form, AlarmField::FRENCH_ENCODING);
}

// The table has 65 rows and the index is the channel number itself, so row 0 is channel 0 and 64
// is the last. Any other number throws.
ChannelRow& row(int channel) { return channel_rows.at(static_cast<size_t>(channel)); }
// The default is 59 MHz in units of 10 Hz. In band E, whose base is 58 MHz, that lies 200 steps of
// 5 kHz above the base, so it can be encoded; a test in another band passes a frequency that suits
// it.
void receive(int channel, const char* frequency = "05900000") {
  row(channel).rx_valid = 1;
  row(channel).rx_frequency = frequency;
}

// Copies the half-open range from address to address + n. The range is not checked, so it has to
// lie inside the image.
std::vector<uint8_t> bytes_at(uint16_t address, size_t n) {
  return {eeprom_image.bytes.begin() + address, eeprom_image.bytes.begin() + address + n};
}

// A frequency in Hz as the channel table writes it.
std::string frequency_text(double hz) {
  char text[16];
  // The table counts in 10 Hz, padded to eight digits: 58.05 MHz gives 5805000 and so "05805000".
  // Rounding matters because the callers add up doubles, and a sum a hair below the whole number
  // would lose a unit if it were cut.
  std::snprintf(text, sizeof text, "%08ld", std::lround(hz / 10.0));
  return text;
}

// Every field of the 12 option forms, and every channel row, as text: what
// a decode must give back.
std::vector<std::string> personality_snapshot() {
  // The form pointers are copied into the table at each call, so a snapshot describes the forms as
  // they are now, even after start_afresh has rebuilt them.
  struct Named {
    const char* name;
    FormRecord* form;
  };
  const Named forms_[] = {
      {"factory", factory_form},   {"hardware", hardware_form},       {"alarm", alarm_form},
      {"general", general_channel_form}, {"keys", key_function_form}, {"scan", scan_group_form},
      {"reset", timed_reset_form}, {"encode", encode_form},           {"decode", decode_form},
      {"microphone", microphone_form}, {"selcall", selcall_form},     {"french", french_form},
  };
  std::vector<std::string> out;
  for (const Named& n : forms_) {
    for (size_t i = 0; i < n.form->fields.size(); ++i) {
      FieldRecord& f = n.form->fields[i];
      std::string v;
      // An accessor answers null for a kind the field does not hold, so the chain picks the kind
      // by trying each in turn. Text goes in quotes so that the text 1 and the number 1 give
      // different lines, and an empty text still shows. A list is recorded by its option index.
      if (const uint8_t* b = f.ByteValue()) v = std::to_string(*b);
      else if (const std::string* t = f.TextValue()) v = '"' + *t + '"';
      else if (const int16_t* k = f.IntValue()) v = std::to_string(*k);
      else if (const int32_t* l = f.LongValue()) v = std::to_string(*l);
      else if (f.ListVal()) v = "item " + std::to_string(find_option_index(f));
      // Form name and field index lead each line, so when two snapshots differ the failure output
      // names the field that changed.
      out.push_back(std::string(n.name) + " " + std::to_string(i) + " = " + v);
    }
  }
  for (const ChannelRow& r : channel_rows) {
    // The number fields of a row are bytes or short integers, which widen to int when passed here,
    // so %d fits them; the two CTCSS codes print as characters.
    char text[128];
    std::snprintf(text, sizeof text, "channel %d: rx %d %s %d '%c' tx %d %s %d '%c' %d %d %d %d", r.channel_number,
                  r.rx_valid, r.rx_frequency.c_str(), r.rx_lockout, r.rx_ctcss, r.tx_valid, r.tx_frequency.c_str(),
                  r.tx_lockout, r.tx_ctcss, r.selcall, r.community_repeater, r.power, r.valid_scan);
    out.emplace_back(text);
  }
  return out;
}

// --- The fixture ------------------------------------------------------------------------

// All twelve option forms built with the catalogue, a clean image and
// channel table, and the programmer's two answers as its rules give them.
class Codec : public PersonalityTest {
 protected:
  // The initialiser list copies the global table, image and spacing before the body runs. That
  // order matters, since start_afresh overwrites all three and the destructor puts these copies
  // back.
  Codec() : saved_rows(channel_rows), saved_image(eeprom_image), saved_spacing(channel_spacing_hz) {
    // programmer_interface() hands out a reference to shared state, so it is copied before the two
    // answers below are replaced.
    saved_interface = programmer_interface();
    start_afresh();
    programmer_interface().are_french_options_enabled = french_toggles_on;
    // Asked afresh at each call, so a configure() made later in a test takes effect without
    // installing the answer again.
    programmer_interface().mobile_configuration = [] { return list_of(factory_form, FactoryField::CONFIGURATION); };
  }
  // New forms with their start values, an empty image and channel table.
  void start_afresh() {
    // Also usable in the middle of a test, since it rebuilds the forms and clears the globals but
    // leaves the saved copies and the programmer's two answers alone.
    BuildCodecForms();
    eeprom_image = EepromImage{};
    channel_spacing_hz = 12500;
    // Building the row from its channel number alone puts the other members back to their defaults
    // and keeps the rule that row k carries number k.
    for (ChannelRow& r : channel_rows) r = ChannelRow{r.channel_number};
  }
  // Runs before the base fixture's destructor. Nulling the pointers makes a later test that
  // forgets to build its forms fail in field() rather than work on a form of this one, and the
  // restored globals keep tests independent of their order.
  ~Codec() override {
    factory_form = hardware_form = alarm_form = general_channel_form = key_function_form = nullptr;
    scan_group_form = timed_reset_form = encode_form = decode_form = microphone_form = nullptr;
    selcall_form = french_form = nullptr;
    programmer_interface() = saved_interface;
    channel_rows = saved_rows;
    eeprom_image = saved_image;
    channel_spacing_hz = saved_spacing;
  }

  // Whole copies, not references: the tests change the globals in place, so a reference would only
  // see the changed state.
  std::array<ChannelRow, CHANNEL_ROW_COUNT> saved_rows;
  EepromImage saved_image;
  double saved_spacing;
  ProgrammerInterface saved_interface;
};

// --- Worked numbers ----------------------------------------------------------------------

// What the encoder writes for one personality: bytes from an address on,
// each compared in the bits given.
struct EncodeCase {
  // The set function prepares forms and channels, then the image is encoded with mask and the
  // bytes from address on are compared. A plain function pointer takes the named functions and the
  // lambdas alike, as long as a lambda captures nothing. The expected bytes must already lie
  // within bits: key 1 expects 0xE0 under 0xF0, while key 3 shares that byte and expects 0x0C
  // under 0x0F.
  const char* name;
  uint16_t mask;
  void (*set)();
  uint16_t address;
  std::vector<uint8_t> bytes;
  uint8_t bits = 0xFF;
};

// The search goes upward from 5 and meets 10. Channel 3 receives as well, so an encoder that took
// the first receiving channel of the whole range would give 3 and be caught.
void power_on_5_with_channel_10_receiving() {
  configure(SIXTY_FOUR, BAND_E);
  write_text(general_channel_form, GeneralChannelField::POWER_ON_CHANNEL, "5");
  receive(3);
  receive(10);
}
// Nothing receives from 5 up, and channel 3 below must not be picked instead. The result falls
// back to the first channel of the range, which is 1 for Mask 4.
void power_on_5_with_nothing_from_5_on_64() {
  configure(SIXTY_FOUR, BAND_E);
  write_text(general_channel_form, GeneralChannelField::POWER_ON_CHANNEL, "5");
  receive(3);
}
// The same search with nine channels. Under Mask 6 this range begins at channel 0, so the fallback
// is 0 rather than 1.
void power_on_5_with_nothing_from_5_on_9() {
  configure(NINE, BAND_E);
  write_text(general_channel_form, GeneralChannelField::POWER_ON_CHANNEL, "5");
  receive(3);
}
// The second field keeps its start value and channel 7 does not receive, so both drop out and the
// rest close up: 3 and 40 with Mask 4. Mask 6 stores each number plus one, giving 4 and 41, so
// that 0 can still mean an empty slot when channel 0 exists.
void scan_group_3_none_7_40() {
  configure(SIXTY_FOUR, BAND_E);
  write_text(scan_group_form, ScanGroupField::SCAN_CHANNEL_1, "3");
  write_text(scan_group_form, ScanGroupField::SCAN_CHANNEL_3, "7");
  write_text(scan_group_form, ScanGroupField::SCAN_CHANNEL_4, "40");
  receive(3);
  receive(40);
}
// Channel 7 is not set to receive here and is stored all the same: unlike the scan slots, the
// priority channel is not dropped for that. Mask 6 adds one here too, so 7 becomes 8.
void priority_channel_7() { write_text(scan_group_form, ScanGroupField::PRIORITY_CHANNEL, "7"); }
// No alarm channel is 0 for Mask 4 but 0xFF for Mask 6, where a stored 0 reads back as channel 0.
void alarm_channel_none() { write_text(alarm_form, AlarmField::ALARM_CHANNEL, ""); }
// The alarm channel takes no offset, so 12 is stored as 12 even with Mask 6, unlike the scan and
// priority channels.
void alarm_channel_12() { write_text(alarm_form, AlarmField::ALARM_CHANNEL, "12"); }
// Digits are packed two to a byte, high half first, and filled up with zeros: 12 34 50 00. The
// last byte holds the length in its high half and the tone period in its low half, so five digits
// with period 3 give 0x53.
void decode_identity_12345() {
  write_text(decode_form, DecodeField::INDIVIDUAL_IDENTITY, "12345");
  set_list(decode_form, DecodeField::TONE_PERIOD, 3);
}
// An encode identity has five digit bytes and then the length and period byte: 1V is 0x1D and
// zeros, then 0x22 for length 2 and period 2. V is stored as 0xD, the same code as the digit D;
// the count at 0x67 is what tells the decoder which of the two to show.
void encode_identity_1v() {
  write_text(encode_form, EncodeField::INDIVIDUAL_IDENTITY_1, "1V");
  set_list(encode_form, EncodeField::INDIVIDUAL_IDENTITY_1_TONE_PERIOD, 2);
}
// 40000 is more than a signed 16-bit number holds, so this checks that the code is handled as
// unsigned. It is stored high byte first: 0x9C40 is 156 x 256 + 64.
void hardware_code_40000() { set_long(factory_form, FactoryField::HARDWARE_CODE, 40000); }
void hardware_code_65535() { set_long(factory_form, FactoryField::HARDWARE_CODE, 65535); }
void application_code_40000() { set_long(factory_form, FactoryField::APPLICATION_CODE, 40000); }
// The delay is stored as a count and a step that are multiplied. The expected pairs follow count =
// ms / 256 + 1 and step = ms / count, both rounded down: 600 gives count 3 and step 200, 256 gives
// 2 and 128, and 0 gives 1 and 0. The step therefore fits one byte, and the count is at least 1.
void lead_in(int16_t ms) { set_int(encode_form, EncodeField::LEAD_IN_DELAY, ms); }
void lead_in_600() { lead_in(600); }
void lead_in_10000() { lead_in(10000); }
void lead_in_512() { lead_in(512); }
void lead_in_256() { lead_in(256); }
void lead_in_0() { lead_in(0); }
// The timer is stored in tenths of a second in one byte: 30 s is 300, whose low eight bits are 44.
// Mask 4 has no such timer, so its case expects the byte to stay 0.
void kill_timer_30() { set_int(timed_reset_form, TimedResetField::KILL_TIMER, 30); }
// Tenths of a second again: 25 s is 250, the largest whole number of seconds whose tenths fit in
// the byte.
void french_ignore_timer_25() { set_int(french_form, FrenchField::IGNORE_TIMER, 25); }
// The 12345 must not reach the image, since the encoder puts its version number 400 (0x190) there,
// low byte first: 0x90, 0x01. The plant sits in the high half of the third byte. The fourth byte
// balances the header: it drops from 0xC9 to 0xB9 when the plant raises the third from 0x00 to
// 0x10.
void plant_hollmere() {
  set_long(factory_form, FactoryField::SERIAL_NUMBER, 12345);
  set_list(factory_form, FactoryField::PLANT, 1);
}
void plant_marrick() { set_list(factory_form, FactoryField::PLANT, 0); }
// For cases that check what the start values alone encode to.
void nothing() {}
// Packed decimal: the tens go in the high half and the units in the low half, so 47 becomes 0x47
// and not 0x2F.
void power_on_status_47() { set_int(general_channel_form, GeneralChannelField::POWER_ON_STATUS, 47); }
// The row claims to receive but its frequency is still all zeros. The entry then begins with 0x80,
// the bit for no receive, and a number of 0.
void rx_valid_without_frequency() {
  configure(NINE, BAND_E);
  row(1).rx_valid = 1;
}

// Worked numbers, and the rest of the map that is more than one bit: lists
// by option index, hexadecimal tone digits, numbers, timers, the constants
// by band.
const EncodeCase ENCODE_CASES[] = {
    {"PowerOnChannelIsTheFirstReceivingFromTheChosenOn", 4, power_on_5_with_channel_10_receiving, 0x12, {10}},
    {"PowerOnChannelWithNoneReceivingIsOneForMask4", 4, power_on_5_with_nothing_from_5_on_64, 0x12, {1}},
    {"PowerOnChannelWithNoneReceivingIsZeroForNineChannelMask6", 6, power_on_5_with_nothing_from_5_on_9, 0x12, {0}},
    {"ScanGroupPackedWithTheMask6Offset", 6, scan_group_3_none_7_40, 0x75, {4, 41, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"ScanGroupPackedForMask4", 4, scan_group_3_none_7_40, 0x75, {3, 40, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"PriorityChannelMask4", 4, priority_channel_7, 0x7F, {7}},
    {"PriorityChannelMask6", 6, priority_channel_7, 0x7F, {8}},
    {"NoPriorityChannel", 6, nothing, 0x7F, {0}},
    {"NoAlarmChannelMask4", 4, alarm_channel_none, 0x5B, {0x00}},
    {"NoAlarmChannelMask6", 6, alarm_channel_none, 0x5B, {0xFF}},
    {"AlarmChannelIsThePlainNumber", 6, alarm_channel_12, 0x5B, {12}},
    {"DecodeIdentity12345", 4, decode_identity_12345, 0x45, {0x12, 0x34, 0x50, 0x00, 0x53}},
    {"EncodeIdentity1V", 4, encode_identity_1v, 0x1B, {0x1D, 0x00, 0x00, 0x00, 0x00, 0x22}},
    {"OneVariableDigitGivesVCount1", 4, encode_identity_1v, 0x67, {1}},
    {"HardwareCode40000", 4, hardware_code_40000, 0x70, {0x9C, 0x40}},
    {"HardwareCode65535", 4, hardware_code_65535, 0x70, {0xFF, 0xFF}},
    {"ApplicationCode40000", 6, application_code_40000, 0x72, {0x9C, 0x40}},
    {"LeadIn600", 4, lead_in_600, 0x16, {3, 200}},
    {"LeadIn10000", 4, lead_in_10000, 0x16, {40, 250}},
    {"LeadIn512", 4, lead_in_512, 0x16, {3, 170}},
    {"LeadIn256", 4, lead_in_256, 0x16, {2, 128}},
    {"LeadIn0", 4, lead_in_0, 0x16, {1, 0}},
    {"KillTimer30sWrapsToOneByte", 6, kill_timer_30, 0x6C, {44}},
    {"KillTimerNotWrittenForMask4", 4, kill_timer_30, 0x6C, {0}},
    {"FrenchIgnoreTimer25s", 6, french_ignore_timer_25, 0x6D, {250}},
    {"VersionAsSerialHollmere", 4, plant_hollmere, 0x00, {0x90, 0x01, 0x10, 0xB9}},
    {"VersionAsSerialMarrick", 6, plant_marrick, 0x00, {0x90, 0x01, 0x00, 0xC9}},
    {"ProgrammerSerial4001", 4, nothing, 0x0A, {0x0F, 0xA1}},
    {"PowerOnStatus47AsBcd", 4, power_on_status_47, 0x64, {0x47}},
    {"RxValidWithoutFrequencyIsNoReceive", 4, rx_valid_without_frequency, 0x80, {0x80, 0x00}},
    {"configuration and band", 4, [] { configure(SIXTY_FOUR, BAND_W1); }, 0x04, {0x17}, 0xFF},
    {"band constants", 4, [] { configure(NINE, BAND_W1); }, 0x09, {0x44}, 0xFF},
    {"fixed constant", 4, [] { configure(NINE, BAND_W1); }, 0x69, {10}, 0xFF},
    {"channel spacing", 4, [] { channel_spacing_hz = 25000; }, 0x13, {2}, 0x03},
    {"key 1", 4, [] { set_list(key_function_form, KeyFunctionField::KEY_1, 14); }, 0x0E, {0xE0}, 0xF0},
    {"key 2", 4, [] { set_list(key_function_form, KeyFunctionField::KEY_2, 13); }, 0x0D, {0xD0}, 0xF0},
    {"key 3", 4, [] { set_list(key_function_form, KeyFunctionField::KEY_3, 12); }, 0x0E, {0x0C}, 0x0F},
    {"key 4", 4, [] { set_list(key_function_form, KeyFunctionField::KEY_4, 11); }, 0x0D, {0x0B}, 0x0F},
    {"alarm display mode", 4, [] { set_list(alarm_form, AlarmField::DISPLAY_MODE, 3); }, 0x59, {3}, 0x03},
    {"emergency identity count", 4, [] { set_int(alarm_form, AlarmField::EMERGENCY_COUNT, 7); }, 0x5A, {7}, 0xFF},
    {"decode tone set", 4, [] { set_list(decode_form, DecodeField::TONE_SET, 23); }, 0x15, {23}, 0x1F},
    {"decode tone period, third entry", 4, [] { set_list(decode_form, DecodeField::TONE_PERIOD, 13); }, 0x53, {13}, 0x0F},
    {"encode tone set", 4, [] { set_list(encode_form, EncodeField::TONE_SET, 22); }, 0x14, {22}, 0x1F},
    {"encode tone period of identity 4", 4, [] { set_list(encode_form, EncodeField::EMERGENCY_IDENTITY_1_TONE_PERIOD, 9); }, 0x32, {9}, 0x0F},
    {"lead out delay", 4, [] { set_int(encode_form, EncodeField::LEAD_OUT_DELAY, 255); }, 0x18, {255}, 0xFF},
    {"repeat and group tones at start", 4, nothing, 0x19, {0xAE}, 0xFF},
    {"lead-in tone", 4, [] { set_byte(encode_form, EncodeField::LEAD_IN_TONE, 'b'); }, 0x1A, {0x0B}, 0x0F},
    {"lead-in tone not a digit", 4, [] { set_byte(encode_form, EncodeField::LEAD_IN_TONE, 'G'); }, 0x1A, {0x00}, 0x0F},
    {"reset tone", 4, [] { set_byte(encode_form, EncodeField::RESET_TONE, '7'); }, 0x66, {0x70}, 0xF0},
    {"timed ANI timer", 4, [] { set_int(microphone_form, MicrophoneField::TIMED_ANI_TIMER, 9); }, 0x6B, {9}, 0xFF},
    {"remove cradle ANI and encode 2", 4,
     [] {
       // Option 2 fills the two top bits with 0x80 and encode 2 sets bit 5, 0x20, which makes
       // 0xA0. The mask 0xE0 leaves out the toggles in the lower bits of this byte.
       set_list(microphone_form, MicrophoneField::REMOVE_CRADLE_SEND_ANI, 2);
       set_int(microphone_form, MicrophoneField::REMOVE_CRADLE_INDIVIDUAL_ENCODE, 2);
     },
     0x5E, {0xA0}, 0xE0},
    {"replace cradle encode 1", 4, [] { set_int(microphone_form, MicrophoneField::REPLACE_CRADLE_INDIVIDUAL_ENCODE, 1); }, 0x5F, {0x00}, 0x40},
    {"PTT on ANI if called", 4, [] { set_list(microphone_form, MicrophoneField::PTT_ON_SEND_ANI, 1); }, 0x57, {0x60}, 0xE0},
    {"PTT off ANI disabled", 4, [] { set_list(microphone_form, MicrophoneField::PTT_OFF_SEND_ANI, 3); }, 0x58, {0xC0}, 0xE0},
    {"decode group type", 4, [] { set_list(selcall_form, SelcallField::DECODE_GROUP_TYPE, 2); }, 0x62, {0x10}, 0x18},
    {"send-1 identity 3", 4, [] { set_int(selcall_form, SelcallField::SEND_1_IDENTITY, 3); }, 0x5C, {0x04}, 0x0C},
    {"send-2 identity 1", 4, [] { set_int(selcall_form, SelcallField::SEND_2_IDENTITY, 1); }, 0x5D, {0x08}, 0x0C},
    {"send-2 identity 2 counts as 1", 4, [] { set_int(selcall_form, SelcallField::SEND_2_IDENTITY, 2); }, 0x5D, {0x08}, 0x0C},
    {"timed reset wait", 4, [] { set_int(timed_reset_form, TimedResetField::WAIT_TIME, 200); }, 0x61, {200}, 0xFF},
    {"French power-on repeater 2", 6, [] { set_int(french_form, FrenchField::POWER_ON_REPEATER, 2); }, 0x65, {0x04}, 0x04},
    {"French power-on repeater 1", 6, [] { set_int(french_form, FrenchField::POWER_ON_REPEATER, 1); }, 0x65, {0x00}, 0x04},
    {"Tx limit timer, Mask 4", 4, [] { set_int(microphone_form, MicrophoneField::TX_LIMIT_TIMER, 30); }, 0x0F, {30}, 0xFF},
    {"Tx limit kind, Mask 4", 4, [] { set_int(microphone_form, MicrophoneField::TX_LIMIT_TIMER, 30); }, 0x0C, {0x00}, 0x10},
    {"Tx limit kind, Mask 6", 6, [] { set_int(microphone_form, MicrophoneField::RE_PTT_LIMIT_TIMER, 5); }, 0x0C, {0x10}, 0x10},
    {"conversation timer, Mask 6", 6, [] { set_int(microphone_form, MicrophoneField::RE_CONVERSATION_TIMER, 10); }, 0x10, {10}, 0xFF},
    {"conversation kind, Mask 6", 6, [] { set_int(microphone_form, MicrophoneField::CONVERSATION_TIMER, 20); }, 0x0C, {0x00}, 0x10},
    {"conversation timer ignored for Mask 4", 4, [] { set_int(microphone_form, MicrophoneField::CONVERSATION_TIMER, 20); }, 0x0F, {0}, 0xFF},
    {"no timer at all, Mask 6", 6, nothing, 0x0C, {0x10}, 0x10},
    {"channel 0 bit, 64 channels without French", 6, [] { configure(SIXTY_FOUR, BAND_E); }, 0x0C, {0x00}, 0x04},
    {"channel 0 bit, French", 6,
     [] {
       // One French toggle is enough to give a 64-channel radio its channel 0, which bit 2
       // reports. The case before this one has the same configuration without French and expects
       // the bit clear.
       configure(SIXTY_FOUR, BAND_E);
       set_byte(selcall_form, SelcallField::SEND_2_FRENCH_ENCODING, 1);
     },
     0x0C, {0x04}, 0x04},
};

// The test's name from the case's: words run together, each capitalised.
std::string case_name(const char* text) {
  // GoogleTest accepts only letters, digits and underscores in a parameterised test's name, and
  // the names in a suite must differ. The text "decode tone period, third entry" becomes
  // DecodeTonePeriodThirdEntry.
  std::string name;
  bool up = true;
  for (const char* c = text; *c; ++c) {
    // The cast is needed because isalnum and toupper are undefined for negative values, which a
    // plain char can hold.
    if (!std::isalnum(static_cast<unsigned char>(*c))) {
      up = true;
      continue;
    }
    // Only the first character of a word is raised and the rest stay as written, so "PTT off ANI
    // disabled" keeps its capitals as PTTOffANIDisabled.
    name += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
    up = false;
  }
  return name;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// EncodeCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest makes a new fixture for each case, so each one starts from new forms, an empty image
// and an empty channel table, and its set function states only what differs from that.
class CodecEncodes : public Codec, public ::testing::WithParamInterface<EncodeCase> {};

TEST_P(CodecEncodes, TheRadiosBytes) {
  const EncodeCase& k = GetParam();
  k.set();
  encode_image(k.mask);
  // Only the bits under test are compared, since fields of other forms can share the byte and have
  // start values of their own.
  for (size_t i = 0; i < k.bytes.size(); ++i)
    EXPECT_EQ(eeprom_image[k.address + i] & k.bits, k.bytes[i]) << "byte 0x" << std::hex << k.address + i;
}
INSTANTIATE_TEST_SUITE_P(Codec, CodecEncodes, ::testing::ValuesIn(ENCODE_CASES),
                         [](const auto& c) { return case_name(c.param.name); });

TEST_F(Codec, SerialNumberShowsTheVersionAfterEncodingAndTheImageIsStable) {
  set_long(factory_form, FactoryField::SERIAL_NUMBER, 12345);
  write_text(encode_form, EncodeField::INDIVIDUAL_IDENTITY_1, "12V");
  // A delay that is no exact product and an identity with a V are the values most likely to drift
  // if the encoder wrote its own rounding back into the forms.
  set_int(encode_form, EncodeField::LEAD_IN_DELAY, 512);
  receive(1, "06000000");
  encode_image(IMAGE_MASK_6);
  // Encoding changes the form as well as the image: the 12345 typed above is gone from the field.
  EXPECT_EQ(long_of(factory_form, FactoryField::SERIAL_NUMBER), 400);
  const EepromImage first = eeprom_image;
  // The second run starts from the image the first one left, checksums included, so it also shows
  // that the old checksum bytes do not feed into the new ones.
  encode_image(IMAGE_MASK_6);
  EXPECT_EQ(eeprom_image.bytes, first.bytes);
  // The radio form of the checksums: header and body each balance.
  EXPECT_EQ(calculate_image_checksum(eeprom_image, 0, 4), 0);
  EXPECT_EQ(calculate_image_checksum(eeprom_image, 0, 256), 0);
}

// 512 ms is 3 x 170: the radio holds 510, which stays 510 from then on
// (as 2 x 255).
TEST_F(Codec, LeadInDelayOffTheStepsKeepsItsMeaningNotItsBytes) {
  set_int(encode_form, EncodeField::LEAD_IN_DELAY, 512);
  encode_image(IMAGE_MASK_4);
  EXPECT_EQ(bytes_at(LEAD_IN_COUNT_ADDRESS, 2), (std::vector<uint8_t>{3, 170}));
  decode_image(IMAGE_MASK_4);
  EXPECT_EQ(int_of(encode_form, EncodeField::LEAD_IN_DELAY), 510);
  // By the same rule 510 / 256 + 1 gives count 2, and 510 / 2 gives step 255. The bytes differ
  // from 3 and 170, but the product is the same.
  encode_image(IMAGE_MASK_4);
  EXPECT_EQ(bytes_at(LEAD_IN_COUNT_ADDRESS, 2), (std::vector<uint8_t>{2, 255}));
  decode_image(IMAGE_MASK_4);
  EXPECT_EQ(int_of(encode_form, EncodeField::LEAD_IN_DELAY), 510);
}

// --- Round trips by configuration ----------------------------------------------------------

struct Configuration {
  // One radio layout for the round trips. The channel range is inclusive at both ends and must
  // match what the encoder derives from mask, configuration and French, because fill_channels and
  // the expected end of the entries are computed from it. The kept range is half-open, and equal
  // ends make it empty.
  const char* name;
  uint16_t mask;
  int configuration;
  bool french;
  Band band;
  int first, last;               // the channel range
  uint16_t kept_from, kept_to;   // bytes after the entries that nothing writes
};

void PrintTo(const Configuration& c, std::ostream* os) { *os << c.name; }

class CodecByConfiguration : public Codec, public ::testing::WithParamInterface<Configuration> {
 protected:
  bool mask6() const { return GetParam().mask == IMAGE_MASK_6; }

  // A toggle pattern over a run of fields.
  static void toggles(FormRecord* form, std::initializer_list<int> fields, unsigned pattern) {
    // The lowest bit of the pattern belongs to the first field listed, so a binary literal reads
    // from right to left. For the hardware form 0b10111 switches on the first three fields, leaves
    // RTB_FITTED off and switches on the last.
    int k = 0;
    for (int f : fields) set_byte(form, f, (pattern >> k++) & 1u);
  }

  // Every form value changed from its start, inside what its rules allow,
  // and channels on both rasters in the configuration's range.
  void fill_personality() {
    // The values must survive a round trip unchanged, so they avoid those the codec normalises.
    // When adding a field, pick a value that decodes to itself, or the snapshot comparison fails
    // for reasons unrelated to the mapping.
    const Configuration& c = GetParam();
    configure(c.configuration, c.band);
    // As the last image read left it: the encoder never writes the crystal.
    write_field(eeprom_image, CRYSTAL_CODE_FIELD, 5);

    set_long(factory_form, FactoryField::HARDWARE_CODE, 12345);
    set_long(factory_form, FactoryField::APPLICATION_CODE, 40000);
    set_list(factory_form, FactoryField::PLANT, 1);
    set_list(factory_form, FactoryField::SELCALL_MODE, 1);
    // SELCALL_FITTED has to be on, since without selcall hardware the mode set above is not
    // written. RTB is on with RTB_FITTED off because the opposite pair would read back as neither.
    toggles(hardware_form, {HardwareField::SELCALL_FITTED, HardwareField::CTCSS_FITTED, HardwareField::RTB, HardwareField::RTB_FITTED, HardwareField::CORRELATOR_FITTED}, 0b10111);

    // Twelve is used even where there are nine channels: the alarm channel is stored as a plain
    // number and not looked up in the range.
    write_text(alarm_form, AlarmField::ALARM_CHANNEL, "12");
    set_int(alarm_form, AlarmField::EMERGENCY_COUNT, 3);
    set_list(alarm_form, AlarmField::DISPLAY_MODE, 2);
    toggles(alarm_form, {AlarmField::OPEN_SELCALL, AlarmField::COVERT_MICROPHONE, AlarmField::EMERGENCY_REPEAT, AlarmField::INITIATED_EXTERNALLY}, 0b1101);

    // This must be a channel that receives, or the encoder would move on to the next one and the
    // text would not come back. A range starting at 1 gives channel 4 and one starting at 0 gives
    // channel 3, and fill_channels makes both receive.
    write_text(general_channel_form, GeneralChannelField::POWER_ON_CHANNEL, std::to_string(c.first + 3));
    set_int(general_channel_form, GeneralChannelField::POWER_ON_STATUS, 47);
    toggles(general_channel_form, {GeneralChannelField::MUTE_SQUELCH_DEFEAT, GeneralChannelField::MUTE_SELCALL, GeneralChannelField::MUTE_CTCSS, GeneralChannelField::RESET_CALLED_STATUS, GeneralChannelField::RESET_ON_CALL_STATUS, GeneralChannelField::EXECUTE_PENDING_RESET, GeneralChannelField::REMOVE_QUEUED_ENCODES}, 0b1011001);

    write_text(decode_form, DecodeField::INDIVIDUAL_IDENTITY, "12345");
    write_text(decode_form, DecodeField::GROUP_IDENTITY, "9V");
    // Eight digits fill the entry's four bytes. D is left out on purpose: other identities here
    // contain V, so the V count is not 0 and a stored 0xD would come back as V.
    write_text(decode_form, DecodeField::RESET_IDENTITY, "ABCEF012");
    set_list(decode_form, DecodeField::TONE_PERIOD, 4);
    set_list(decode_form, DecodeField::TONE_SET, 17);
    toggles(decode_form, {DecodeField::INDIVIDUAL_CONTINUOUS_ALERT, DecodeField::INDIVIDUAL_URGENT_ALERT, DecodeField::INDIVIDUAL_TIMED_RESET, DecodeField::INDIVIDUAL_ACKNOWLEDGE, DecodeField::INDIVIDUAL_DELAYED_ACK, DecodeField::INDIVIDUAL_EXT_OUTPUT_ON, DecodeField::INDIVIDUAL_EXT_OUTPUT_TIMED, DecodeField::INDIVIDUAL_CALLED_INDIC_ON}, 0b10100111);
    toggles(decode_form, {DecodeField::GROUP_NORMAL_ALERT, DecodeField::GROUP_GROUP_ALERT, DecodeField::GROUP_UNMUTE_SELCALL, DecodeField::GROUP_CALLED_INDIC_ON, DecodeField::GROUP_TIMED_RESET, DecodeField::GROUP_INHIBIT_PTT, DecodeField::GROUP_ACKNOWLEDGE}, 0b0110101);
    toggles(decode_form, {DecodeField::RESET_URGENT_DECODE_1, DecodeField::RESET_MUTE_SELCALL, DecodeField::RESET_STOP_ALERTS, DecodeField::RESET_CALLED_INDIC_OFF, DecodeField::RESET_ACKNOWLEDGE, DecodeField::RESET_NORMAL_ALERT, DecodeField::RESET_EXT_OUTPUT_OFF}, 0b1001110);
    toggles(decode_form, {DecodeField::REMOTE_RESET_MUTE_SELCALL, DecodeField::REMOTE_RESET_CALLED_INDIC_OFF, DecodeField::REMOTE_RESET_CANCEL_ALERTS, DecodeField::REMOTE_RESET_EXT_OUTPUT_OFF}, 0b1011);

    // The list covers the edge lengths: ten digits fill the five bytes, and the empty one has
    // length 0 but still carries its tone period. D is avoided here as well, for the same reason
    // as in the decode identities.
    const char* encode_identities[] = {"1V", "123456789A", "", "EEEE", "0", "FFFFF", "12V"};
    for (int i = 0; i < 7; ++i) {
      write_text(encode_form, encode_identity_field(i), encode_identities[i]);
      set_list(encode_form, encode_tone_period_field(i), static_cast<int16_t>(2 * i));
    }
    toggles(encode_form,
            {encode_queueing_field(0), encode_queueing_field(1), encode_queueing_field(2), encode_queueing_field(3),
             encode_queueing_field(4), encode_queueing_field(5), encode_queueing_field(6)},
            0b0101101);
    set_list(encode_form, EncodeField::TONE_SET, 21);
    // An exact product, 3 x 200, so it decodes to 600 again. A value such as 512 would come back
    // as 510.
    set_int(encode_form, EncodeField::LEAD_IN_DELAY, 600);
    set_byte(encode_form, EncodeField::LEAD_IN_TONE_REQUIRED, 1);
    // Upper case, because a lower-case b encodes to the same 0x0B and could not come back as
    // itself.
    set_byte(encode_form, EncodeField::LEAD_IN_TONE, 'B');
    set_int(encode_form, EncodeField::LEAD_OUT_DELAY, 100);
    set_byte(encode_form, EncodeField::SPECIAL_NO_TONE, 1);
    set_byte(encode_form, EncodeField::REPEAT_TONE, '9');
    set_byte(encode_form, EncodeField::GROUP_TONE, 'A');
    set_byte(encode_form, EncodeField::RESET_TONE, '0');

    set_byte(key_function_form, KeyFunctionField::KEY_BEEPS, 1);
    set_list(key_function_form, KeyFunctionField::KEY_1, 14);
    set_list(key_function_form, KeyFunctionField::KEY_2, 1);
    set_list(key_function_form, KeyFunctionField::KEY_3, 7);
    set_list(key_function_form, KeyFunctionField::KEY_4, 10);

    set_byte(microphone_form, MicrophoneField::TX_INHIBIT, 1);
    set_int(microphone_form, MicrophoneField::TIMED_ANI_TIMER, 200);
    set_list(microphone_form, MicrophoneField::REMOVE_CRADLE_SEND_ANI, 1);
    set_int(microphone_form, MicrophoneField::REMOVE_CRADLE_INDIVIDUAL_ENCODE, 2);
    toggles(microphone_form, {MicrophoneField::REMOVE_CRADLE_UNMUTE_CTCSS, MicrophoneField::REMOVE_CRADLE_UNMUTE_SELCALL, MicrophoneField::REMOVE_CRADLE_DISABLE_TIMED_RESET, MicrophoneField::REMOVE_CRADLE_SET_ON_CALL, MicrophoneField::REPLACE_CRADLE_SEND_ANI}, 0b11010);
    set_int(microphone_form, MicrophoneField::REPLACE_CRADLE_INDIVIDUAL_ENCODE, 2);
    toggles(microphone_form, {MicrophoneField::REPLACE_CRADLE_MUTE_CTCSS, MicrophoneField::REPLACE_CRADLE_MUTE_SELCALL, MicrophoneField::REPLACE_CRADLE_ENABLE_TIMED_RESET, MicrophoneField::REPLACE_CRADLE_CLEAR_ON_CALL, MicrophoneField::PTT_ON_UNMUTE_SELCALL}, 0b10101);
    set_list(microphone_form, MicrophoneField::PTT_ON_SEND_ANI, 0);
    set_list(microphone_form, MicrophoneField::PTT_OFF_SEND_ANI, 2);
    // The Tx limit pair and the conversation pair share the bytes 0x0F and 0x10, and bit 4 of byte
    // 0x0C says which pair is meant. Only one pair can survive a round trip, so each configuration
    // sets just one. The conversation pair exists only with Mask 6; the French configurations are
    // used to cover it.
    if (mask6() && c.french) {
      set_int(microphone_form, MicrophoneField::CONVERSATION_TIMER, 20);
      set_int(microphone_form, MicrophoneField::RE_CONVERSATION_TIMER, 10);
    } else {
      set_int(microphone_form, MicrophoneField::TX_LIMIT_TIMER, 30);
      set_int(microphone_form, MicrophoneField::RE_PTT_LIMIT_TIMER, 5);
    }

    toggles(selcall_form, {SelcallField::THIRD_TONE_RESET, SelcallField::OPEN_SELCALL, SelcallField::FIVE_PLUS_ONE}, 0b101);
    set_list(selcall_form, SelcallField::DECODE_GROUP_TYPE, 3);
    toggles(selcall_form, {SelcallField::SEND_1_UNMUTE_SELCALL, SelcallField::SEND_1_INHIBITED_ON_CARRIER, SelcallField::SEND_1_INHIBITED_ON_PTT, SelcallField::SEND_1_DEQUEUE_ON_REPRESS, SelcallField::SEND_2_UNMUTE_SELCALL, SelcallField::SEND_2_INHIBITED_ON_CARRIER, SelcallField::SEND_2_INHIBITED_ON_PTT, SelcallField::SEND_2_DEQUEUE_ON_REPRESS}, 0b01101001);
    set_int(selcall_form, SelcallField::SEND_1_IDENTITY, 3);
    // Send-2 counts identity 2 as 1, so a 2 here would not come back; 1 does.
    set_int(selcall_form, SelcallField::SEND_2_IDENTITY, 1);

    set_byte(scan_group_form, ScanGroupField::SCAN_CHANGES_PRIORITY, 1);
    write_text(scan_group_form, ScanGroupField::PRIORITY_CHANNEL, std::to_string(c.first));
    // The three scan channels receive in each configuration and sit in consecutive fields from the
    // first on. Packing then moves nothing, and the decoded fields match the ones written. A
    // silent channel or a gap would shift the later ones.
    write_text(scan_group_form, ScanGroupField::SCAN_CHANNEL_1, std::to_string(c.first + 3));
    write_text(scan_group_form, ScanGroupField::SCAN_CHANNEL_2, std::to_string(c.last));
    write_text(scan_group_form, ScanGroupField::SCAN_CHANNEL_3, std::to_string(c.first + 4));

    set_int(timed_reset_form, TimedResetField::WAIT_TIME, 120);
    toggles(timed_reset_form, {TimedResetField::MUTE_CTCSS, TimedResetField::MUTE_SELCALL, TimedResetField::CLEAR_CALLED_INDIC, TimedResetField::STOP_ALERTS, TimedResetField::REENABLE_PTT}, 0b01101);

    // These fields exist only for Mask 6. A Mask 4 decode sets them back to their resting values,
    // so filling them there would make the snapshots differ.
    if (mask6()) {
      set_byte(alarm_form, AlarmField::EXIT_ON_POWER_OFF_ON, 1);
      set_byte(decode_form, DecodeField::INDIVIDUAL_EXT_OUTPUT_URGENT, 1);
      set_byte(selcall_form, SelcallField::EXTENDED_FIRST_TONE, 1);
      set_byte(selcall_form, SelcallField::SEND_1_START_TIMED_RESET, 1);
      set_byte(selcall_form, SelcallField::SEND_2_START_TIMED_RESET, 1);
      toggles(french_form, {FrenchField::CALLER_IDENTITY_FIRST, FrenchField::ENCODE_REPEATER_IDENTITY, FrenchField::CALLED_PARTY_ONLY}, 0b101);
      set_int(french_form, FrenchField::POWER_ON_REPEATER, 2);
      set_int(french_form, FrenchField::IGNORE_TIMER, 25);
      set_byte(timed_reset_form, TimedResetField::EXT_OUTPUT_OFF, 1);
      set_byte(timed_reset_form, TimedResetField::KILL_FEATURE, 1);
      // 25 s is 250 tenths and fits the stored byte; 30 s would be 300 and come back as another
      // value.
      set_int(timed_reset_form, TimedResetField::KILL_TIMER, 25);
    }
    // The repeater identities are filled only when French is on, and those configurations end
    // their kept range at 0x1F4, twelve bytes short of 0x200.
    if (c.french) {
      set_byte(french_form, FrenchField::FRENCH_DECODING, 1);
      set_byte(alarm_form, AlarmField::FRENCH_ENCODING, 1);
      set_byte(selcall_form, SelcallField::SEND_1_FRENCH_ENCODING, 1);
      write_text(french_form, FrenchField::REPEATER_IDENTITY_1, "1234V");
      set_list(french_form, FrenchField::REPEATER_1_TONE_PERIOD, 3);
      write_text(french_form, FrenchField::REPEATER_IDENTITY_2, "99");
      set_list(french_form, FrenchField::REPEATER_2_TONE_PERIOD, 13);
    }
    fill_channels();
  }

  // Receive on every channel but each fourth, alternately on the whole and
  // the half raster; transmit on every other; every flag and CTCSS code.
  void fill_channels() {
    const Configuration& c = GetParam();
    const double base = BAND_TABLE[c.band].base_hz;
    // The half raster is 6.25 kHz in the lower bands and 12.5 kHz from 380 MHz up. In band E
    // channel 4 gets 59.1 MHz, 220 whole steps of 5 kHz above the base. Channel 5 gets 59.13125
    // MHz, which is no whole number of 5 kHz steps but is 181 half-raster steps.
    const double half_step = base < 380e6 ? 6250 : 12500;
    // The position in this string is the CTCSS code: 39 characters for the codes 0 to 38, with the
    // space for none. The remainder below keeps the index inside it.
    const std::string ctcss = " ABCDEFGHIJKLMNOPQRSTUVWXY0123456789*#=";
    for (int ch = c.first; ch <= c.last; ++ch) {
      ChannelRow& r = row(ch);
      const double rx = base + 1e6 + 25000.0 * ch + (ch % 2 ? half_step : 0);
      // A channel that does not receive keeps the defaults for frequency, lockout and CTCSS,
      // because those are what the decoder puts there; other values would be lost on the way.
      if (ch % 4 != 2) {
        r.rx_valid = 1;
        r.rx_frequency = frequency_text(rx);
        r.rx_lockout = ch % 3 == 0;
        r.rx_ctcss = static_cast<uint8_t>(ctcss[static_cast<size_t>(ch) % ctcss.size()]);
      }
      if (ch % 2 == 0) {
        r.tx_valid = 1;
        // An even channel receives on the whole raster, so adding a half step for multiples of
        // four puts receive and transmit on different rasters. Channels such as 2 and 6 transmit
        // without receiving.
        r.tx_frequency = frequency_text(rx + 5e6 + (ch % 4 == 0 ? half_step : 0));
        r.tx_lockout = ch % 5 == 0;
        r.tx_ctcss = static_cast<uint8_t>(ctcss[static_cast<size_t>(ch * 7) % ctcss.size()]);
      }
      // These flags are set on channels that do not receive too, so the round trip shows that they
      // do not depend on the receive side.
      r.selcall = ch % 3 == 1;
      r.community_repeater = ch % 5 == 1;
      r.power = ch % 2;
      r.valid_scan = ch % 3 != 1;
    }
  }
};

TEST_P(CodecByConfiguration, EncodedValuesDecodeAndEncodeToTheSameBytes) {
  fill_personality();
  encode_image(GetParam().mask);
  const EepromImage first = eeprom_image;
  // Taken after encoding, not before, because encoding replaces the serial number in the factory
  // form. An earlier snapshot would differ from the decoded one in that field.
  const std::vector<std::string> encoded = personality_snapshot();

  decode_image(GetParam().mask);
  EXPECT_EQ(personality_snapshot(), encoded);
  EXPECT_EQ(channel_spacing_hz, 12500);

  encode_image(GetParam().mask);
  // Checks the whole image, checksums included, so a value that decodes correctly but is written
  // back in another form is found as well.
  for (size_t a = 0; a < IMAGE_SIZE; ++a)
    EXPECT_EQ(eeprom_image[a], first[a]) << "byte 0x" << std::hex << a;
}

// The map's bits, by byte: what the personality does not own.
struct UnmappedBits {
  // An address and the bits the encoder must leave alone there. The table applies to each
  // configuration, so it lists what neither mask writes. When the codec gains a field in one of
  // these bytes, its bits have to come out of the mask here.
  uint16_t address;
  uint8_t bits;
};
constexpr UnmappedBits UNMAPPED_BITS[] = {
    {0x05, 0x07},  // the reference-crystal code
    {0x0C, 0xA0}, {0x11, 0x01}, {0x13, 0xFC}, {0x14, 0xE0}, {0x15, 0xE0}, {0x1A, 0x30},
    {0x55, 0x01}, {0x56, 0x01}, {0x57, 0x0F}, {0x58, 0x1F}, {0x5E, 0x01}, {0x5F, 0x03}, {0x60, 0x01},
    {0x62, 0xC1},  // with no selcall hardware the mode bits stay too
    {0x65, 0xC0}, {0x66, 0x0F}, {0x6A, 0x8D}, {0x6E, 0xFF}, {0x74, 0x7F},
};

TEST_P(CodecByConfiguration, BitsThatNoFieldMapsKeepTheirValue) {
  const Configuration& c = GetParam();
  uint32_t seed = 12345;
  // A linear congruential generator with a fixed seed, so the pattern is irregular yet the same in
  // each run. The byte is taken from bits 16 to 23 because the lowest bits of such a generator
  // repeat after very few steps. The arithmetic is unsigned, so it wraps without undefined
  // behaviour.
  for (uint8_t& b : eeprom_image.bytes) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  configure(c.configuration, c.band);
  // The repeater identities take up the end of the image when French is on, and the 64-channel
  // range then ends at 60, so the kept range depends on this toggle.
  if (c.french) set_byte(french_form, FrenchField::FRENCH_DECODING, 1);
  const EepromImage before = eeprom_image;

  encode_image(c.mask);
  for (const UnmappedBits& u : UNMAPPED_BITS)
    EXPECT_EQ(eeprom_image[u.address] & u.bits, before[u.address] & u.bits) << "byte 0x" << std::hex << u.address;
  for (uint16_t a = c.kept_from; a < c.kept_to; ++a)
    EXPECT_EQ(eeprom_image[a], before[a]) << "byte 0x" << std::hex << a;
  // The last entry written ends where the kept bytes begin.
  const uint16_t end = static_cast<uint16_t>(CHANNEL_ENTRIES_ADDRESS + 6 * (c.last - c.first + 1));
  // Entries are six bytes long, so nine channels end at 0x80 + 54 = 0xB6 and the last entry starts
  // at 0xB0. No channel receives in this test, hence the top bit must be set there.
  EXPECT_EQ(eeprom_image[end - 6] & 0x80, 0x80) << "the last channel's entry says no receive";
}

// The start of each kept range is 0x80 plus six bytes a channel: ten channels end at 0xBC, 61 at
// 0x1EE, and 64 fill everything up to 0x200, which leaves nothing to compare. The six rows use six
// different bands, so the round trips also cover rasters on both sides of 380 MHz.
const Configuration CONFIGURATIONS[] = {
    {"Mask4NineChannels", 4, NINE, false, BAND_E, 1, 9, 0xB6, 0x200},
    {"Mask4SixtyFourChannels", 4, SIXTY_FOUR, false, BAND_U, 1, 64, 0x200, 0x200},
    {"Mask6NineChannels", 6, NINE, false, BAND_K1, 0, 9, 0xBC, 0x200},
    {"Mask6NineChannelsFrench", 6, NINE, true, BAND_W4, 0, 9, 0xBC, 0x1F4},
    {"Mask6SixtyFourChannels", 6, SIXTY_FOUR, false, BAND_TM, 1, 64, 0x200, 0x200},
    {"Mask6SixtyFourChannelsFrench", 6, SIXTY_FOUR, true, BAND_T4, 0, 60, 0x1EE, 0x1F4},
};
INSTANTIATE_TEST_SUITE_P(Codec, CodecByConfiguration, ::testing::ValuesIn(CONFIGURATIONS),
                         [](const auto& c) { return std::string(c.param.name); });

// --- Toggle bits ------------------------------------------------------------------------------

// The radio's byte map of the Yes/No fields, one byte of one form a line,
// the field of each bit from bit 7 down (-1: not that form's).
struct ToggleByte {
  // A pointer to the global pointer, because the forms are built anew for each test while the
  // table is filled once. Storing the form itself would leave it null or out of date.
  FormRecord** form;
  uint16_t address;
  std::array<int, 8> field_of_bit;  // bit 7 first
  bool mask6_only;
};
// Field indices start at 0 and 0 is in use in the table, so the mark for an unused bit has to be
// negative.
constexpr int N = -1;
// One byte can appear several times, for different forms or because some of its bits exist only
// with Mask 6; 0x59 has a row for each case. The two RTB fields behind bits 5 and 6 of 0x05 are
// left out because they affect each other, and they have a test of their own.
const ToggleByte TOGGLE_BYTES[] = {
    {&hardware_form, 0x05, {5, N, N, 2, 1, N, N, N}, false},
    {&key_function_form, 0x0C, {N, N, N, N, N, N, N, 0}, false},
    {&microphone_form, 0x0C, {N, N, N, N, N, N, 0, N}, false},
    {&timed_reset_form, 0x0C, {N, N, N, N, 8, N, N, N}, true},
    {&selcall_form, 0x0C, {N, 4, N, N, N, N, N, N}, true},
    {&general_channel_form, 0x11, {3, 5, 4, 7, 6, 8, 9, N}, false},
    {&encode_form, 0x1A, {28, 25, N, N, N, N, N, N}, false},
    {&decode_form, 0x54, {6, 7, 8, 9, 10, 11, 12, 14}, false},
    {&decode_form, 0x55, {17, 15, 16, 18, 19, 20, 21, N}, false},
    {&decode_form, 0x56, {22, 23, 24, 25, 26, 27, 28, N}, false},
    {&microphone_form, 0x57, {N, N, N, 20, N, N, N, N}, false},
    {&alarm_form, 0x59, {7, 4, 5, 6, N, N, N, N}, false},
    {&alarm_form, 0x59, {N, N, N, N, 2, 8, N, N}, true},
    {&selcall_form, 0x5C, {6, 7, 8, 9, N, N, N, N}, false},
    {&selcall_form, 0x5C, {N, N, N, N, N, N, 11, 12}, true},
    {&selcall_form, 0x5D, {13, 14, 15, 16, N, N, N, N}, false},
    {&selcall_form, 0x5D, {N, N, N, N, N, N, 18, 19}, true},
    {&microphone_form, 0x5E, {N, N, N, 9, 10, 11, 12, N}, false},
    {&microphone_form, 0x5F, {13, N, 15, 16, 17, 18, N, N}, false},
    {&timed_reset_form, 0x60, {2, 3, 4, 5, 6, N, N, N}, false},
    {&decode_form, 0x60, {N, N, N, N, N, 13, N, N}, true},
    {&timed_reset_form, 0x60, {N, N, N, N, N, N, 7, N}, true},
    {&selcall_form, 0x62, {N, N, 1, N, N, 0, 3, N}, false},
    {&encode_form, 0x63, {21, 18, 15, 12, 9, 6, 3, N}, false},
    {&french_form, 0x65, {N, N, 9, 0, N, N, 1, 2}, true},
    {&decode_form, 0x6A, {N, 30, 32, 31, N, N, 33, N}, false},
    {&scan_group_form, 0x74, {0, N, N, N, N, N, N, N}, false},
};

struct Toggle {
  // One entry of the byte table spread out, with the bit as a shift count from 0 to 7.
  FormRecord** form;
  int field;
  uint16_t address;
  int bit;
  bool mask6_only;
};
// The table lists bit 7 first, so position k stands for bit 7 - k: the key beeps entry in the last
// position becomes bit 0.
std::vector<Toggle> every_toggle() {
  std::vector<Toggle> out;
  for (const ToggleByte& b : TOGGLE_BYTES)
    for (int k = 0; k < 8; ++k)
      if (b.field_of_bit[static_cast<size_t>(k)] != N)
        out.push_back({b.form, b.field_of_bit[static_cast<size_t>(k)], b.address, 7 - k, b.mask6_only});
  return out;
}
bool bit_set(const Toggle& t) { return (eeprom_image[t.address] >> t.bit) & 1; }

// Each toggle alone sets its own bit and no other toggle's, and its bit
// alone decodes to it alone; Mask 4 neither writes nor reads the Mask 6
// ones.
TEST_F(Codec, EveryToggleHasItsOwnBitBothWays) {
  // Built once and walked by reference in the loops below, so comparing the addresses of two
  // entries tells whether they are the same toggle.
  const std::vector<Toggle> toggles = every_toggle();
  for (const Toggle& t : toggles) {
    SCOPED_TRACE(testing::Message() << "field " << t.field << " at 0x" << std::hex << t.address << " bit " << t.bit);
    for (uint16_t mask : {IMAGE_MASK_4, IMAGE_MASK_6}) {
      const bool mapped = mask == IMAGE_MASK_6 || !t.mask6_only;
      // Clears the whole set before switching one on, as some forms may hold a Yes from their
      // start values or from the decode of the previous round.
      for (const Toggle& u : toggles) set_byte(*u.form, u.field, 0);
      set_byte(*t.form, t.field, 1);
      // The encoder keeps bits it does not map, so a used image could still show bits of the round
      // before, notably the Mask 6 ones during a Mask 4 run.
      eeprom_image = EepromImage{};
      encode_image(mask);
      for (const Toggle& u : toggles) EXPECT_EQ(bit_set(u), &u == &t && mapped) << "mask " << mask;

      eeprom_image = EepromImage{};
      // The reverse direction starts from an image with this single bit. The forms still hold the
      // values of the encode step, so the decoder must also write the 0 of each other toggle.
      eeprom_image[t.address] = static_cast<uint8_t>(1u << t.bit);
      decode_image(mask);
      for (const Toggle& u : toggles)
        EXPECT_EQ(byte_of(*u.form, u.field), &u == &t && mapped ? 1 : 0) << "mask " << mask << " read";
    }
  }
}

// --- Mends ---------------------------------------------------------------------------------

// Channel fields hold two characters; a stored number that cannot be shown
// there is no channel, not a cut text.
TEST_F(Codec, ChannelNumbersThatDoNotFitTheirFieldsDecodeEmpty) {
  struct Case {
    uint16_t mask;
    uint16_t address;
    uint8_t stored;
    FormRecord** form;
    int field;
    const char* text;
  };
  // Power-on and alarm channels are compared as stored, so 99 fits and 100 does not. Mask 6 scan
  // slots hold the number plus one, which moves the limit: 100 shows as 99, and 101 would be
  // channel 100 and decodes empty.
  const Case cases[] = {
      {4, 0x12, 99, &general_channel_form, GeneralChannelField::POWER_ON_CHANNEL, "99"},  {4, 0x12, 100, &general_channel_form, GeneralChannelField::POWER_ON_CHANNEL, ""},
      {6, 0x12, 255, &general_channel_form, GeneralChannelField::POWER_ON_CHANNEL, ""},   {4, 0x5B, 100, &alarm_form, AlarmField::ALARM_CHANNEL, ""},
      {4, 0x5B, 255, &alarm_form, AlarmField::ALARM_CHANNEL, ""},             {6, 0x5B, 99, &alarm_form, AlarmField::ALARM_CHANNEL, "99"},
      {6, 0x5B, 100, &alarm_form, AlarmField::ALARM_CHANNEL, ""},             {4, 0x75, 100, &scan_group_form, ScanGroupField::SCAN_CHANNEL_1, ""},
      {6, 0x75, 100, &scan_group_form, ScanGroupField::SCAN_CHANNEL_1, "99"},      {6, 0x75, 101, &scan_group_form, ScanGroupField::SCAN_CHANNEL_1, ""},
      {4, 0x7E, 200, &scan_group_form, ScanGroupField::SCAN_CHANNEL_10, ""},       {4, 0x7F, 64, &scan_group_form, ScanGroupField::PRIORITY_CHANNEL, "64"},
      {6, 0x7F, 255, &scan_group_form, ScanGroupField::PRIORITY_CHANNEL, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << k.mask << " byte 0x" << std::hex << k.address << " = "
                                    << std::dec << int{k.stored});
    eeprom_image = EepromImage{};
    // The byte is changed without mending the checksums; decode_image reads such an image all the
    // same, and many tests here rely on that.
    eeprom_image[k.address] = k.stored;
    // A value that no case expects, so an empty result proves that the decoder cleared the field
    // and did not merely leave it alone.
    write_text(*k.form, k.field, "77");
    decode_image(k.mask);
    EXPECT_EQ(read_text(*k.form, k.field), k.text);
  }
}

// A scan field naming a channel the table does not have is dropped like one
// that does not receive.
TEST_F(Codec, ScanGroupFieldsOutsideTheChannelTableAreDropped) {
  receive(3);
  receive(64);
  const char* texts[] = {"65", "99", "-1", "3", "64"};
  // Relies on the scan channel fields having consecutive indices. The three numbers outside the
  // table come first, so the valid ones must also move up to the front.
  for (int i = 0; i < 5; ++i) write_text(scan_group_form, ScanGroupField::SCAN_CHANNEL_1 + i, texts[i]);
  for (uint16_t mask : {IMAGE_MASK_4, IMAGE_MASK_6}) {
    encode_image(mask);
    // Mask 6 stores the number plus one, which turns 64 into 65; the channel must be checked
    // before the offset is added, or the last channel would be lost.
    const uint8_t off = mask == IMAGE_MASK_6 ? 1 : 0;
    EXPECT_EQ(bytes_at(SCAN_SLOTS_ADDRESS, 10),
              (std::vector<uint8_t>{static_cast<uint8_t>(3 + off), static_cast<uint8_t>(64 + off), 0, 0, 0, 0, 0, 0,
                                    0, 0}))
        << "mask " << mask;
  }
}

// FF x FF is 65025 ms, not -511; what reaches the encoder outside the
// field's range is brought into it first.
// Lead-in bytes as a radio holds them: decoded unsigned, and written back
// as they came when nothing was changed.
TEST_F(Codec, LeadInDelayIsUnsignedAndWrittenBackAsRead) {
  // The field is a signed 16-bit number, so 255 x 255 is held at 32767 and written back as 128 and
  // 255, the only pair here that changes. The 10250 from 41 x 250 lies above the normal limit of
  // 10000, yet it splits into the same two bytes again.
  const struct {
    std::vector<uint8_t> radio;
    int16_t ms;
    std::vector<uint8_t> written;
  } cases[] = {
      {{0xFF, 0xFF}, 32767, {128, 255}},  // beyond what the field holds: its largest value
      {{41, 250}, 10250, {41, 250}},      // above the field's range, kept
      {{40, 250}, 10000, {40, 250}},
      {{3, 200}, 600, {3, 200}},
  };
  for (const auto& k : cases) {
    eeprom_image[LEAD_IN_COUNT_ADDRESS] = k.radio[0];
    eeprom_image[LEAD_IN_STEP_ADDRESS] = k.radio[1];
    decode_image(IMAGE_MASK_4);
    EXPECT_EQ(int_of(encode_form, EncodeField::LEAD_IN_DELAY), k.ms) << int{k.radio[0]} << "/" << int{k.radio[1]};
    encode_image(IMAGE_MASK_4);
    EXPECT_EQ(bytes_at(LEAD_IN_COUNT_ADDRESS, 2), k.written) << k.ms << " ms";
  }
}

// What a plan or a rule may leave in the field: below 0 counts as 0, so the
// count is never 0; up to 32767 is split as it stands.
TEST_F(Codec, LeadInDelayIsClampedOnEncodeToWhatTheDecoderGives) {
  const struct {
    int16_t ms;
    std::vector<uint8_t> bytes;
  } cases[] = {{-511, {1, 0}}, {-1, {1, 0}}, {10001, {40, 250}}, {32767, {128, 255}}};
  // Worked through: -511 and -1 become 0, hence count 1 and step 0. 10001 gives count 40 and step
  // 250, dropping the odd millisecond, and 32767 gives 32767 / 256 + 1 = 128 and step 255.
  for (const auto& k : cases) {
    set_int(encode_form, EncodeField::LEAD_IN_DELAY, k.ms);
    encode_image(IMAGE_MASK_6);
    EXPECT_EQ(bytes_at(LEAD_IN_COUNT_ADDRESS, 2), k.bytes) << k.ms << " ms";
  }
}

// A plan may leave 2 or 0xFF in a toggle: it is Yes, one bit, and never
// spills into the bit beside it.
TEST_F(Codec, AnyNonZeroToggleCountsAsOne) {
  configure(NINE, BAND_E);
  set_byte(general_channel_form, GeneralChannelField::REMOVE_QUEUED_ENCODES, 2);   // 0x11 bit 1, beside bit 2
  set_byte(key_function_form, KeyFunctionField::KEY_BEEPS, 0x80);   // 0x0C bit 0
  set_byte(encode_form, EncodeField::RESET_CALL_ACK_QUEUEING, 2);           // 0x63 bit 7
  set_byte(hardware_form, HardwareField::SELCALL_FITTED, 2);          // selcall hardware: 0x05 bit 3, and the mode is written
  set_byte(hardware_form, HardwareField::RTB, 3);          // RTB
  set_byte(hardware_form, HardwareField::RTB_FITTED, 0xFE);       // RTB hardware
  set_byte(timed_reset_form, TimedResetField::KILL_FEATURE, 4);       // Mask 6 kill feature: 0x0C bit 3
  receive(1, "06000000");
  row(1).rx_valid = 2;
  // Power 2 has to count as high power, and selcall 6 as one flag; an unmasked shift would put
  // these values into neighbouring bits of the entry.
  row(1).power = 2;
  row(1).selcall = 6;
  encode_image(IMAGE_MASK_6);

  EXPECT_EQ(eeprom_image[CHANNEL_OPTIONS_ADDRESS], 0x02);
  // Key beeps are bit 0, the channel 0 flag bit 2 and the kill feature bit 3, together 0x0D. Bit
  // 1, the transmit inhibit, stays clear although 0x80 and 4 were written around it.
  EXPECT_EQ(eeprom_image[OPTIONS_ADDRESS] & 0x0F, 0x0D);  // key beeps, channel 0 bit, kill feature
  EXPECT_EQ(eeprom_image[QUEUEING_ADDRESS], 0x81);
  // 0x40 for RTB hardware, 0x20 for RTB and 0x08 for selcall hardware make 0x68. The correlator
  // and CTCSS bits within the mask must stay 0.
  EXPECT_EQ(eeprom_image[HARDWARE_ADDRESS] & 0xF8, 0x68);
  EXPECT_EQ(eeprom_image[SELCALL_OPTIONS_ADDRESS] & 0xC0, 0x80);
  // Channel 1 of 0..9 is the second entry: it receives, at high power.
  const ChannelEntry e = read_channel_entry(eeprom_image, CHANNEL_ENTRIES_ADDRESS + 6);
  EXPECT_FALSE(e.rx_invalid);
  // 60 MHz is 2 MHz above the band E base, and 2 MHz in steps of 5 kHz is 400.
  EXPECT_EQ(e.rx_number, 400);
  EXPECT_FALSE(e.low_power);
  EXPECT_TRUE(e.selcall);
}

// The search runs over the configuration's channels only.
TEST_F(Codec, PowerOnChannelSearchKeepsToTheConfigurationsRange) {
  struct Case {
    const char* what;
    uint16_t mask;
    int configuration;
    bool french;
    const char* chosen;
    std::vector<int> receiving;
    uint8_t stored;
  };
  // The search goes upward from the chosen channel within the range and falls back to the range's
  // first channel. With 61 chosen on a French radio, 62 and 64 lie past the last channel, 60, so
  // the result is 0. With 70 chosen under Mask 4, channel 3 is below the start and the result is
  // 1.
  const Case cases[] = {
      {"Mask 4 has no channel 0", 4, NINE, false, "0", {0, 4}, 4},
      {"64 channels without French start at 1", 6, SIXTY_FOUR, false, "0", {0, 7}, 7},
      {"French 64-channel radios end at 60", 6, SIXTY_FOUR, true, "61", {62, 64}, 0},
      {"Mask 6 nine channels have a channel 0", 6, NINE, false, "0", {0, 4}, 0},
      {"past the last channel", 4, SIXTY_FOUR, false, "70", {3}, 1},
      {"empty text counts as 0", 4, SIXTY_FOUR, false, "", {2, 5}, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The channels of the previous case would otherwise still receive and could be found first.
    for (ChannelRow& r : channel_rows) r = ChannelRow{r.channel_number};
    configure(k.configuration, BAND_E);
    // Written in each case, also as 0, since the French toggle of one case would change the
    // channel range of the next.
    set_byte(french_form, FrenchField::FRENCH_DECODING, k.french);
    write_text(general_channel_form, GeneralChannelField::POWER_ON_CHANNEL, k.chosen);
    for (int ch : k.receiving) receive(ch);
    encode_image(k.mask);
    EXPECT_EQ(eeprom_image[POWER_ON_CHANNEL_ADDRESS], k.stored);
  }
}

// 468 MHz is 8800 whole steps above the TM base, more than 13 bits: it
// goes as 7040 half-steps. A frequency on neither raster within 13 bits is
// no frequency, never a cut number.
TEST_F(Codec, FarTmFrequenciesTakeHalfStepsAndAreNeverCut) {
  // The TM base is 380 MHz with whole steps of 10 kHz. For 468 MHz the half-step number 7040 is
  // 0x1B80, and the half-step flag 0x20 makes the first byte 0x3B. The transmit frequency is
  // 6554.4 half-steps, so it gets number 0 with the 0x40 bit set, while 8191 is 0x1FFF and just
  // fits.
  configure(NINE, BAND_TM);
  receive(1, "46800000");
  row(1).tx_valid = 1;
  row(1).tx_frequency = "46193000";  // 8193 whole steps, not on 12.5 kHz
  receive(2, "46191000");            // 8191 whole steps: the last that fits
  encode_image(IMAGE_MASK_4);
  EXPECT_EQ(bytes_at(0x80, 4), (std::vector<uint8_t>{0x3B, 0x80, 0x40, 0x00}));
  EXPECT_EQ(bytes_at(0x86, 2), (std::vector<uint8_t>{0x1F, 0xFF}));

  decode_image(IMAGE_MASK_4);
  EXPECT_EQ(row(1).rx_frequency, "46800000");
  // A transmit frequency that could not be stored comes back as no transmit, not as some other
  // frequency.
  EXPECT_EQ(row(1).tx_valid, 0);
  EXPECT_EQ(row(2).rx_frequency, "46191000");
}

// Codes 39..63 are nothing the CTCSS list names, yet a radio can hold them:
// read and written back, every code stays itself.
TEST_F(Codec, EveryCtcssCodeARadioCanHoldWritesBackUnchanged) {
  configure(SIXTY_FOUR, BAND_U);
  // Encoding first stores the configuration and band that the decoder needs to find 64 entries;
  // the loop then replaces the channel data.
  encode_image(IMAGE_MASK_4);
  for (int ch = 1; ch <= 64; ++ch) {
    const uint16_t at = static_cast<uint16_t>(CHANNEL_ENTRIES_ADDRESS + 6 * (ch - 1));
    eeprom_image[at] = 0x01;  // receives
    eeprom_image[at + 2] = 0x02;  // transmits
    eeprom_image[at + 3] = 0x10;
    // The receive codes run from 0 up and the transmit codes from 63 down, so each of the 64 codes
    // occurs once on either side.
    eeprom_image[at + 4] = static_cast<uint8_t>(ch - 1);
    eeprom_image[at + 5] = static_cast<uint8_t>(64 - ch);
  }
  decode_image(IMAGE_MASK_4);
  const std::string listed = " ABCDEFGHIJKLMNOPQRSTUVWXY0123456789*#=";
  // Channel code + 1 holds this receive code. Its character must differ from those in the list, or
  // writing it back would turn it into a listed code.
  for (int code = 39; code < 64; ++code)
    EXPECT_EQ(listed.find(static_cast<char>(row(code + 1).rx_ctcss)), std::string::npos) << "code " << code;
  encode_image(IMAGE_MASK_4);
  for (int ch = 1; ch <= 64; ++ch) {
    const uint16_t at = static_cast<uint16_t>(CHANNEL_ENTRIES_ADDRESS + 6 * (ch - 1));
    // The code takes the low six bits. Bits 6 and 7 of the last byte hold the low power and
    // synthesizer switch flags, which the encoder sets anew.
    EXPECT_EQ(eeprom_image[at + 4] & 0x3F, ch - 1) << "channel " << ch;
    EXPECT_EQ(eeprom_image[at + 5] & 0x3F, 64 - ch) << "channel " << ch;
  }
}

// RTB hardware counts only with RTB wanted; read back, RTB hardware means RTB.
TEST_F(Codec, RtbBitsFromTheTwoRtbFields) {
  const struct {
    uint8_t wanted, fitted, bits;
  } cases[] = {{0, 0, 0x00}, {0, 1, 0x00}, {1, 0, 0x20}, {1, 1, 0x60}};
  for (const auto& k : cases) {
    set_byte(hardware_form, HardwareField::RTB, k.wanted);
    set_byte(hardware_form, HardwareField::RTB_FITTED, k.fitted);
    encode_image(IMAGE_MASK_4);
    EXPECT_EQ(eeprom_image[HARDWARE_ADDRESS] & 0x60, k.bits) << int{k.wanted} << int{k.fitted};
  }
  // Reading is not the mirror of writing: 0x40 alone, which the encoder does not produce from
  // these two fields, reads as both on and would be written back as 0x60.
  const struct {
    uint8_t bits, wanted, fitted;
  } read[] = {{0x00, 0, 0}, {0x20, 1, 0}, {0x40, 1, 1}, {0x60, 1, 1}};
  for (const auto& k : read) {
    eeprom_image[HARDWARE_ADDRESS] = k.bits;
    decode_image(IMAGE_MASK_4);
    EXPECT_EQ(byte_of(hardware_form, HardwareField::RTB), k.wanted) << "bits 0x" << std::hex << int{k.bits};
    EXPECT_EQ(byte_of(hardware_form, HardwareField::RTB_FITTED), k.fitted) << "bits 0x" << std::hex << int{k.bits};
  }
}

// Byte 5 of an entry: the switch flag from the receive frequency (also for
// a channel that does not receive) and the power.
TEST_F(Codec, SynthesizerSwitchAndPowerInTheLastEntryByte) {
  // The T4 base is 400 MHz, so 450.1375 MHz is 50.1375 MHz above it, or 4011 half-steps of 12.5
  // kHz.
  configure(NINE, BAND_T4);
  receive(1, "45000000");  // on a 250 kHz spur period: no switch
  receive(2, "45013750");  // far from both periods, on the half raster
  row(2).power = 1;
  row(3).rx_frequency = "45013750";  // not receiving
  encode_image(IMAGE_MASK_4);
  // In this byte 0x80 is the switch and 0x40 is low power. Channel 1 has low power and no switch,
  // channel 2 high power with the switch, and channel 3 has both bits, although its entry says it
  // does not receive.
  EXPECT_EQ(eeprom_image[0x80 + 5], 0x40);
  EXPECT_EQ(eeprom_image[0x86 + 0], 0x2F);  // half-step flag, 4011 = 0xFAB
  EXPECT_EQ(eeprom_image[0x86 + 1], 0xAB);
  EXPECT_EQ(eeprom_image[0x86 + 5], 0x80);
  EXPECT_EQ(eeprom_image[0x8C + 0], 0x80);
  EXPECT_EQ(eeprom_image[0x8C + 5], 0xC0);
}

// --- Kept as the radio expects ----------------------------------------------------------------

TEST_F(Codec, TheSerialReadBackIsReplacedByTheVersionNumber) {
  // A full 20-bit number, the five hexadecimal digits being all different, so a lost or swapped
  // half byte would show in the field.
  write_serial_number(eeprom_image, 0xABCDE);
  decode_image(IMAGE_MASK_4);
  EXPECT_EQ(long_of(factory_form, FactoryField::SERIAL_NUMBER), 0xABCDE);
  encode_image(IMAGE_MASK_4);
  EXPECT_EQ(read_serial_number(eeprom_image), 400u);
  EXPECT_EQ(long_of(factory_form, FactoryField::SERIAL_NUMBER), 400);
}

TEST_F(Codec, TheReferenceCrystalFieldIsNeverWritten) {
  write_field(eeprom_image, CRYSTAL_CODE_FIELD, 3);
  // The field is set to something other than the stored code, so a stray write would show in the
  // image, and the decode afterwards must bring the field back to 3.
  set_list(hardware_form, HardwareField::REFERENCE_CRYSTAL, 7);
  encode_image(IMAGE_MASK_6);
  EXPECT_EQ(read_field(eeprom_image, CRYSTAL_CODE_FIELD), 3);
  decode_image(IMAGE_MASK_6);
  EXPECT_EQ(list_of(hardware_form, HardwareField::REFERENCE_CRYSTAL), 3);
}

// --- Decoder edge cases -------------------------------------------------------------------------

TEST_F(Codec, NineChannelMask4FillsRowsOneToNineAndResetsTheRest) {
  // Rows outside the range are filled first, so the test shows that decoding clears them and does
  // not just skip them.
  for (int ch : {0, 10, 64}) {
    receive(ch);
    row(ch).power = 1;
    row(ch).tx_ctcss = 'A';
  }
  // The decoder takes the range from the image, so the nine-channel configuration has to be
  // encoded into it before the entries are written by hand.
  configure(NINE, BAND_E);
  encode_image(IMAGE_MASK_4);
  // Channel c receives 10 c whole steps above the base, at high power.
  for (int ch = 1; ch <= 9; ++ch) {
    // The first two bytes hold the receive number, at most 90 here, so the high byte stays 0. The
    // 0x40 goes with an absent transmit side, and a last byte of 0 means high power.
    const uint8_t entry[] = {0x00, static_cast<uint8_t>(10 * ch), 0x40, 0x00, 0x00, 0x00};
    std::copy(std::begin(entry), std::end(entry), eeprom_image.bytes.begin() + CHANNEL_ENTRIES_ADDRESS + 6 * (ch - 1));
  }
  decode_image(IMAGE_MASK_4);
  for (int ch = 0; ch < static_cast<int>(CHANNEL_ROW_COUNT); ++ch) {
    SCOPED_TRACE("channel " + std::to_string(ch));
    const ChannelRow& r = row(ch);
    EXPECT_EQ(r.channel_number, ch);
    if (ch >= 1 && ch <= 9) {
      EXPECT_EQ(r.rx_valid, 1);
      // Channel 3 has number 30, so 58 MHz plus 30 x 5 kHz is 58.15 MHz, written as 05815000.
      EXPECT_EQ(r.rx_frequency, frequency_text(58e6 + 5000.0 * 10 * ch));
      EXPECT_EQ(r.power, 1);
    } else {
      EXPECT_EQ(r.rx_valid, 0);
      EXPECT_EQ(r.rx_frequency, "00000000");
      EXPECT_EQ(r.tx_ctcss, ' ');
      EXPECT_EQ(r.power, 0);
    }
  }
}

// 0xD is 'V' while the V count is not 0, in every identity, also one that
// was written with a 'D'; a length of 0 reads as empty whatever follows.
TEST_F(Codec, IdentityDigitsReadByTheVCountAndTheLength) {
  // The count only matters as zero or not zero: with 1 and with 2 both 0xD digits of the encode
  // identity turn into V, so it does not limit how many are converted.
  const struct {
    uint8_t v_count;
    const char* decoded;
    const char* encoded;
  } cases[] = {{0, "1D", "DD3"}, {1, "1V", "VV3"}, {2, "1V", "VV3"}};
  for (const auto& k : cases) {
    eeprom_image = EepromImage{};
    eeprom_image[V_COUNT_ADDRESS] = k.v_count;
    const uint8_t decode_entry[] = {0x1D, 0x00, 0x00, 0x00, 0x20};
    // The length in the last byte is 3, so DD3 is read and the 4 after it is ignored.
    const uint8_t encode_entry[] = {0xDD, 0x34, 0x00, 0x00, 0x00, 0x30};
    // Length 0 with digits in place: the identity must read as empty, while the tone period 5 from
    // the same byte is still taken over.
    const uint8_t unused_entry[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0x05};
    std::copy(std::begin(decode_entry), std::end(decode_entry), eeprom_image.bytes.begin() + 0x45);
    std::copy(std::begin(encode_entry), std::end(encode_entry), eeprom_image.bytes.begin() + 0x1B);
    std::copy(std::begin(unused_entry), std::end(unused_entry), eeprom_image.bytes.begin() + 0x21);
    write_text(encode_form, EncodeField::INDIVIDUAL_IDENTITY_2, "99");
    decode_image(IMAGE_MASK_4);
    EXPECT_EQ(read_text(decode_form, DecodeField::INDIVIDUAL_IDENTITY), k.decoded) << "V count " << int{k.v_count};
    EXPECT_EQ(read_text(encode_form, EncodeField::INDIVIDUAL_IDENTITY_1), k.encoded) << "V count " << int{k.v_count};
    EXPECT_EQ(read_text(encode_form, EncodeField::INDIVIDUAL_IDENTITY_2), "");
    EXPECT_EQ(list_of(encode_form, EncodeField::INDIVIDUAL_IDENTITY_2_TONE_PERIOD), 5);
  }
  // The first decode identity's tone period stands for all three.
  eeprom_image[0x49] = 0x27;
  // 0x49, 0x4E and 0x53 are the last bytes of the three five-byte decode entries that begin at
  // 0x45. Only the low half of the first, 7, may reach the field, not the 9 or the 11.
  eeprom_image[0x4E] = 0x09;
  eeprom_image[0x53] = 0x0B;
  decode_image(IMAGE_MASK_4);
  EXPECT_EQ(list_of(decode_form, DecodeField::TONE_PERIOD), 7);
}

TEST_F(Codec, AlarmAndScanChannelsByMask) {
  struct Case {
    uint16_t mask;
    uint16_t address;
    uint8_t stored;
    FormRecord** form;
    int field;
    const char* text;
  };
  // A stored 0 is no alarm channel for Mask 4 but channel 0 for Mask 6, where 0xFF stands for
  // none. In a scan slot 0 is empty for both masks, and Mask 6 subtracts one, so 1 is channel 0
  // and 6 is channel 5. The power-on channel has no such mark, and its 0 reads as 0.
  const Case cases[] = {
      {4, 0x5B, 0x00, &alarm_form, AlarmField::ALARM_CHANNEL, ""},   {6, 0x5B, 0x00, &alarm_form, AlarmField::ALARM_CHANNEL, "0"},
      {4, 0x5B, 0xFF, &alarm_form, AlarmField::ALARM_CHANNEL, ""},   {6, 0x5B, 0xFF, &alarm_form, AlarmField::ALARM_CHANNEL, ""},
      {4, 0x5B, 7, &alarm_form, AlarmField::ALARM_CHANNEL, "7"},     {4, 0x75, 6, &scan_group_form, ScanGroupField::SCAN_CHANNEL_1, "6"},
      {6, 0x75, 6, &scan_group_form, ScanGroupField::SCAN_CHANNEL_1, "5"}, {6, 0x75, 1, &scan_group_form, ScanGroupField::SCAN_CHANNEL_1, "0"},
      {6, 0x75, 0, &scan_group_form, ScanGroupField::SCAN_CHANNEL_1, ""}, {4, 0x75, 0, &scan_group_form, ScanGroupField::SCAN_CHANNEL_1, ""},
      {4, 0x12, 0, &general_channel_form, GeneralChannelField::POWER_ON_CHANNEL, "0"},
  };
  for (const Case& k : cases) {
    eeprom_image = EepromImage{};
    eeprom_image[k.address] = k.stored;
    decode_image(k.mask);
    EXPECT_EQ(read_text(*k.form, k.field), k.text)
        << "mask " << k.mask << " byte 0x" << std::hex << k.address << " = " << int{k.stored};
  }
}

TEST_F(Codec, SelcallModeBitsWithEncDecFirstAndNeitherKeepingTheField) {
  const struct {
    uint8_t bits;
    int16_t before;
    uint16_t after;
  } cases[] = {{0xC0, 0, 1}, {0x80, 1, 0}, {0x40, 0, 1}, {0x00, 1, 1}, {0x00, 0, 0}};
  // In the first three rows the field starts at the other option, so the decoder must really
  // change it. With both bits clear the image says nothing about the mode, and the last two rows
  // show that either option stays.
  for (const auto& k : cases) {
    eeprom_image[SELCALL_OPTIONS_ADDRESS] = k.bits;
    set_list(factory_form, FactoryField::SELCALL_MODE, k.before);
    decode_image(IMAGE_MASK_4);
    EXPECT_EQ(list_of(factory_form, FactoryField::SELCALL_MODE), k.after) << "bits 0x" << std::hex << int{k.bits};
  }
}

TEST_F(Codec, NoTransmitNumberIsNoTransmitWhateverTheLockoutBit) {
  configure(NINE, BAND_E);
  encode_image(IMAGE_MASK_4);
  // The transmit number is 0, so the channel has no transmit side even with the lockout bit clear,
  // and the CTCSS code 7 in the last byte must not show in the row.
  const uint8_t entry[] = {0x00, 0x64, 0x80, 0x00, 0x05, 0x07};  // scan bit only, lockout clear
  std::copy(std::begin(entry), std::end(entry), eeprom_image.bytes.begin() + CHANNEL_ENTRIES_ADDRESS);
  decode_image(IMAGE_MASK_4);
  EXPECT_EQ(row(1).rx_valid, 1);
  EXPECT_EQ(row(1).tx_valid, 0);
  EXPECT_EQ(row(1).tx_frequency, "00000000");
  EXPECT_EQ(row(1).tx_ctcss, ' ');
  EXPECT_EQ(row(1).valid_scan, 1);
}

TEST_F(Codec, TenthSecondTimersDivideDownAndMask4ResetsTheMask6Fields) {
  // With each bit set, the Mask 6 toggles and identities are first decoded to something, which the
  // Mask 4 decode further down must then take back.
  eeprom_image.bytes.fill(0xFF);
  eeprom_image[FRENCH_IGNORE_TIMER_ADDRESS] = 255;
  eeprom_image[KILL_TIMER_ADDRESS] = 9;
  decode_image(IMAGE_MASK_6);
  // Whole seconds, rounded down: 255 tenths give 25, and 9 tenths give 0.
  EXPECT_EQ(int_of(french_form, FrenchField::IGNORE_TIMER), 25);
  EXPECT_EQ(int_of(timed_reset_form, TimedResetField::KILL_TIMER), 0);
  EXPECT_EQ(int_of(french_form, FrenchField::POWER_ON_REPEATER), 2);
  // Conversation timers only with Mask 6 and the timer-kind bit clear.
  EXPECT_EQ(int_of(microphone_form, MicrophoneField::TX_LIMIT_TIMER), 255);
  EXPECT_EQ(int_of(microphone_form, MicrophoneField::CONVERSATION_TIMER), 0);

  // With Mask 6 this would read as 25 s, so the 0 expected below shows that Mask 4 does not look
  // at the byte.
  eeprom_image[KILL_TIMER_ADDRESS] = 250;
  decode_image(IMAGE_MASK_4);
  const struct {
    FormRecord** form;
    int field;
  } mask6_toggles[] = {{&alarm_form, AlarmField::FRENCH_ENCODING},     {&alarm_form, AlarmField::EXIT_ON_POWER_OFF_ON},       {&decode_form, DecodeField::INDIVIDUAL_EXT_OUTPUT_URGENT},     {&french_form, FrenchField::FRENCH_DECODING},
                       {&french_form, FrenchField::CALLER_IDENTITY_FIRST},    {&french_form, FrenchField::ENCODE_REPEATER_IDENTITY},      {&french_form, FrenchField::CALLED_PARTY_ONLY},      {&selcall_form, SelcallField::EXTENDED_FIRST_TONE},
                       {&selcall_form, SelcallField::SEND_1_FRENCH_ENCODING},  {&selcall_form, SelcallField::SEND_1_START_TIMED_RESET},    {&selcall_form, SelcallField::SEND_2_FRENCH_ENCODING},    {&selcall_form, SelcallField::SEND_2_START_TIMED_RESET},
                       {&timed_reset_form, TimedResetField::EXT_OUTPUT_OFF}, {&timed_reset_form, TimedResetField::KILL_FEATURE}};
  for (const auto& t : mask6_toggles) EXPECT_EQ(byte_of(*t.form, t.field), 0) << "field " << t.field;
  EXPECT_EQ(int_of(timed_reset_form, TimedResetField::KILL_TIMER), 0);
  EXPECT_EQ(int_of(french_form, FrenchField::IGNORE_TIMER), 0);
  // The repeater's resting value is 1, not 0, unlike the timers beside it.
  EXPECT_EQ(int_of(french_form, FrenchField::POWER_ON_REPEATER), 1);
  EXPECT_EQ(read_text(french_form, FrenchField::REPEATER_IDENTITY_1), "");
  EXPECT_EQ(list_of(french_form, FrenchField::REPEATER_2_TONE_PERIOD), 0);
  // Mask 4 has only the Tx limit pair, whatever bit 4 says.
  eeprom_image[OPTIONS_ADDRESS] = 0x00;
  // The same byte is decoded under both masks. With bit 4 clear Mask 4 still reads it as the Tx
  // limit, whereas Mask 6 reads it as the conversation timer; the pair not meant is set to 0, so
  // the value never stands in both.
  eeprom_image[TIMER_1_ADDRESS] = 30;
  decode_image(IMAGE_MASK_4);
  EXPECT_EQ(int_of(microphone_form, MicrophoneField::TX_LIMIT_TIMER), 30);
  EXPECT_EQ(int_of(microphone_form, MicrophoneField::CONVERSATION_TIMER), 0);
  decode_image(IMAGE_MASK_6);
  EXPECT_EQ(int_of(microphone_form, MicrophoneField::TX_LIMIT_TIMER), 0);
  EXPECT_EQ(int_of(microphone_form, MicrophoneField::CONVERSATION_TIMER), 30);
}

}  // namespace
}  // namespace testpers
