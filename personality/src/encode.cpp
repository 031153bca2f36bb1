// The image encoder: the personality into eeprom_image, step by step in the
// order the radio's layout was defined in (later steps read the band and
// the configuration that the first one writes, and the checksums come
// last). Every bit the byte map does not name keeps its value.
#include <algorithm>
#include <cstddef>
#include <limits>

#include "catalogue/radioprog.h"
#include "forms/messages.h"
#include "personality/codec.h"
#include "personality/forms.h"
#include "personality/options.h"
#include "personality/programmer_interface.h"

namespace personality {

using namespace radioprog_catalogue;

namespace {

using forms::FieldRecord;
using forms::FormRecord;

// Carries the personality from the forms, channel_rows and the programmer interface into the one
// shared eeprom_image. Fields that are a single bit go through TOGGLE_BITS, where each step writes
// the rows of its own group; wider values are written by the step itself, through put, a helper or
// a direct byte store. encode_image fixes the order, and several steps depend on it: the channel
// range is found from the configuration already in the image, the queueing summary from the bits
// just written, and the V count from a selcall bit. The parsing helpers at the end turn channel
// text into numbers and back.
constexpr ToggleBit toggle(ToggleGroup group, FormRecord* const* form, int field, ImageField bit,
                           bool mask6_only = false) {
  return {group, form, static_cast<uint8_t>(field), bit, mask6_only};
}

using G = ToggleGroup;
// Marks the table rows whose bit carries the form's value only in a mask 6 image; rows without it
// are written alike for every mask.
constexpr bool MASK6 = true;
using A = AlarmField;
using C = GeneralChannelField;
using D = DecodeField;
using E = EncodeField;
using F = FrenchField;
using H = HardwareField;
using M = MicrophoneField;
using S = SelcallField;
using T = TimedResetField;

// The Yes/No fields that are one bit of the image each; the decoder reads
// them back through the same table.
constexpr ToggleBit TOGGLE_BITS[] = {
    toggle(G::ALARM, &alarm_form, A::OPEN_SELCALL, ALARM_OPEN_SELCALL_BIT),
    toggle(G::ALARM, &alarm_form, A::COVERT_MICROPHONE, ALARM_COVERT_MICROPHONE_BIT),
    toggle(G::ALARM, &alarm_form, A::EMERGENCY_REPEAT, ALARM_IDENTITY_REPEAT_BIT),
    toggle(G::ALARM, &alarm_form, A::INITIATED_EXTERNALLY, ALARM_EXTERNAL_BIT),
    toggle(G::ALARM, &alarm_form, A::FRENCH_ENCODING, ALARM_FRENCH_ENCODING_BIT, MASK6),
    toggle(G::ALARM, &alarm_form, A::EXIT_ON_POWER_OFF_ON, ALARM_EXIT_ON_POWER_BIT, MASK6),
    toggle(G::CHANNEL_OPTIONS, &general_channel_form, C::MUTE_SQUELCH_DEFEAT, MUTE_SQUELCH_DEFEAT_BIT),
    toggle(G::CHANNEL_OPTIONS, &general_channel_form, C::MUTE_SELCALL, MUTE_SELCALL_BIT),
    toggle(G::CHANNEL_OPTIONS, &general_channel_form, C::MUTE_CTCSS, MUTE_CTCSS_BIT),
    toggle(G::CHANNEL_OPTIONS, &general_channel_form, C::RESET_CALLED_STATUS, RESET_CALLED_BIT),
    toggle(G::CHANNEL_OPTIONS, &general_channel_form, C::RESET_ON_CALL_STATUS, RESET_ON_CALL_BIT),
    toggle(G::CHANNEL_OPTIONS, &general_channel_form, C::EXECUTE_PENDING_RESET, EXECUTE_PENDING_RESET_BIT),
    toggle(G::CHANNEL_OPTIONS, &general_channel_form, C::REMOVE_QUEUED_ENCODES, REMOVE_QUEUED_ENCODES_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::INDIVIDUAL_CONTINUOUS_ALERT, INDIVIDUAL_CONTINUOUS_ALERT_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::INDIVIDUAL_URGENT_ALERT, INDIVIDUAL_URGENT_ALERT_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::INDIVIDUAL_TIMED_RESET, INDIVIDUAL_TIMED_RESET_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::INDIVIDUAL_ACKNOWLEDGE, INDIVIDUAL_ACKNOWLEDGE_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::INDIVIDUAL_DELAYED_ACK, INDIVIDUAL_DELAYED_ACK_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::INDIVIDUAL_EXT_OUTPUT_ON, INDIVIDUAL_EXT_OUTPUT_ON_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::INDIVIDUAL_EXT_OUTPUT_TIMED, INDIVIDUAL_EXT_OUTPUT_TIMED_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::INDIVIDUAL_CALLED_INDIC_ON, INDIVIDUAL_CALLED_INDIC_ON_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::GROUP_UNMUTE_SELCALL, GROUP_UNMUTE_SELCALL_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::GROUP_NORMAL_ALERT, GROUP_NORMAL_ALERT_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::GROUP_GROUP_ALERT, GROUP_GROUP_ALERT_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::GROUP_CALLED_INDIC_ON, GROUP_CALLED_INDIC_ON_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::GROUP_TIMED_RESET, GROUP_TIMED_RESET_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::GROUP_INHIBIT_PTT, GROUP_INHIBIT_PTT_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::GROUP_ACKNOWLEDGE, GROUP_ACKNOWLEDGE_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::RESET_URGENT_DECODE_1, RESET_URGENT_DECODE_1_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::RESET_MUTE_SELCALL, RESET_DECODE_MUTE_SELCALL_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::RESET_STOP_ALERTS, RESET_DECODE_STOP_ALERTS_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::RESET_CALLED_INDIC_OFF, RESET_DECODE_CALLED_INDIC_OFF_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::RESET_ACKNOWLEDGE, RESET_DECODE_ACKNOWLEDGE_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::RESET_NORMAL_ALERT, RESET_DECODE_NORMAL_ALERT_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::RESET_EXT_OUTPUT_OFF, RESET_DECODE_EXT_OUTPUT_OFF_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::REMOTE_RESET_MUTE_SELCALL, REMOTE_RESET_MUTE_SELCALL_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::REMOTE_RESET_CANCEL_ALERTS, REMOTE_RESET_CANCEL_ALERTS_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::REMOTE_RESET_CALLED_INDIC_OFF, REMOTE_RESET_CALLED_INDIC_OFF_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::REMOTE_RESET_EXT_OUTPUT_OFF, REMOTE_RESET_EXT_OUTPUT_OFF_BIT),
    toggle(G::DECODE_RESPONSES, &decode_form, D::INDIVIDUAL_EXT_OUTPUT_URGENT, EXT_OUTPUT_URGENT_BIT, MASK6),
    toggle(G::ENCODE_OPTIONS, &encode_form, E::LEAD_IN_TONE_REQUIRED, LEAD_IN_TONE_REQUIRED_BIT),
    toggle(G::ENCODE_OPTIONS, &encode_form, E::SPECIAL_NO_TONE, SPECIAL_NO_TONE_BIT),
    toggle(G::QUEUEING, &encode_form, encode_queueing_field(0), queueing_bit(0)),
    toggle(G::QUEUEING, &encode_form, encode_queueing_field(1), queueing_bit(1)),
    toggle(G::QUEUEING, &encode_form, encode_queueing_field(2), queueing_bit(2)),
    toggle(G::QUEUEING, &encode_form, encode_queueing_field(3), queueing_bit(3)),
    toggle(G::QUEUEING, &encode_form, encode_queueing_field(4), queueing_bit(4)),
    toggle(G::QUEUEING, &encode_form, encode_queueing_field(5), queueing_bit(5)),
    toggle(G::QUEUEING, &encode_form, encode_queueing_field(6), queueing_bit(6)),
    toggle(G::FRENCH, &french_form, F::FRENCH_DECODING, FRENCH_DECODING_BIT, MASK6),
    toggle(G::FRENCH, &french_form, F::CALLER_IDENTITY_FIRST, FRENCH_CALLER_FIRST_BIT, MASK6),
    toggle(G::FRENCH, &french_form, F::ENCODE_REPEATER_IDENTITY, FRENCH_REPEATER_IDENTITY_BIT, MASK6),
    toggle(G::FRENCH, &french_form, F::CALLED_PARTY_ONLY, FRENCH_CALLED_ONLY_BIT, MASK6),
    // RTB and RTB hardware have a rule of their own.
    toggle(G::HARDWARE, &hardware_form, H::SELCALL_FITTED, SELCALL_HARDWARE_BIT),
    toggle(G::HARDWARE, &hardware_form, H::CTCSS_FITTED, CTCSS_HARDWARE_BIT),
    toggle(G::HARDWARE, &hardware_form, H::CORRELATOR_FITTED, CORRELATOR_BIT),
    toggle(G::KEY_FUNCTIONS, &key_function_form, KeyFunctionField::KEY_BEEPS, KEY_BEEPS_BIT),
    toggle(G::MICROPHONE, &microphone_form, M::TX_INHIBIT, TX_INHIBIT_BIT),
    toggle(G::MICROPHONE, &microphone_form, M::REMOVE_CRADLE_SET_ON_CALL, REMOVE_CRADLE_SET_ON_CALL_BIT),
    toggle(G::MICROPHONE, &microphone_form, M::REMOVE_CRADLE_DISABLE_TIMED_RESET, REMOVE_CRADLE_DISABLE_RESET_BIT),
    toggle(G::MICROPHONE, &microphone_form, M::REMOVE_CRADLE_UNMUTE_SELCALL, REMOVE_CRADLE_UNMUTE_SELCALL_BIT),
    toggle(G::MICROPHONE, &microphone_form, M::REMOVE_CRADLE_UNMUTE_CTCSS, REMOVE_CRADLE_UNMUTE_CTCSS_BIT),
    toggle(G::MICROPHONE, &microphone_form, M::REPLACE_CRADLE_CLEAR_ON_CALL, REPLACE_CRADLE_CLEAR_ON_CALL_BIT),
    toggle(G::MICROPHONE, &microphone_form, M::REPLACE_CRADLE_ENABLE_TIMED_RESET, REPLACE_CRADLE_ENABLE_RESET_BIT),
    toggle(G::MICROPHONE, &microphone_form, M::REPLACE_CRADLE_MUTE_SELCALL, REPLACE_CRADLE_MUTE_SELCALL_BIT),
    toggle(G::MICROPHONE, &microphone_form, M::REPLACE_CRADLE_MUTE_CTCSS, REPLACE_CRADLE_MUTE_CTCSS_BIT),
    toggle(G::MICROPHONE, &microphone_form, M::REPLACE_CRADLE_SEND_ANI, REPLACE_CRADLE_ANI_BIT),
    toggle(G::MICROPHONE, &microphone_form, M::PTT_ON_UNMUTE_SELCALL, PTT_ON_UNMUTE_SELCALL_BIT),
    toggle(G::SELCALL, &selcall_form, S::FIVE_PLUS_ONE, FIVE_PLUS_ONE_BIT),
    toggle(G::SELCALL, &selcall_form, S::THIRD_TONE_RESET, THIRD_TONE_RESET_BIT),
    toggle(G::SELCALL, &selcall_form, S::OPEN_SELCALL, OPEN_SELCALL_BIT),
    toggle(G::SELCALL, &selcall_form, S::SEND_1_DEQUEUE_ON_REPRESS, SEND_1_KEY_BITS.dequeue_on_repress),
    toggle(G::SELCALL, &selcall_form, S::SEND_1_INHIBITED_ON_PTT, SEND_1_KEY_BITS.inhibited_on_ptt),
    toggle(G::SELCALL, &selcall_form, S::SEND_1_INHIBITED_ON_CARRIER, SEND_1_KEY_BITS.inhibited_on_carrier),
    toggle(G::SELCALL, &selcall_form, S::SEND_1_UNMUTE_SELCALL, SEND_1_KEY_BITS.unmute_selcall),
    toggle(G::SELCALL, &selcall_form, S::SEND_2_DEQUEUE_ON_REPRESS, SEND_2_KEY_BITS.dequeue_on_repress),
    toggle(G::SELCALL, &selcall_form, S::SEND_2_INHIBITED_ON_PTT, SEND_2_KEY_BITS.inhibited_on_ptt),
    toggle(G::SELCALL, &selcall_form, S::SEND_2_INHIBITED_ON_CARRIER, SEND_2_KEY_BITS.inhibited_on_carrier),
    toggle(G::SELCALL, &selcall_form, S::SEND_2_UNMUTE_SELCALL, SEND_2_KEY_BITS.unmute_selcall),
    toggle(G::SELCALL, &selcall_form, S::EXTENDED_FIRST_TONE, EXTENDED_FIRST_TONE_BIT, MASK6),
    toggle(G::SELCALL, &selcall_form, S::SEND_1_FRENCH_ENCODING, SEND_1_KEY_BITS.french_encoding, MASK6),
    toggle(G::SELCALL, &selcall_form, S::SEND_1_START_TIMED_RESET, SEND_1_KEY_BITS.start_timed_reset, MASK6),
    toggle(G::SELCALL, &selcall_form, S::SEND_2_FRENCH_ENCODING, SEND_2_KEY_BITS.french_encoding, MASK6),
    toggle(G::SELCALL, &selcall_form, S::SEND_2_START_TIMED_RESET, SEND_2_KEY_BITS.start_timed_reset, MASK6),
    toggle(G::SCAN_GROUP, &scan_group_form, ScanGroupField::SCAN_CHANGES_PRIORITY, SCAN_CHANGES_PRIORITY_BIT),
    toggle(G::TIMED_RESET, &timed_reset_form, T::REENABLE_PTT, RESET_REENABLE_PTT_BIT),
    toggle(G::TIMED_RESET, &timed_reset_form, T::STOP_ALERTS, RESET_STOP_ALERTS_BIT),
    toggle(G::TIMED_RESET, &timed_reset_form, T::CLEAR_CALLED_INDIC, RESET_CLEAR_CALLED_BIT),
    toggle(G::TIMED_RESET, &timed_reset_form, T::MUTE_SELCALL, RESET_MUTE_SELCALL_BIT),
    toggle(G::TIMED_RESET, &timed_reset_form, T::MUTE_CTCSS, RESET_MUTE_CTCSS_BIT),
    toggle(G::TIMED_RESET, &timed_reset_form, T::EXT_OUTPUT_OFF, RESET_EXT_OUTPUT_OFF_BIT, MASK6),
    toggle(G::TIMED_RESET, &timed_reset_form, T::KILL_FEATURE, KILL_FEATURE_BIT, MASK6),
};

constexpr int TIMER_TENTHS = 10;           // kill and ignore timers are kept in 0.1 s
// This and the next constant are compared with the number a field shows, read by number_of, and
// not with an option index.
constexpr int16_t SEND_KEY_IDENTITY_3 = 3;
constexpr int16_t FRENCH_POWER_ON_REPEATER_2 = 2;
constexpr uint16_t SELCALL_MODE_ENCODE = 0;

// Keeps the low eight bits and reports nothing: 300 becomes 44 and -1 becomes 255. Going through
// unsigned makes the result for negative values well defined. Callers that need a limit must apply
// it first, as encode_v_count does.
uint8_t low_byte(int value) { return static_cast<uint8_t>(static_cast<unsigned>(value) & 0xFFu); }
uint16_t low_16_bits(int value) { return static_cast<uint16_t>(static_cast<unsigned>(value) & 0xFFFFu); }

// The callback may be unset, and that counts as the options being off. The channel range, the
// power-on fallback, the repeater identities and the channel zero bit all ask here, so they agree
// as long as the answer stays the same during one encoding.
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

// Goes through the whole table and writes every bit of the chosen group, whether the answer is yes
// or no, so nothing from the earlier image survives in those bits. The table holds the address of
// each form pointer, so the form is looked up at the time of the call.
void encode_toggles(ToggleGroup group, uint16_t mask) {
  for (const ToggleBit& t : TOGGLE_BITS) {
    if (t.group != group) continue;
    // Under any other mask a mask 6 bit is written as 0 whatever the form says; it is not left as
    // it was.
    const bool written = !t.mask6_only || mask == IMAGE_MASK_6;
    put(t.bit, written && is_on(*t.form, t.field) ? 1 : 0);
  }
}

// A hexadecimal digit into a nibble; any other character leaves it.
void put_hex_digit(ImageField nibble, uint8_t c) {
  // Upper and lower case give the same value: both C and c store 12. A blank field matches none of
  // the three ranges, so the nibble stays as the image had it.
  if (c >= '0' && c <= '9') put(nibble, static_cast<unsigned>(c - '0'));
  else if (c >= 'A' && c <= 'F') put(nibble, static_cast<unsigned>(c - 'A' + 10));
  else if (c >= 'a' && c <= 'f') put(nibble, static_cast<unsigned>(c - 'a' + 10));
}

bool is_empty(std::string_view text) { return text.empty(); }

bool is_rx_valid_channel(int channel) {
  // The bounds are tested before the row is indexed, so parsed text can be passed in unchecked: -1
  // and 65 both give false.
  return channel >= 0 && static_cast<size_t>(channel) < CHANNEL_ROW_COUNT &&
         channel_rows[static_cast<size_t>(channel)].rx_valid != 0;
}

// Takes the configuration from the image and not from the factory form. encode_configuration
// therefore has to run first, or the range would be that of the configuration the image held
// before.
ChannelRange configuration_range(uint16_t mask) {
  return find_channel_range(mask, read_image_configuration(image()), french_options_on());
}

// --- The steps ------------------------------------------------------------------------

void encode_configuration() {
  put(CHANNEL_CONFIGURATION_FIELD, option_of(factory_form, FactoryField::CONFIGURATION));
  put(BAND_FIELD, option_of(factory_form, FactoryField::BAND));
}

void encode_alarm(uint16_t mask) {
  const std::string_view channel = text_of(alarm_form, AlarmField::ALARM_CHANNEL);
  // The empty case is tested before parsing because parse_channel_number gives 0 for empty text,
  // and 0 is a real channel. The value that stands for no channel differs between the masks.
  if (is_empty(channel))
    image()[ALARM_CHANNEL_ADDRESS] = mask == IMAGE_MASK_6 ? NO_ALARM_CHANNEL_MASK_6 : NO_ALARM_CHANNEL_MASK_4;
  else
    image()[ALARM_CHANNEL_ADDRESS] = low_byte(parse_channel_number(channel));
  image()[EMERGENCY_COUNT_ADDRESS] = low_byte(number_of(alarm_form, AlarmField::EMERGENCY_COUNT));
  put(ALARM_DISPLAY_FIELD, option_of(alarm_form, AlarmField::DISPLAY_MODE));
  encode_toggles(ToggleGroup::ALARM, mask);
}

// The first receiving channel from the chosen one on. The search keeps to
// the configuration's channels: a channel outside them is not in the radio.
void encode_power_on_channel(uint16_t mask) {
  const ChannelRange range = configuration_range(mask);
  // Empty text parses as 0 and a negative number is raised to 0, so in both cases the search
  // begins at the first channel of the range.
  const int chosen = std::max(parse_channel_number(text_of(general_channel_form, GeneralChannelField::POWER_ON_CHANNEL)), 0);
  // The search only goes upwards and does not wrap. With 5 chosen, 5 and 6 not receiving and 7
  // receiving, 7 is stored; receiving channels below 5 are not considered.
  for (int c = std::max(chosen, range.first); c <= range.last; ++c) {
    if (is_rx_valid_channel(c)) {
      image()[POWER_ON_CHANNEL_ADDRESS] = low_byte(c);
      return;
    }
  }
  // Reached when no channel from the chosen one to the end of the range receives, or when the
  // chosen one lies beyond the range. The value is then 1, or 0 under the same conditions that
  // make encode_french set the channel zero bit.
  uint8_t fallback = 1;
  if (mask == IMAGE_MASK_6 && (mobile_configuration_word() == CONFIGURATION_9_CHANNEL || french_options_on()))
    fallback = 0;
  image()[POWER_ON_CHANNEL_ADDRESS] = fallback;
}

void encode_general_channel(uint16_t mask) {
  const int status = number_of(general_channel_form, GeneralChannelField::POWER_ON_STATUS);
  // Stores the status as two decimal digits, one in each nibble: 47 becomes 4 * 16 + 7 = 71, which
  // is hexadecimal 47.
  image()[POWER_ON_STATUS_ADDRESS] = low_byte(status / 10 * 16 + status % 10);
  encode_toggles(ToggleGroup::CHANNEL_OPTIONS, mask);
}

void encode_decode_identities() {
  // One tone period from the form applies to all the decode identities, unlike the encode
  // identities, which have one each.
  const uint8_t tone_period = static_cast<uint8_t>(option_of(decode_form, DecodeField::TONE_PERIOD));
  for (size_t i = 0; i < DECODE_IDENTITY_COUNT; ++i)
    write_decode_identity(image(), decode_identity_address(static_cast<int>(i)),
                          make_decode_identity(text_of(decode_form, DecodeField::INDIVIDUAL_IDENTITY + static_cast<int>(i)), tone_period));
}

void encode_decode_options(uint16_t mask) {
  put(DECODE_TONE_SET_FIELD, option_of(decode_form, DecodeField::TONE_SET));
  encode_toggles(ToggleGroup::DECODE_RESPONSES, mask);
}

void encode_encode_identities() {
  for (size_t i = 0; i < ENCODE_IDENTITY_COUNT; ++i) {
    const int k = static_cast<int>(i);
    // Identity k takes its text and its tone period from two fields with the same index, so the
    // two lookups must stay in step.
    write_encode_identity(image(), encode_identity_address(k),
                          make_encode_identity(text_of(encode_form, encode_identity_field(k)),
                                               static_cast<uint8_t>(option_of(encode_form, encode_tone_period_field(k)))));
  }
}

void encode_tone_set_and_queueing(uint16_t mask) {
  put(ENCODE_TONE_SET_FIELD, option_of(encode_form, EncodeField::TONE_SET));
  encode_toggles(ToggleGroup::QUEUEING, mask);
  // A summary bit, so it has to follow the toggles that write the queueing bits. The mask 0xFE
  // leaves bit 0 of the byte out of the test; any of bits 1 to 7 being set gives 1.
  put(ANY_QUEUEING_BIT, (image()[QUEUEING_ADDRESS] & 0xFE) != 0 ? 1 : 0);
}

// Count x step, the step at most 255: v rounds down to a multiple of the
// count. Only a negative value is brought up to 0 (so the count is never
// 0); anything the decoder gives (up to 32767, a radio's 41 x 250 or FF FF)
// is split as it stands, so an unchanged personality writes its bytes back.
// The field's own range bounds what a technician types.
void encode_lead_in_delay() {
  const int v = std::clamp(number_of(encode_form, EncodeField::LEAD_IN_DELAY), 0,
                           static_cast<int>(std::numeric_limits<int16_t>::max()));
  // This count is the smallest that keeps the step within a byte. For 600 it is 2 + 1 = 3 with a
  // step of 200, which gives 600 again; for 700 it is 3 with a step of 233, which gives 699. At
  // the upper limit of 32767 the count is 128 and the step 255, so both still fit.
  const int count = v / 256 + 1;
  image()[LEAD_IN_COUNT_ADDRESS] = low_byte(count);
  image()[LEAD_IN_STEP_ADDRESS] = low_byte(v / count);
}

void encode_tones(uint16_t mask) {
  encode_toggles(ToggleGroup::ENCODE_OPTIONS, mask);
  // A character that is no hexadecimal digit leaves the nibble alone, so clearing this field or
  // one of the three tone fields below does not clear the tone in the image.
  put_hex_digit(LEAD_IN_TONE_FIELD, character_of(encode_form, EncodeField::LEAD_IN_TONE));
  image()[LEAD_OUT_DELAY_ADDRESS] = low_byte(number_of(encode_form, EncodeField::LEAD_OUT_DELAY));
  put_hex_digit(REPEAT_TONE_FIELD, character_of(encode_form, EncodeField::REPEAT_TONE));
  put_hex_digit(GROUP_TONE_FIELD, character_of(encode_form, EncodeField::GROUP_TONE));
  put_hex_digit(RESET_TONE_FIELD, character_of(encode_form, EncodeField::RESET_TONE));
}

void encode_french(uint16_t mask) {
  encode_toggles(ToggleGroup::FRENCH, mask);
  // For other masks the toggles above have already written 0, since every French row is a mask 6
  // one. What has no table row is cleared here, and the two repeater identities are not written at
  // all.
  if (mask != IMAGE_MASK_6) {
    put(FRENCH_POWER_ON_REPEATER_2_BIT, 0);
    image()[FRENCH_IGNORE_TIMER_ADDRESS] = 0;
    put(CHANNEL_ZERO_BIT, 0);
    put(FRENCH_ALWAYS_CLEAR_BIT, 0);
    return;
  }
  put(FRENCH_POWER_ON_REPEATER_2_BIT, number_of(french_form, FrenchField::POWER_ON_REPEATER) == FRENCH_POWER_ON_REPEATER_2 ? 1 : 0);
  // Without the French options these bytes hold channels 61..64.
  if (french_options_on()) {
    write_encode_identity(image(), FRENCH_REPEATER_1_ADDRESS,
                          make_encode_identity(text_of(french_form, FrenchField::REPEATER_IDENTITY_1),
                                               static_cast<uint8_t>(option_of(french_form, FrenchField::REPEATER_1_TONE_PERIOD))));
    write_encode_identity(image(), FRENCH_REPEATER_2_ADDRESS,
                          make_encode_identity(text_of(french_form, FrenchField::REPEATER_IDENTITY_2),
                                               static_cast<uint8_t>(option_of(french_form, FrenchField::REPEATER_2_TONE_PERIOD))));
  }
  // The form's whole number is multiplied by ten before it is cut to a byte: 25 is stored as 250,
  // the largest multiple of ten that fits.
  image()[FRENCH_IGNORE_TIMER_ADDRESS] = low_byte(TIMER_TENTHS * number_of(french_form, FrenchField::IGNORE_TIMER));
  // Uses the same test as the fallback in encode_power_on_channel; change the two together, or the
  // fallback channel and this bit will disagree.
  put(CHANNEL_ZERO_BIT, mobile_configuration_word() == CONFIGURATION_9_CHANNEL || french_options_on() ? 1 : 0);
  put(FRENCH_ALWAYS_CLEAR_BIT, 0);
}

// The version number stands in for the serial number, on purpose: the
// programmer marks every radio it writes with its own version.
void encode_version_number() {
  const uint32_t version = read_version_number();
  write_serial_number(image(), version);
  // The form gets the same number as the image, so the serial number on screen matches what was
  // just encoded.
  set_number(factory_form, FactoryField::SERIAL_NUMBER, static_cast<int32_t>(version));
}

void encode_factory() {
  put(PLANT_FIELD, option_of(factory_form, FactoryField::PLANT));
  // Cut to 16 bits and written high byte first: 4660, hexadecimal 1234, is stored as 12 and then
  // 34.
  write_big_endian(image(), HARDWARE_CODE_ADDRESS, low_16_bits(number_of(factory_form, FactoryField::HARDWARE_CODE)));
  write_big_endian(image(), APPLICATION_CODE_ADDRESS, low_16_bits(number_of(factory_form, FactoryField::APPLICATION_CODE)));
}

// Without selcall hardware the mode bits keep what the radio had.
void encode_selcall_mode() {
  // Asks the form and not the image, because encode_hardware writes the fitted bit only after this
  // step.
  if (!is_on(hardware_form, HardwareField::SELCALL_FITTED)) return;
  const bool encode_only = option_of(factory_form, FactoryField::SELCALL_MODE) == SELCALL_MODE_ENCODE;
  // The two mode bits are written as opposites, so exactly one is set. Only option 0 means encode
  // only; any other option selects encode and decode.
  put(SELCALL_MODE_ENCODE_BIT, encode_only ? 1 : 0);
  put(SELCALL_MODE_ENC_DEC_BIT, encode_only ? 0 : 1);
}

// The crystal code (bits 0-2) is not the field's to write.
void encode_hardware(uint16_t mask) {
  encode_toggles(ToggleGroup::HARDWARE, mask);
  const bool rtb = is_on(hardware_form, HardwareField::RTB);
  put(RTB_BIT, rtb ? 1 : 0);
  // The fitted answer counts only while RTB itself is on. This dependence is why neither bit can
  // be a plain row of the toggle table.
  put(RTB_HARDWARE_BIT, rtb && is_on(hardware_form, HardwareField::RTB_FITTED) ? 1 : 0);
}

void encode_key_functions(uint16_t mask) {
  encode_toggles(ToggleGroup::KEY_FUNCTIONS, mask);
  put(KEY_1_FIELD, option_of(key_function_form, KeyFunctionField::KEY_1));
  put(KEY_2_FIELD, option_of(key_function_form, KeyFunctionField::KEY_2));
  put(KEY_3_FIELD, option_of(key_function_form, KeyFunctionField::KEY_3));
  put(KEY_4_FIELD, option_of(key_function_form, KeyFunctionField::KEY_4));
}

// Mask 6 keeps either the Tx limit pair or the conversation pair; both
// empty counts as the Tx limit kind.
void encode_timers(uint16_t mask) {
  const int tx_limit = number_of(microphone_form, MicrophoneField::TX_LIMIT_TIMER);
  const int re_ptt = number_of(microphone_form, MicrophoneField::RE_PTT_LIMIT_TIMER);
  const int conversation = number_of(microphone_form, MicrophoneField::CONVERSATION_TIMER);
  const int re_conversation = number_of(microphone_form, MicrophoneField::RE_CONVERSATION_TIMER);
  // The Tx limit pair is the default and takes precedence: if either of its values is not 0, the
  // conversation values are not stored.
  int first = tx_limit, second = re_ptt;
  unsigned tx_limit_kind = mask == IMAGE_MASK_6 ? 1 : 0;
  // With both Tx limit values at 0, a conversation timer of 60 and a re-conversation timer of 10,
  // the two bytes become 60 and 10 and the kind bit 0. Other masks also store 0 in that bit, but
  // with the Tx limit pair in the bytes.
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
  image()[TIMED_ANI_ADDRESS] = low_byte(number_of(microphone_form, MicrophoneField::TIMED_ANI_TIMER));
  // Individual encode 1 or 2, stored less 1.
  put(REMOVE_CRADLE_ENCODE_2_BIT, static_cast<unsigned>(number_of(microphone_form, MicrophoneField::REMOVE_CRADLE_INDIVIDUAL_ENCODE) - 1) & 1u);
  put(REMOVE_CRADLE_ANI_FIELD, option_of(microphone_form, MicrophoneField::REMOVE_CRADLE_SEND_ANI));
  // Encode 1 stores 0 and encode 2 stores 1; only the lowest bit of the difference is kept.
  put(REPLACE_CRADLE_ENCODE_2_BIT, static_cast<unsigned>(number_of(microphone_form, MicrophoneField::REPLACE_CRADLE_INDIVIDUAL_ENCODE) - 1) & 1u);
  const uint16_t ptt_on = option_of(microphone_form, MicrophoneField::PTT_ON_SEND_ANI);
  put(PTT_ON_ANI_FIELD, ptt_on);
  // The active bit is derived from the option and has no field of its own. The option is written
  // even when it is the disabled one, so the field and the bit always come from the same choice;
  // the PTT off pair below works alike.
  put(PTT_ON_ANI_ACTIVE_BIT, ptt_on == ANI_DISABLED_OPTION ? 0 : 1);
  const uint16_t ptt_off = option_of(microphone_form, MicrophoneField::PTT_OFF_SEND_ANI);
  put(PTT_OFF_ANI_FIELD, ptt_off);
  put(PTT_OFF_ANI_ACTIVE_BIT, ptt_off == ANI_DISABLED_OPTION ? 0 : 1);
}

// Any identity other than 3 is encoded as identity 1. Both bits are written each time, so
// switching from one identity to the other clears the old bit.
void encode_send_key_identity(const SendKeyBits& key, int identity) {
  const bool third = identity == SEND_KEY_IDENTITY_3;
  put(key.identity_3, third ? 1 : 0);
  put(key.identity_1, third ? 0 : 1);
}

void encode_selcall(uint16_t mask) {
  put(DECODE_GROUP_TYPE_FIELD, option_of(selcall_form, SelcallField::DECODE_GROUP_TYPE));
  encode_send_key_identity(SEND_1_KEY_BITS, number_of(selcall_form, SelcallField::SEND_1_IDENTITY));
  encode_send_key_identity(SEND_2_KEY_BITS, number_of(selcall_form, SelcallField::SEND_2_IDENTITY));
  encode_toggles(ToggleGroup::SELCALL, mask);
}

// Kept scan channels are packed from the first slot; a field whose
// channel does not exist (outside 0..64) or does not receive is dropped.
void encode_scan_group(uint16_t mask) {
  encode_toggles(ToggleGroup::SCAN_GROUP, mask);
  const uint8_t offset = scan_channel_offset(mask);
  const std::string_view priority = text_of(scan_group_form, ScanGroupField::PRIORITY_CHANNEL);
  // An empty priority field is stored as 0. Otherwise the mask's offset is added, as for the scan
  // slots, but unlike them the channel is not checked for receiving.
  image()[PRIORITY_CHANNEL_ADDRESS] = is_empty(priority) ? 0 : low_byte(parse_channel_number(priority) + offset);
  size_t slot = 0;
  for (int k = 0; k < static_cast<int>(SCAN_SLOT_COUNT); ++k) {
    const std::string_view text = text_of(scan_group_form, scan_channel_field(k));
    // Has to come before parsing, since empty text would read as channel 0 and could take up a
    // slot.
    if (is_empty(text)) continue;
    const int channel = parse_channel_number(text);
    if (!is_rx_valid_channel(channel)) continue;
    // The slot moves on only when a channel is kept. Fields holding 5, nothing and 7, with both
    // channels receiving, fill slots 0 and 1. As at most one slot is used per field, the index
    // cannot pass the last slot here.
    image()[SCAN_SLOTS_ADDRESS + slot++] = low_byte(channel + offset);
  }
  // Clears the slots left over, so channels from a longer earlier list do not stay in the image.
  for (; slot < SCAN_SLOT_COUNT; ++slot) image()[SCAN_SLOTS_ADDRESS + slot] = 0;
}

void encode_timed_reset(uint16_t mask) {
  image()[TIMED_RESET_WAIT_ADDRESS] = low_byte(number_of(timed_reset_form, TimedResetField::WAIT_TIME));
  encode_toggles(ToggleGroup::TIMED_RESET, mask);
  // Kept in tenths like the ignore timer, so 20 is stored as 200. Under any other mask the byte is
  // set to 0 and the field is not read.
  image()[KILL_TIMER_ADDRESS] = mask == IMAGE_MASK_6 ? low_byte(TIMER_TENTHS * number_of(timed_reset_form, TimedResetField::KILL_TIMER)) : 0;
}

void encode_v_count() {
  // The limit is applied before the value is narrowed: a count of 300 becomes 255 and not 44.
  const auto highest = static_cast<uint8_t>(std::min<uint16_t>(find_highest_char_count('V'), 0xFF));
  // Reads the five plus one bit back from the image, so encode_selcall must have run before this
  // step.
  image()[V_COUNT_ADDRESS] = compute_v_count(highest, read_field(image(), FIVE_PLUS_ONE_BIT) != 0);
}

void encode_programmer_serial() {
  write_big_endian(image(), PROGRAMMER_SERIAL_ADDRESS, programmer_interface().programmer_serial_number);
}

ChannelEntry make_channel_entry(const ChannelRow& row) {
  ChannelEntry e;
  // A row not marked valid skips the conversion, and its stored frequency has no say in the
  // receive number.
  const SynthNumber rx = row.rx_valid != 0 ? convert_frequency_to_synth(row.rx_frequency) : SynthNumber{};
  // A number of 0 means no receive frequency, even if the row is marked valid. The receive fields
  // then keep the defaults of ChannelEntry, and the row's lockout and CTCSS character are not
  // taken over.
  if (rx.number != 0) {
    e.rx_invalid = false;
    e.rx_half = rx.half;
    e.rx_lockout = row.rx_lockout != 0;
    e.rx_number = rx.number;
    e.rx_ctcss = convert_char_to_code(row.rx_ctcss);
  }
  // Transmit is decided separately from receive, so a channel can have either without the other.
  // There is no invalid flag to set here; a channel that does not transmit simply keeps the
  // default transmit fields.
  const SynthNumber tx = row.tx_valid != 0 ? convert_frequency_to_synth(row.tx_frequency) : SynthNumber{};
  if (tx.number != 0) {
    e.tx_half = tx.half;
    e.tx_lockout = row.tx_lockout != 0;
    e.tx_number = tx.number;
    e.tx_ctcss = convert_char_to_code(row.tx_ctcss);
  }
  // These options are copied whether or not the channel receives or transmits.
  e.valid_scan = row.valid_scan != 0;
  e.community_repeater = row.community_repeater != 0;
  e.selcall = row.selcall != 0;
  // Power is an option index: 0 is the first choice of the form's toggle, low, and anything else
  // counts as high.
  e.low_power = row.power == 0;
  // Also for a channel that does not receive, with the whole-step flag.
  e.synth_switch = test_synth_switch(row.rx_frequency, e.rx_invalid ? 0 : e.rx_half) != 0;
  return e;
}

}  // namespace

// The span views a constant table of static lifetime, so a caller may keep it.
std::span<const ToggleBit> toggle_bits() { return TOGGLE_BITS; }

uint32_t read_version_number() {
  const char* text = forms::GetMessage(MSG_VERSION);
  // A null message is read as empty text, so version_number_of always gets a valid string.
  return version_number_of(text ? text : "");
}

// Skips leading blanks and tabs, takes one optional sign and then reads digits up to the first
// other character: "12x" gives 12 and "-3" gives -3. Empty text and text without digits give 0,
// the same as channel 0, so callers that must tell these apart test for empty text first.
int parse_channel_number(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // The cap of 1,000,000 is applied after each digit, so the next step reaches at most 10,000,009
  // and cannot overflow a 32-bit int, however long the text is.
  int n = 0;
  // Far more digits than a channel field holds only saturate.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = std::min(n * 10 + (text[i] - '0'), 1'000'000);
  return negative ? -n : n;
}

std::string format_channel_number(int number) {
  constexpr int FIELD_LIMIT = 99;  // two characters
  // A number outside 0 to 99 gives an empty string and not a shortened one: 7 gives "7", while 100
  // and -1 both give nothing.
  return number >= 0 && number <= FIELD_LIMIT ? std::to_string(number) : std::string();
}

// Relies on the configuration already being in the image, since the range is worked out from it.
// Channels outside the range are not written, and their rows stay in channel_rows only.
void encode_channels(uint16_t mask) {
  const ChannelRange range = configuration_range(mask);
  for (int c = range.first; c <= range.last; ++c) {
    // Guards the row lookup: a channel number the table does not hold is passed over, and no entry
    // is written for it.
    if (c < 0 || static_cast<size_t>(c) >= CHANNEL_ROW_COUNT) continue;
    write_channel_entry(image(), channel_entry_address(c, range), make_channel_entry(channel_rows[static_cast<size_t>(c)]));
  }
}

// Apart from the dependencies between steps, each one writes into the image as it stands, so
// whatever the steps leave alone comes from the image loaded beforehand. The mask is handed to
// every step whose layout or values depend on it.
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
  write_band_constants(image());
  encode_v_count();
  encode_programmer_serial();
  // Leaves the crystal code as read: no band of this system chooses one.
  choose_reference_crystal();
  // The checksums have to stay behind every other write: changing a byte they cover after this
  // point would leave the stored sum wrong.
  set_header_checksum(image());
  set_radio_checksum(image());
}

}  // namespace personality
