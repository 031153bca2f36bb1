// The image encoder: the personality into eeprom_image, step by step in the
// order the radio's layout was defined in (later steps read the band and
// the configuration that the first one writes, and the checksums come
// last). Every bit the byte map does not name keeps its value.
#include <algorithm>
#include <cstddef>
#include <limits>

#include "forms/messages.h"
#include "personality/codec.h"
#include "personality/forms.h"
#include "personality/options.h"
#include "personality/programmer_interface.h"

namespace personality {
namespace {

using forms::FieldRecord;
using forms::FormRecord;

constexpr ToggleBit bit_of(ToggleGroup group, FormRecord* const* form, uint8_t field, uint16_t address,
                           uint8_t bit, bool mask6_only = false) {
  return {group, form, field, image_bit(address, bit), mask6_only};
}

using G = ToggleGroup;
constexpr bool MASK6 = true;

constexpr ToggleBit TOGGLE_BITS[] = {
    // Alarm Operation, 0x59.
    bit_of(G::ALARM, &alarm_form, 4, ALARM_OPTIONS_ADDRESS, 6),
    bit_of(G::ALARM, &alarm_form, 5, ALARM_OPTIONS_ADDRESS, 5),
    bit_of(G::ALARM, &alarm_form, 6, ALARM_OPTIONS_ADDRESS, 4),
    bit_of(G::ALARM, &alarm_form, 7, ALARM_OPTIONS_ADDRESS, 7),
    bit_of(G::ALARM, &alarm_form, 2, ALARM_OPTIONS_ADDRESS, 3, MASK6),
    bit_of(G::ALARM, &alarm_form, 8, ALARM_OPTIONS_ADDRESS, 2, MASK6),
    // General Channel Options, 0x11.
    bit_of(G::CHANNEL_OPTIONS, &general_channel_form, 3, CHANNEL_OPTIONS_ADDRESS, 7),
    bit_of(G::CHANNEL_OPTIONS, &general_channel_form, 4, CHANNEL_OPTIONS_ADDRESS, 5),
    bit_of(G::CHANNEL_OPTIONS, &general_channel_form, 5, CHANNEL_OPTIONS_ADDRESS, 6),
    bit_of(G::CHANNEL_OPTIONS, &general_channel_form, 6, CHANNEL_OPTIONS_ADDRESS, 3),
    bit_of(G::CHANNEL_OPTIONS, &general_channel_form, 7, CHANNEL_OPTIONS_ADDRESS, 4),
    bit_of(G::CHANNEL_OPTIONS, &general_channel_form, 8, CHANNEL_OPTIONS_ADDRESS, 2),
    bit_of(G::CHANNEL_OPTIONS, &general_channel_form, 9, CHANNEL_OPTIONS_ADDRESS, 1),
    // Decode responses: individual 0x54, group 0x55, reset 0x56, group
    // remote reset 0x6A, and the urgent external output in 0x60.
    bit_of(G::DECODE_RESPONSES, &decode_form, 6, INDIVIDUAL_RESPONSES_ADDRESS, 7),
    bit_of(G::DECODE_RESPONSES, &decode_form, 7, INDIVIDUAL_RESPONSES_ADDRESS, 6),
    bit_of(G::DECODE_RESPONSES, &decode_form, 8, INDIVIDUAL_RESPONSES_ADDRESS, 5),
    bit_of(G::DECODE_RESPONSES, &decode_form, 9, INDIVIDUAL_RESPONSES_ADDRESS, 4),
    bit_of(G::DECODE_RESPONSES, &decode_form, 10, INDIVIDUAL_RESPONSES_ADDRESS, 3),
    bit_of(G::DECODE_RESPONSES, &decode_form, 11, INDIVIDUAL_RESPONSES_ADDRESS, 2),
    bit_of(G::DECODE_RESPONSES, &decode_form, 12, INDIVIDUAL_RESPONSES_ADDRESS, 1),
    bit_of(G::DECODE_RESPONSES, &decode_form, 14, INDIVIDUAL_RESPONSES_ADDRESS, 0),
    bit_of(G::DECODE_RESPONSES, &decode_form, 17, GROUP_RESPONSES_ADDRESS, 7),
    bit_of(G::DECODE_RESPONSES, &decode_form, 15, GROUP_RESPONSES_ADDRESS, 6),
    bit_of(G::DECODE_RESPONSES, &decode_form, 16, GROUP_RESPONSES_ADDRESS, 5),
    bit_of(G::DECODE_RESPONSES, &decode_form, 18, GROUP_RESPONSES_ADDRESS, 4),
    bit_of(G::DECODE_RESPONSES, &decode_form, 19, GROUP_RESPONSES_ADDRESS, 3),
    bit_of(G::DECODE_RESPONSES, &decode_form, 20, GROUP_RESPONSES_ADDRESS, 2),
    bit_of(G::DECODE_RESPONSES, &decode_form, 21, GROUP_RESPONSES_ADDRESS, 1),
    bit_of(G::DECODE_RESPONSES, &decode_form, 22, RESET_RESPONSES_ADDRESS, 7),
    bit_of(G::DECODE_RESPONSES, &decode_form, 23, RESET_RESPONSES_ADDRESS, 6),
    bit_of(G::DECODE_RESPONSES, &decode_form, 24, RESET_RESPONSES_ADDRESS, 5),
    bit_of(G::DECODE_RESPONSES, &decode_form, 25, RESET_RESPONSES_ADDRESS, 4),
    bit_of(G::DECODE_RESPONSES, &decode_form, 26, RESET_RESPONSES_ADDRESS, 3),
    bit_of(G::DECODE_RESPONSES, &decode_form, 27, RESET_RESPONSES_ADDRESS, 2),
    bit_of(G::DECODE_RESPONSES, &decode_form, 28, RESET_RESPONSES_ADDRESS, 1),
    bit_of(G::DECODE_RESPONSES, &decode_form, 30, GROUP_REMOTE_RESET_ADDRESS, 6),
    bit_of(G::DECODE_RESPONSES, &decode_form, 32, GROUP_REMOTE_RESET_ADDRESS, 5),
    bit_of(G::DECODE_RESPONSES, &decode_form, 31, GROUP_REMOTE_RESET_ADDRESS, 4),
    bit_of(G::DECODE_RESPONSES, &decode_form, 33, GROUP_REMOTE_RESET_ADDRESS, 1),
    bit_of(G::DECODE_RESPONSES, &decode_form, 13, TIMED_RESET_OPTIONS_ADDRESS, 2, MASK6),
    // Encode Signalling Options: lead-in tone and special no-tone, 0x1A.
    bit_of(G::ENCODE_OPTIONS, &encode_form, 25, LEAD_IN_TONE_ADDRESS, 6),
    bit_of(G::ENCODE_OPTIONS, &encode_form, 28, LEAD_IN_TONE_ADDRESS, 7),
    // Queueing of the seven encode identities, 0x63 bits 1..7.
    bit_of(G::QUEUEING, &encode_form, 3, QUEUEING_ADDRESS, 1),
    bit_of(G::QUEUEING, &encode_form, 6, QUEUEING_ADDRESS, 2),
    bit_of(G::QUEUEING, &encode_form, 9, QUEUEING_ADDRESS, 3),
    bit_of(G::QUEUEING, &encode_form, 12, QUEUEING_ADDRESS, 4),
    bit_of(G::QUEUEING, &encode_form, 15, QUEUEING_ADDRESS, 5),
    bit_of(G::QUEUEING, &encode_form, 18, QUEUEING_ADDRESS, 6),
    bit_of(G::QUEUEING, &encode_form, 21, QUEUEING_ADDRESS, 7),
    // French Signalling Options, 0x65.
    bit_of(G::FRENCH, &french_form, 0, FRENCH_OPTIONS_ADDRESS, 4, MASK6),
    bit_of(G::FRENCH, &french_form, 1, FRENCH_OPTIONS_ADDRESS, 1, MASK6),
    bit_of(G::FRENCH, &french_form, 2, FRENCH_OPTIONS_ADDRESS, 0, MASK6),
    bit_of(G::FRENCH, &french_form, 9, FRENCH_OPTIONS_ADDRESS, 5, MASK6),
    // Radio Hardware Options, byte 5 (RTB has a rule of its own).
    bit_of(G::HARDWARE, &hardware_form, 1, HARDWARE_ADDRESS, 3),
    bit_of(G::HARDWARE, &hardware_form, 2, HARDWARE_ADDRESS, 4),
    bit_of(G::HARDWARE, &hardware_form, 5, HARDWARE_ADDRESS, 7),
    // Key Function Selection: key beeps.
    bit_of(G::KEY_FUNCTIONS, &key_function_form, 0, OPTIONS_ADDRESS, 0),
    // Microphone Operations: TX inhibit, cradle removed 0x5E and replaced
    // 0x5F, PTT on 0x57.
    bit_of(G::MICROPHONE, &microphone_form, 0, OPTIONS_ADDRESS, 1),
    bit_of(G::MICROPHONE, &microphone_form, 12, REMOVE_CRADLE_ADDRESS, 1),
    bit_of(G::MICROPHONE, &microphone_form, 11, REMOVE_CRADLE_ADDRESS, 2),
    bit_of(G::MICROPHONE, &microphone_form, 10, REMOVE_CRADLE_ADDRESS, 3),
    bit_of(G::MICROPHONE, &microphone_form, 9, REMOVE_CRADLE_ADDRESS, 4),
    bit_of(G::MICROPHONE, &microphone_form, 18, REPLACE_CRADLE_ADDRESS, 2),
    bit_of(G::MICROPHONE, &microphone_form, 17, REPLACE_CRADLE_ADDRESS, 3),
    bit_of(G::MICROPHONE, &microphone_form, 16, REPLACE_CRADLE_ADDRESS, 4),
    bit_of(G::MICROPHONE, &microphone_form, 15, REPLACE_CRADLE_ADDRESS, 5),
    bit_of(G::MICROPHONE, &microphone_form, 13, REPLACE_CRADLE_ADDRESS, 7),
    bit_of(G::MICROPHONE, &microphone_form, 20, PTT_ON_ADDRESS, 4),
    // General Selcall Options: 0x62, the send keys 0x5C and 0x5D, and the
    // extended first tone in 0x0C.
    bit_of(G::SELCALL, &selcall_form, 3, SELCALL_OPTIONS_ADDRESS, 1),
    bit_of(G::SELCALL, &selcall_form, 0, SELCALL_OPTIONS_ADDRESS, 2),
    bit_of(G::SELCALL, &selcall_form, 1, SELCALL_OPTIONS_ADDRESS, 5),
    bit_of(G::SELCALL, &selcall_form, 9, SEND_1_KEY_ADDRESS, 4),
    bit_of(G::SELCALL, &selcall_form, 8, SEND_1_KEY_ADDRESS, 5),
    bit_of(G::SELCALL, &selcall_form, 7, SEND_1_KEY_ADDRESS, 6),
    bit_of(G::SELCALL, &selcall_form, 6, SEND_1_KEY_ADDRESS, 7),
    bit_of(G::SELCALL, &selcall_form, 16, SEND_2_KEY_ADDRESS, 4),
    bit_of(G::SELCALL, &selcall_form, 15, SEND_2_KEY_ADDRESS, 5),
    bit_of(G::SELCALL, &selcall_form, 14, SEND_2_KEY_ADDRESS, 6),
    bit_of(G::SELCALL, &selcall_form, 13, SEND_2_KEY_ADDRESS, 7),
    bit_of(G::SELCALL, &selcall_form, 4, OPTIONS_ADDRESS, 6, MASK6),
    bit_of(G::SELCALL, &selcall_form, 11, SEND_1_KEY_ADDRESS, 1, MASK6),
    bit_of(G::SELCALL, &selcall_form, 12, SEND_1_KEY_ADDRESS, 0, MASK6),
    bit_of(G::SELCALL, &selcall_form, 18, SEND_2_KEY_ADDRESS, 1, MASK6),
    bit_of(G::SELCALL, &selcall_form, 19, SEND_2_KEY_ADDRESS, 0, MASK6),
    // Scan Group Selection.
    bit_of(G::SCAN_GROUP, &scan_group_form, 0, SCAN_OPTIONS_ADDRESS, 7),
    // Timed Reset & Kill Operations: 0x60 and the kill feature in 0x0C.
    bit_of(G::TIMED_RESET, &timed_reset_form, 6, TIMED_RESET_OPTIONS_ADDRESS, 3),
    bit_of(G::TIMED_RESET, &timed_reset_form, 5, TIMED_RESET_OPTIONS_ADDRESS, 4),
    bit_of(G::TIMED_RESET, &timed_reset_form, 4, TIMED_RESET_OPTIONS_ADDRESS, 5),
    bit_of(G::TIMED_RESET, &timed_reset_form, 3, TIMED_RESET_OPTIONS_ADDRESS, 6),
    bit_of(G::TIMED_RESET, &timed_reset_form, 2, TIMED_RESET_OPTIONS_ADDRESS, 7),
    bit_of(G::TIMED_RESET, &timed_reset_form, 7, TIMED_RESET_OPTIONS_ADDRESS, 1, MASK6),
    bit_of(G::TIMED_RESET, &timed_reset_form, 8, OPTIONS_ADDRESS, 3, MASK6),
};

constexpr int16_t MSG_VERSION = 3;
constexpr int TIMER_TENTHS = 10;           // kill and ignore timers are kept in 0.1 s
constexpr int16_t SEND_KEY_IDENTITY_3 = 3;
constexpr int16_t FRENCH_POWER_ON_REPEATER_2 = 2;
constexpr uint16_t SELCALL_MODE_ENCODE = 0;

// --- Reading the forms ---------------------------------------------------------------
// A form that is not built or a field it does not have reads as empty.

FieldRecord* field_of(FormRecord* form, int index) {
  if (!form || index < 0 || static_cast<size_t>(index) >= form->fields.size()) return nullptr;
  return &form->fields[static_cast<size_t>(index)];
}

// Any value but 0 is Yes, as the screen shows it: plans may hold others.
bool is_on(FormRecord* form, int index) {
  FieldRecord* f = field_of(form, index);
  const uint8_t* v = f ? f->ByteValue() : nullptr;
  return v && *v != 0;
}

int number_of(FormRecord* form, int index) {
  FieldRecord* f = field_of(form, index);
  if (!f) return 0;
  if (const int16_t* v = f->IntValue()) return *v;
  if (const int32_t* v = f->LongValue()) return static_cast<int>(*v);
  return 0;
}

uint8_t low_byte(int value) { return static_cast<uint8_t>(static_cast<unsigned>(value) & 0xFFu); }
uint16_t low_16_bits(int value) { return static_cast<uint16_t>(static_cast<unsigned>(value) & 0xFFFFu); }

std::string_view text_of(FormRecord* form, int index) {
  FieldRecord* f = field_of(form, index);
  const std::string* v = f ? f->TextValue() : nullptr;
  return v ? std::string_view(*v) : std::string_view();
}

uint8_t character_of(FormRecord* form, int index) {
  FieldRecord* f = field_of(form, index);
  const uint8_t* v = f ? f->ByteValue() : nullptr;
  return v ? *v : 0;
}

uint16_t option_of(FormRecord* form, int index) {
  FieldRecord* f = field_of(form, index);
  return f ? find_option_index(*f) : 0;
}

bool french_options_on() {
  const auto& ask = programmer_interface().are_french_options_enabled;
  return ask && ask();
}

// The rules' word, read as it stands.
uint16_t mobile_configuration_word() {
  const auto& read = programmer_interface().mobile_configuration;
  return read ? read() : 0;
}

EepromImage& image() { return eeprom_image; }

void put(ImageField field, unsigned value) { write_field(image(), field, value); }

void encode_toggles(ToggleGroup group, uint16_t mask) {
  for (const ToggleBit& t : TOGGLE_BITS) {
    if (t.group != group) continue;
    const bool written = !t.mask6_only || mask == IMAGE_MASK_6;
    put(t.bit, written && is_on(*t.form, t.field) ? 1 : 0);
  }
}

// A hexadecimal digit into a nibble; any other character leaves it.
void put_hex_digit(ImageField nibble, uint8_t c) {
  if (c >= '0' && c <= '9') put(nibble, static_cast<unsigned>(c - '0'));
  else if (c >= 'A' && c <= 'F') put(nibble, static_cast<unsigned>(c - 'A' + 10));
  else if (c >= 'a' && c <= 'f') put(nibble, static_cast<unsigned>(c - 'a' + 10));
}

bool is_empty(std::string_view text) { return text.empty(); }

bool is_rx_valid_channel(int channel) {
  return channel >= 0 && static_cast<size_t>(channel) < CHANNEL_ROW_COUNT &&
         channel_rows[static_cast<size_t>(channel)].rx_valid != 0;
}

ChannelRange configuration_range(uint16_t mask) {
  return find_channel_range(mask, read_image_configuration(image()), french_options_on());
}

// --- The steps ------------------------------------------------------------------------

void encode_configuration() {
  put(CHANNEL_CONFIGURATION_FIELD, option_of(factory_form, 4));
  put(BAND_FIELD, option_of(factory_form, 5));
}

void encode_alarm(uint16_t mask) {
  const std::string_view channel = text_of(alarm_form, 0);
  if (is_empty(channel))
    image()[ALARM_CHANNEL_ADDRESS] = mask == IMAGE_MASK_6 ? NO_ALARM_CHANNEL_MASK_6 : NO_ALARM_CHANNEL_MASK_4;
  else
    image()[ALARM_CHANNEL_ADDRESS] = low_byte(parse_channel_number(channel));
  image()[EMERGENCY_COUNT_ADDRESS] = low_byte(number_of(alarm_form, 1));
  put(ALARM_DISPLAY_FIELD, option_of(alarm_form, 3));
  encode_toggles(ToggleGroup::ALARM, mask);
}

// The first receiving channel from the chosen one on. The search keeps to
// the configuration's channels: a channel outside them is not in the radio.
void encode_power_on_channel(uint16_t mask) {
  const ChannelRange range = configuration_range(mask);
  const int chosen = std::max(parse_channel_number(text_of(general_channel_form, 0)), 0);
  for (int c = std::max(chosen, range.first); c <= range.last; ++c) {
    if (is_rx_valid_channel(c)) {
      image()[POWER_ON_CHANNEL_ADDRESS] = low_byte(c);
      return;
    }
  }
  uint8_t fallback = 1;
  if (mask == IMAGE_MASK_6 && (mobile_configuration_word() == CONFIGURATION_9_CHANNEL || french_options_on()))
    fallback = 0;
  image()[POWER_ON_CHANNEL_ADDRESS] = fallback;
}

void encode_general_channel(uint16_t mask) {
  const int status = number_of(general_channel_form, 1);
  image()[POWER_ON_STATUS_ADDRESS] = low_byte(status / 10 * 16 + status % 10);
  encode_toggles(ToggleGroup::CHANNEL_OPTIONS, mask);
}

void encode_decode_identities() {
  const uint8_t tone_period = static_cast<uint8_t>(option_of(decode_form, 3));
  for (size_t i = 0; i < DECODE_IDENTITY_COUNT; ++i)
    write_decode_identity(image(), decode_identity_address(static_cast<int>(i)),
                          make_decode_identity(text_of(decode_form, static_cast<int>(i)), tone_period));
}

void encode_decode_options(uint16_t mask) {
  put(DECODE_TONE_SET_FIELD, option_of(decode_form, 4));
  encode_toggles(ToggleGroup::DECODE_RESPONSES, mask);
}

void encode_encode_identities() {
  for (size_t i = 0; i < ENCODE_IDENTITY_COUNT; ++i) {
    const int text_field = 3 * static_cast<int>(i) + 1;
    write_encode_identity(image(), encode_identity_address(static_cast<int>(i)),
                          make_encode_identity(text_of(encode_form, text_field),
                                               static_cast<uint8_t>(option_of(encode_form, text_field + 1))));
  }
}

void encode_tone_set_and_queueing(uint16_t mask) {
  put(ENCODE_TONE_SET_FIELD, option_of(encode_form, 23));
  encode_toggles(ToggleGroup::QUEUEING, mask);
  put(ANY_QUEUEING_BIT, (image()[QUEUEING_ADDRESS] & 0xFE) != 0 ? 1 : 0);
}

// Count x step, the step at most 255: v rounds down to a multiple of the
// count. Only a negative value is brought up to 0 (so the count is never
// 0); anything the decoder gives (up to 32767, a radio's 41 x 250 or FF FF)
// is split as it stands, so an unchanged personality writes its bytes back.
// The field's own range bounds what a technician types.
void encode_lead_in_delay() {
  const int v = std::clamp(number_of(encode_form, 24), 0,
                           static_cast<int>(std::numeric_limits<int16_t>::max()));
  const int count = v / 256 + 1;
  image()[LEAD_IN_COUNT_ADDRESS] = low_byte(count);
  image()[LEAD_IN_STEP_ADDRESS] = low_byte(v / count);
}

void encode_tones(uint16_t mask) {
  encode_toggles(ToggleGroup::ENCODE_OPTIONS, mask);
  put_hex_digit(LEAD_IN_TONE_FIELD, character_of(encode_form, 26));
  image()[LEAD_OUT_DELAY_ADDRESS] = low_byte(number_of(encode_form, 27));
  put_hex_digit(REPEAT_TONE_FIELD, character_of(encode_form, 29));
  put_hex_digit(GROUP_TONE_FIELD, character_of(encode_form, 30));
  put_hex_digit(RESET_TONE_FIELD, character_of(encode_form, 31));
}

void encode_french(uint16_t mask) {
  encode_toggles(ToggleGroup::FRENCH, mask);
  if (mask != IMAGE_MASK_6) {
    put(FRENCH_POWER_ON_REPEATER_2_BIT, 0);
    image()[FRENCH_IGNORE_TIMER_ADDRESS] = 0;
    put(CHANNEL_ZERO_BIT, 0);
    put(FRENCH_ALWAYS_CLEAR_BIT, 0);
    return;
  }
  put(FRENCH_POWER_ON_REPEATER_2_BIT, number_of(french_form, 3) == FRENCH_POWER_ON_REPEATER_2 ? 1 : 0);
  // Without the French options these bytes hold channels 61..64.
  if (french_options_on()) {
    write_encode_identity(image(), FRENCH_REPEATER_1_ADDRESS,
                          make_encode_identity(text_of(french_form, 5), static_cast<uint8_t>(option_of(french_form, 6))));
    write_encode_identity(image(), FRENCH_REPEATER_2_ADDRESS,
                          make_encode_identity(text_of(french_form, 7), static_cast<uint8_t>(option_of(french_form, 8))));
  }
  image()[FRENCH_IGNORE_TIMER_ADDRESS] = low_byte(TIMER_TENTHS * number_of(french_form, 10));
  put(CHANNEL_ZERO_BIT, mobile_configuration_word() == CONFIGURATION_9_CHANNEL || french_options_on() ? 1 : 0);
  put(FRENCH_ALWAYS_CLEAR_BIT, 0);
}

// The version number stands in for the serial number, on purpose: the
// programmer marks every radio it writes with its own version.
void encode_version_number() {
  const uint32_t version = read_version_number();
  write_serial_number(image(), version);
  if (FieldRecord* f = field_of(factory_form, 0))
    if (int32_t* v = f->LongValue()) *v = static_cast<int32_t>(version);
}

void encode_factory() {
  put(PLANT_FIELD, option_of(factory_form, 1));
  write_big_endian(image(), HARDWARE_CODE_ADDRESS, low_16_bits(number_of(factory_form, 2)));
  write_big_endian(image(), APPLICATION_CODE_ADDRESS, low_16_bits(number_of(factory_form, 3)));
}

// Without selcall hardware the mode bits keep what the radio had.
void encode_selcall_mode() {
  if (!is_on(hardware_form, 1)) return;
  const bool encode_only = option_of(factory_form, 6) == SELCALL_MODE_ENCODE;
  put(SELCALL_MODE_ENCODE_BIT, encode_only ? 1 : 0);
  put(SELCALL_MODE_ENC_DEC_BIT, encode_only ? 0 : 1);
}

// The crystal code (bits 0-2) is not the field's to write.
void encode_hardware(uint16_t mask) {
  encode_toggles(ToggleGroup::HARDWARE, mask);
  const bool rtb = is_on(hardware_form, 3);
  put(RTB_BIT, rtb ? 1 : 0);
  put(RTB_HARDWARE_BIT, rtb && is_on(hardware_form, 4) ? 1 : 0);
}

void encode_key_functions(uint16_t mask) {
  encode_toggles(ToggleGroup::KEY_FUNCTIONS, mask);
  put(KEY_1_FIELD, option_of(key_function_form, 1));
  put(KEY_2_FIELD, option_of(key_function_form, 2));
  put(KEY_3_FIELD, option_of(key_function_form, 3));
  put(KEY_4_FIELD, option_of(key_function_form, 4));
}

// Mask 6 keeps either the Tx limit pair or the conversation pair; both
// empty counts as the Tx limit kind.
void encode_timers(uint16_t mask) {
  const int tx_limit = number_of(microphone_form, 1), re_ptt = number_of(microphone_form, 2);
  const int conversation = number_of(microphone_form, 4), re_conversation = number_of(microphone_form, 5);
  int first = tx_limit, second = re_ptt;
  unsigned tx_limit_kind = mask == IMAGE_MASK_6 ? 1 : 0;
  if (mask == IMAGE_MASK_6 && tx_limit == 0 && re_ptt == 0 && (conversation != 0 || re_conversation != 0)) {
    first = conversation;
    second = re_conversation;
    tx_limit_kind = 0;
  }
  image()[TIMER_1_ADDRESS] = low_byte(first);
  image()[TIMER_2_ADDRESS] = low_byte(second);
  put(TX_LIMIT_TIMERS_BIT, tx_limit_kind);
}

void encode_microphone(uint16_t mask) {
  encode_toggles(ToggleGroup::MICROPHONE, mask);
  image()[TIMED_ANI_ADDRESS] = low_byte(number_of(microphone_form, 3));
  // Individual encode 1 or 2, stored less 1.
  put(REMOVE_CRADLE_ENCODE_2_BIT, static_cast<unsigned>(number_of(microphone_form, 8) - 1) & 1u);
  put(REMOVE_CRADLE_ANI_FIELD, option_of(microphone_form, 7));
  put(REPLACE_CRADLE_ENCODE_2_BIT, static_cast<unsigned>(number_of(microphone_form, 14) - 1) & 1u);
  const uint16_t ptt_on = option_of(microphone_form, 21);
  put(PTT_ON_ANI_FIELD, ptt_on);
  put(PTT_ON_ANI_ACTIVE_BIT, ptt_on == ANI_DISABLED_OPTION ? 0 : 1);
  const uint16_t ptt_off = option_of(microphone_form, 22);
  put(PTT_OFF_ANI_FIELD, ptt_off);
  put(PTT_OFF_ANI_ACTIVE_BIT, ptt_off == ANI_DISABLED_OPTION ? 0 : 1);
}

void encode_send_key_identity(const SendKeyBits& key, int identity) {
  const bool third = identity == SEND_KEY_IDENTITY_3;
  put(key.identity_3, third ? 1 : 0);
  put(key.identity_1, third ? 0 : 1);
}

void encode_selcall(uint16_t mask) {
  put(DECODE_GROUP_TYPE_FIELD, option_of(selcall_form, 2));
  encode_send_key_identity(SEND_1_KEY_BITS, number_of(selcall_form, 10));
  encode_send_key_identity(SEND_2_KEY_BITS, number_of(selcall_form, 17));
  encode_toggles(ToggleGroup::SELCALL, mask);
}

// Kept scan channels are packed from the first slot; a field whose
// channel does not exist (outside 0..64) or does not receive is dropped.
void encode_scan_group(uint16_t mask) {
  encode_toggles(ToggleGroup::SCAN_GROUP, mask);
  const uint8_t offset = scan_channel_offset(mask);
  const std::string_view priority = text_of(scan_group_form, 1);
  image()[PRIORITY_CHANNEL_ADDRESS] = is_empty(priority) ? 0 : low_byte(parse_channel_number(priority) + offset);
  size_t slot = 0;
  for (int f = 2; f < 2 + static_cast<int>(SCAN_SLOT_COUNT); ++f) {
    const std::string_view text = text_of(scan_group_form, f);
    if (is_empty(text)) continue;
    const int channel = parse_channel_number(text);
    if (!is_rx_valid_channel(channel)) continue;
    image()[SCAN_SLOTS_ADDRESS + slot++] = low_byte(channel + offset);
  }
  for (; slot < SCAN_SLOT_COUNT; ++slot) image()[SCAN_SLOTS_ADDRESS + slot] = 0;
}

void encode_timed_reset(uint16_t mask) {
  image()[TIMED_RESET_WAIT_ADDRESS] = low_byte(number_of(timed_reset_form, 0));
  encode_toggles(ToggleGroup::TIMED_RESET, mask);
  image()[KILL_TIMER_ADDRESS] = mask == IMAGE_MASK_6 ? low_byte(TIMER_TENTHS * number_of(timed_reset_form, 9)) : 0;
}

void encode_band_constants() {
  const uint8_t band = read_image_band(image());
  if (band >= BAND_COUNT) return;
  std::copy(BAND_TABLE[band].constants.begin(), BAND_TABLE[band].constants.end(),
            image().bytes.begin() + BAND_CONSTANTS_ADDRESS);
}

void encode_v_count() {
  const auto highest = static_cast<uint8_t>(std::min<uint16_t>(find_highest_char_count('V'), 0xFF));
  image()[V_COUNT_ADDRESS] = compute_v_count(highest, read_field(image(), FIVE_PLUS_ONE_BIT) != 0);
}

void encode_fixed_constants() {
  if (read_image_band(image()) >= BAND_COUNT) return;
  std::copy(FIXED_BAND_CONSTANTS.begin(), FIXED_BAND_CONSTANTS.end(), image().bytes.begin() + FIXED_CONSTANTS_ADDRESS);
}

void encode_programmer_serial() {
  write_big_endian(image(), PROGRAMMER_SERIAL_ADDRESS, programmer_interface().programmer_serial_number);
}

ChannelEntry make_channel_entry(const ChannelRow& row) {
  ChannelEntry e;
  const SynthNumber rx = row.rx_valid != 0 ? convert_frequency_to_synth(row.rx_frequency) : SynthNumber{};
  if (rx.number != 0) {
    e.rx_invalid = false;
    e.rx_half = rx.half;
    e.rx_lockout = row.rx_lockout != 0;
    e.rx_number = rx.number;
    e.rx_ctcss = convert_char_to_code(row.rx_ctcss);
  }
  const SynthNumber tx = row.tx_valid != 0 ? convert_frequency_to_synth(row.tx_frequency) : SynthNumber{};
  if (tx.number != 0) {
    e.tx_half = tx.half;
    e.tx_lockout = row.tx_lockout != 0;
    e.tx_number = tx.number;
    e.tx_ctcss = convert_char_to_code(row.tx_ctcss);
  }
  e.valid_scan = row.valid_scan != 0;
  e.community_repeater = row.community_repeater != 0;
  e.selcall = row.selcall != 0;
  e.low_power = row.power == 0;
  // Also for a channel that does not receive, with the whole-step flag.
  e.synth_switch = test_synth_switch(row.rx_frequency, e.rx_invalid ? 0 : e.rx_half) != 0;
  return e;
}

}  // namespace

std::span<const ToggleBit> toggle_bits() { return TOGGLE_BITS; }

uint32_t read_version_number() {
  uint32_t number = 0;
  for (const char* c = forms::GetMessage(MSG_VERSION); c && *c; ++c)
    if (*c >= '0' && *c <= '9') number = number * 10 + static_cast<uint32_t>(*c - '0');
  return number;
}

int parse_channel_number(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int n = 0;
  // Far more digits than a channel field holds only saturate.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = std::min(n * 10 + (text[i] - '0'), 1'000'000);
  return negative ? -n : n;
}

std::string format_channel_number(int number) {
  constexpr int FIELD_LIMIT = 99;  // two characters
  return number >= 0 && number <= FIELD_LIMIT ? std::to_string(number) : std::string();
}

void encode_channels(uint16_t mask) {
  const ChannelRange range = configuration_range(mask);
  for (int c = range.first; c <= range.last; ++c) {
    if (c < 0 || static_cast<size_t>(c) >= CHANNEL_ROW_COUNT) continue;
    write_channel_entry(image(), channel_entry_address(c, range), make_channel_entry(channel_rows[static_cast<size_t>(c)]));
  }
}

void encode_image(uint16_t mask) {
  encode_configuration();
  write_channel_spacing(image());
  encode_alarm(mask);
  encode_power_on_channel(mask);
  encode_general_channel(mask);
  encode_decode_identities();
  encode_decode_options(mask);
  encode_encode_identities();
  encode_tone_set_and_queueing(mask);
  encode_lead_in_delay();
  encode_tones(mask);
  encode_french(mask);
  encode_version_number();
  encode_factory();
  encode_selcall_mode();
  encode_hardware(mask);
  encode_key_functions(mask);
  encode_timers(mask);
  encode_microphone(mask);
  encode_selcall(mask);
  encode_scan_group(mask);
  encode_timed_reset(mask);
  encode_channels(mask);
  encode_band_constants();
  encode_v_count();
  encode_fixed_constants();
  encode_programmer_serial();
  // Leaves the crystal code as read: no band of this system chooses one.
  choose_reference_crystal();
  set_header_checksum(image());
  set_radio_checksum(image());
}

}  // namespace personality
