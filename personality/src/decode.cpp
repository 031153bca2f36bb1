// The image decoder: eeprom_image into the forms, the channel table and
// the channel spacing. Values go straight into the fields' storage; the
// callers run the option rules, which re-derive the field states, and
// redraw. The channels come last because their range asks the French
// options as the forms now stand.
#include <algorithm>
#include <cstddef>
#include <limits>

#include "personality/codec.h"
#include "personality/forms.h"
#include "personality/options.h"
#include "personality/programmer_interface.h"

namespace personality {
namespace {

// Indexed by a nibble, so positions 0 to 15 are the digits; the string's closing NUL at index 16
// stays out of reach because hex_digit masks its argument.
constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
constexpr int TIMER_TENTHS = 10;  // kill and ignore timers are kept in 0.1 s
// One image bit tells these two apart: clear is repeater 1, set is repeater 2.
constexpr int16_t FRENCH_POWER_ON_REPEATER_1 = 1, FRENCH_POWER_ON_REPEATER_2 = 2;
constexpr int16_t SEND_KEY_IDENTITY_1 = 1, SEND_KEY_IDENTITY_3 = 3;
constexpr int16_t SELCALL_MODE_ENCODE = 0, SELCALL_MODE_ENC_DEC = 1;

// A const view of the shared image, so a decoding step that tried to store through it would not
// compile. byte_at and get both read through it.
const EepromImage& image() { return eeprom_image; }
uint8_t byte_at(uint16_t address) { return image()[address]; }
uint8_t get(ImageField field) { return read_field(image(), field); }

// The host supplies this question as an optional callback. When it is unset the answer is false,
// and the test before the call keeps an empty callback from being invoked.
bool french_options_on() {
  const auto& ask = programmer_interface().are_french_options_enabled;
  return ask && ask();
}

// Walks the table that the encoder also writes from, so a Yes/No field added there is decoded
// without a change here. The table is scanned in full for each group, and entries of other groups
// are passed over.
void decode_toggles(ToggleGroup group, uint16_t mask) {
  for (const ToggleBit& t : toggle_bits()) {
    if (t.group != group) continue;
    // On other masks a mask 6 toggle is set to No rather than skipped, so a Yes left from an
    // earlier image does not survive. The bit itself is not read in that case.
    const bool read = !t.mask6_only || mask == IMAGE_MASK_6;
    set_toggle(*t.form, t.field, read && get(t.bit) != 0);
  }
}

// Keeps the low four bits and looks up the digit: 0x1B gives index 11, which is 'B'. put_hex_digit
// in the encoder does the reverse.
uint8_t hex_digit(unsigned nibble) { return static_cast<uint8_t>(HEX_DIGITS[nibble & 0x0F]); }

// The text depends on two places in the image: the identity's own record and the V count byte,
// which encode_v_count fills in. A change to either can change what the field shows.
std::string decode_identity_text(uint16_t address) {
  return identity_text(read_decode_identity(image(), address), byte_at(V_COUNT_ADDRESS));
}
std::string encode_identity_text(uint16_t address) {
  return identity_text(read_encode_identity(image(), address), byte_at(V_COUNT_ADDRESS));
}

// A scan slot or the priority channel: 0 is none, else the channel plus
// the mask's offset.
std::string scan_channel_text(uint8_t stored, uint16_t mask) {
  // The zero test has to come before the subtraction, since 0 is a marker and not a shifted
  // channel. With an offset of 1, a stored 5 reads as channel 4. A result outside 0 to 99 also
  // comes out as empty text.
  return stored == 0 ? std::string() : format_channel_number(stored - scan_channel_offset(mask));
}

// --- The steps ------------------------------------------------------------------------

void decode_alarm(uint16_t mask) {
  set_number(alarm_form, AlarmField::EMERGENCY_COUNT, byte_at(EMERGENCY_COUNT_ADDRESS));
  set_option(alarm_form, AlarmField::DISPLAY_MODE, get(ALARM_DISPLAY_FIELD));
  decode_toggles(ToggleGroup::ALARM, mask);
  const uint8_t channel = byte_at(ALARM_CHANNEL_ADDRESS);
  // The marker for "no alarm channel" differs by mask. encode_alarm writes the same marker for an
  // empty field, so the two choices must be kept in step.
  const uint8_t none = mask == IMAGE_MASK_6 ? NO_ALARM_CHANNEL_MASK_6 : NO_ALARM_CHANNEL_MASK_4;
  set_text(alarm_form, AlarmField::ALARM_CHANNEL, channel == none ? std::string() : format_channel_number(channel));
}

void decode_general_channel(uint16_t mask) {
  set_text(general_channel_form, GeneralChannelField::POWER_ON_CHANNEL, format_channel_number(byte_at(POWER_ON_CHANNEL_ADDRESS)));
  const uint8_t status = byte_at(POWER_ON_STATUS_ADDRESS);
  // Each nibble is one decimal digit: 0x47 becomes 10 * 4 + 7 = 47. encode_general_channel packs
  // the two digits back the same way.
  set_number(general_channel_form, GeneralChannelField::POWER_ON_STATUS, 10 * (status >> 4) + (status & 0x0F));
  decode_toggles(ToggleGroup::CHANNEL_OPTIONS, mask);
}

void decode_decode_form(uint16_t mask) {
  // The fields are reached by adding i to INDIVIDUAL_IDENTITY, so the identity fields must stay
  // consecutive in the enum, in the same order as their addresses.
  for (size_t i = 0; i < DECODE_IDENTITY_COUNT; ++i)
    set_text(decode_form, DecodeField::INDIVIDUAL_IDENTITY + static_cast<int>(i),
             decode_identity_text(decode_identity_address(static_cast<int>(i))));
  // The first entry's tone period stands for all three.
  set_option(decode_form, DecodeField::TONE_PERIOD, read_decode_identity(image(), decode_identity_address(0)).tone_period);
  set_option(decode_form, DecodeField::TONE_SET, get(DECODE_TONE_SET_FIELD));
  decode_toggles(ToggleGroup::DECODE_RESPONSES, mask);
}

// The delay is the product of two bytes, up to 65025 ms: it is unsigned,
// and what the field cannot hold stays at the field's largest value.
int16_t lead_in_delay() {
  // For bytes 41 and 250 the product is 10250, which fits the field. For 255 and 255 it is 65025,
  // which the next line cuts to 32767.
  const unsigned product = unsigned{byte_at(LEAD_IN_COUNT_ADDRESS)} * byte_at(LEAD_IN_STEP_ADDRESS);
  // The limit is applied while the value is still unsigned, before the cast. Casting first could
  // turn a large product into a negative delay.
  return static_cast<int16_t>(std::min<unsigned>(product, std::numeric_limits<int16_t>::max()));
}

void decode_encode_form(uint16_t mask) {
  // Unlike the decode identities, these entries have a tone period field apiece, so text and
  // period are both read from the record at the same address.
  for (size_t i = 0; i < ENCODE_IDENTITY_COUNT; ++i) {
    const uint16_t address = encode_identity_address(static_cast<int>(i));
    set_text(encode_form, encode_identity_field(static_cast<int>(i)), encode_identity_text(address));
    set_option(encode_form, encode_tone_period_field(static_cast<int>(i)), read_encode_identity(image(), address).tone_period);
  }
  set_option(encode_form, EncodeField::TONE_SET, get(ENCODE_TONE_SET_FIELD));
  decode_toggles(ToggleGroup::QUEUEING, mask);
  set_number(encode_form, EncodeField::LEAD_IN_DELAY, lead_in_delay());
  decode_toggles(ToggleGroup::ENCODE_OPTIONS, mask);
  // The four signalling tones are nibbles in the image but single characters on the form, and they
  // come out as upper case hexadecimal digits.
  set_character(encode_form, EncodeField::LEAD_IN_TONE, hex_digit(get(LEAD_IN_TONE_FIELD)));
  set_character(encode_form, EncodeField::REPEAT_TONE, hex_digit(get(REPEAT_TONE_FIELD)));
  set_character(encode_form, EncodeField::GROUP_TONE, hex_digit(get(GROUP_TONE_FIELD)));
  set_character(encode_form, EncodeField::RESET_TONE, hex_digit(get(RESET_TONE_FIELD)));
  set_number(encode_form, EncodeField::LEAD_OUT_DELAY, byte_at(LEAD_OUT_DELAY_ADDRESS));
}

void decode_french(uint16_t mask) {
  decode_toggles(ToggleGroup::FRENCH, mask);
  // The toggles of this group are mask 6 only, so the call above has already set them to No. The
  // remaining fields get neutral values here, which stops values of an earlier mask 6 image from
  // staying on the form.
  if (mask != IMAGE_MASK_6) {
    set_number(french_form, FrenchField::POWER_ON_REPEATER, FRENCH_POWER_ON_REPEATER_1);
    set_text(french_form, FrenchField::REPEATER_IDENTITY_1, std::string());
    set_text(french_form, FrenchField::REPEATER_IDENTITY_2, std::string());
    set_option(french_form, FrenchField::REPEATER_1_TONE_PERIOD, 0);
    set_option(french_form, FrenchField::REPEATER_2_TONE_PERIOD, 0);
    set_number(french_form, FrenchField::IGNORE_TIMER, 0);
    return;
  }
  set_number(french_form, FrenchField::POWER_ON_REPEATER,
             get(FRENCH_POWER_ON_REPEATER_2_BIT) ? FRENCH_POWER_ON_REPEATER_2 : FRENCH_POWER_ON_REPEATER_1);
  // Without the bit these bytes hold channel entries.
  const bool repeaters = get(CHANNEL_ZERO_BIT) != 0;
  // With the bit clear both identities become empty and both tone periods 0, so channel data is
  // not shown as a repeater identity.
  set_text(french_form, FrenchField::REPEATER_IDENTITY_1, repeaters ? encode_identity_text(FRENCH_REPEATER_1_ADDRESS) : std::string());
  set_option(french_form, FrenchField::REPEATER_1_TONE_PERIOD, repeaters ? read_encode_identity(image(), FRENCH_REPEATER_1_ADDRESS).tone_period : 0);
  set_text(french_form, FrenchField::REPEATER_IDENTITY_2, repeaters ? encode_identity_text(FRENCH_REPEATER_2_ADDRESS) : std::string());
  set_option(french_form, FrenchField::REPEATER_2_TONE_PERIOD, repeaters ? read_encode_identity(image(), FRENCH_REPEATER_2_ADDRESS).tone_period : 0);
  // Integer division drops the tenths: a stored 35, or 3.5 s, shows as 3.
  set_number(french_form, FrenchField::IGNORE_TIMER, byte_at(FRENCH_IGNORE_TIMER_ADDRESS) / TIMER_TENTHS);
}

// Takes no mask because these fields are read the same way for both kinds of image.
void decode_factory() {
  set_number(factory_form, FactoryField::SERIAL_NUMBER, static_cast<long>(read_serial_number(image())));
  set_option(factory_form, FactoryField::PLANT, get(PLANT_FIELD));
  set_number(factory_form, FactoryField::HARDWARE_CODE, read_big_endian(image(), HARDWARE_CODE_ADDRESS));
  set_number(factory_form, FactoryField::APPLICATION_CODE, read_big_endian(image(), APPLICATION_CODE_ADDRESS));
  set_option(factory_form, FactoryField::CONFIGURATION, get(CHANNEL_CONFIGURATION_FIELD));
  set_option(factory_form, FactoryField::BAND, get(BAND_FIELD));
  // Enc/Dec wins when both are set; with neither the field keeps its value.
  if (get(SELCALL_MODE_ENCODE_BIT)) set_option(factory_form, FactoryField::SELCALL_MODE, SELCALL_MODE_ENCODE);
  // Has to stay after the Encode test: when both bits are set, this second store overwrites the
  // first and so gives Enc/Dec its precedence.
  if (get(SELCALL_MODE_ENC_DEC_BIT)) set_option(factory_form, FactoryField::SELCALL_MODE, SELCALL_MODE_ENC_DEC);
}

void decode_hardware(uint16_t mask) {
  set_option(hardware_form, HardwareField::REFERENCE_CRYSTAL, get(CRYSTAL_CODE_FIELD));
  decode_toggles(ToggleGroup::HARDWARE, mask);
  // RTB hardware implies RTB.
  const bool rtb_hardware = get(RTB_HARDWARE_BIT) != 0;
  // With the hardware bit set and the RTB bit clear, both fields still become Yes. These two are
  // not in the toggle table, because one bit here decides two fields.
  set_toggle(hardware_form, HardwareField::RTB, rtb_hardware || get(RTB_BIT) != 0);
  set_toggle(hardware_form, HardwareField::RTB_FITTED, rtb_hardware);
}

void decode_key_functions(uint16_t mask) {
  decode_toggles(ToggleGroup::KEY_FUNCTIONS, mask);
  set_option(key_function_form, KeyFunctionField::KEY_1, get(KEY_1_FIELD));
  set_option(key_function_form, KeyFunctionField::KEY_2, get(KEY_2_FIELD));
  set_option(key_function_form, KeyFunctionField::KEY_3, get(KEY_3_FIELD));
  set_option(key_function_form, KeyFunctionField::KEY_4, get(KEY_4_FIELD));
}

void decode_microphone(uint16_t mask) {
  set_number(microphone_form, MicrophoneField::TIMED_ANI_TIMER, byte_at(TIMED_ANI_ADDRESS));
  // The same two bytes hold either the Tx limit pair or the conversation pair. Only mask 6 has the
  // choice, so on other masks the bit is not consulted and the bytes count as Tx limits.
  const bool tx_limit_kind = mask != IMAGE_MASK_6 || get(TX_LIMIT_TIMERS_BIT) != 0;
  const uint8_t first = byte_at(TIMER_1_ADDRESS), second = byte_at(TIMER_2_ADDRESS);
  // The pair that is not stored is set to 0, which encode_timers relies on to find the kind again.
  // Bytes 30 and 10 with the bit clear give conversation timers 30 and 10 and Tx limits 0 and 0.
  set_number(microphone_form, MicrophoneField::TX_LIMIT_TIMER, tx_limit_kind ? first : 0);
  set_number(microphone_form, MicrophoneField::RE_PTT_LIMIT_TIMER, tx_limit_kind ? second : 0);
  set_number(microphone_form, MicrophoneField::CONVERSATION_TIMER, tx_limit_kind ? 0 : first);
  set_number(microphone_form, MicrophoneField::RE_CONVERSATION_TIMER, tx_limit_kind ? 0 : second);
  decode_toggles(ToggleGroup::MICROPHONE, mask);
  // The bit holds the encode number less 1, so 0 shows as 1 and 1 shows as 2.
  set_number(microphone_form, MicrophoneField::REMOVE_CRADLE_INDIVIDUAL_ENCODE, get(REMOVE_CRADLE_ENCODE_2_BIT) + 1);
  set_option(microphone_form, MicrophoneField::REMOVE_CRADLE_SEND_ANI, get(REMOVE_CRADLE_ANI_FIELD));
  set_number(microphone_form, MicrophoneField::REPLACE_CRADLE_INDIVIDUAL_ENCODE, get(REPLACE_CRADLE_ENCODE_2_BIT) + 1);
  set_option(microphone_form, MicrophoneField::PTT_ON_SEND_ANI, get(PTT_ON_ANI_FIELD));
  set_option(microphone_form, MicrophoneField::PTT_OFF_SEND_ANI, get(PTT_OFF_ANI_FIELD));
}

void decode_selcall(uint16_t mask) {
  set_option(selcall_form, SelcallField::DECODE_GROUP_TYPE, get(DECODE_GROUP_TYPE_FIELD));
  // Just the identity 1 bit is asked; when it is clear the answer is identity 3. The encoder
  // writes the two bits as opposites, so one is enough.
  set_number(selcall_form, SelcallField::SEND_1_IDENTITY, get(SEND_1_KEY_BITS.identity_1) ? SEND_KEY_IDENTITY_1 : SEND_KEY_IDENTITY_3);
  set_number(selcall_form, SelcallField::SEND_2_IDENTITY, get(SEND_2_KEY_BITS.identity_1) ? SEND_KEY_IDENTITY_1 : SEND_KEY_IDENTITY_3);
  decode_toggles(ToggleGroup::SELCALL, mask);
}

void decode_scan_group(uint16_t mask) {
  decode_toggles(ToggleGroup::SCAN_GROUP, mask);
  set_text(scan_group_form, ScanGroupField::PRIORITY_CHANNEL, scan_channel_text(byte_at(PRIORITY_CHANNEL_ADDRESS), mask));
  // Slots go to the field of the same position, so an empty slot between two used ones stays a gap
  // on the form until the encoder packs the list.
  for (size_t slot = 0; slot < SCAN_SLOT_COUNT; ++slot)
    set_text(scan_group_form, scan_channel_field(static_cast<int>(slot)), scan_channel_text(byte_at(SCAN_SLOTS_ADDRESS + slot), mask));
}

void decode_timed_reset(uint16_t mask) {
  set_number(timed_reset_form, TimedResetField::WAIT_TIME, byte_at(TIMED_RESET_WAIT_ADDRESS));
  decode_toggles(ToggleGroup::TIMED_RESET, mask);
  // The image keeps tenths, so 120 shows as 12. On other masks the byte is not read and the field
  // shows 0.
  set_number(timed_reset_form, TimedResetField::KILL_TIMER, mask == IMAGE_MASK_6 ? byte_at(KILL_TIMER_ADDRESS) / TIMER_TENTHS : 0);
}

// Expects a freshly reset row. Receive and transmit fields are stored only when that half of the
// channel exists, so old values would show through in a row that had not been cleared first.
void decode_channel(ChannelRow& row, const ChannelEntry& e) {
  if (!e.rx_invalid) {
    row.rx_valid = 1;
    format_frequency(row.rx_frequency, e.rx_half, e.rx_number);
    row.rx_lockout = e.rx_lockout ? 1 : 0;
    row.rx_ctcss = convert_code_to_char(e.rx_ctcss);
  }
  // No transmit number is no transmit, whatever the lockout bit says.
  if (e.tx_number != 0) {
    row.tx_valid = 1;
    format_frequency(row.tx_frequency, e.tx_half, e.tx_number);
    row.tx_lockout = e.tx_lockout ? 1 : 0;
    row.tx_ctcss = convert_code_to_char(e.tx_ctcss);
  }
  // These flags are copied even for a channel with neither a receive nor a transmit frequency.
  row.valid_scan = e.valid_scan ? 1 : 0;
  row.community_repeater = e.community_repeater ? 1 : 0;
  row.selcall = e.selcall ? 1 : 0;
  // The sense is inverted: the image flags low power, while the row holds 1 for the other setting.
  row.power = e.low_power ? 0 : 1;
}

}  // namespace

void decode_channels(uint16_t mask) {
  // Every row is cleared, also those outside the range read below, so channels of an earlier image
  // do not remain. The channel number is saved around the reset because it belongs to the row and
  // not to the image.
  for (ChannelRow& row : channel_rows) {
    const int16_t number = row.channel_number;
    row = ChannelRow{};
    row.channel_number = number;
  }
  const ChannelRange range = find_channel_range(mask, read_image_configuration(image()), french_options_on());
  for (int c = range.first; c <= range.last; ++c) {
    // The range is checked against the table before it is used as an index, and the negative test
    // comes ahead of the cast to an unsigned type.
    if (c < 0 || static_cast<size_t>(c) >= CHANNEL_ROW_COUNT) continue;
    decode_channel(channel_rows[static_cast<size_t>(c)], read_channel_entry(image(), channel_entry_address(c, range)));
  }
}

void decode_image(uint16_t mask) {
  // The spacing is taken from the image well ahead of decode_channels, where the synthesizer
  // numbers are turned into frequencies.
  read_channel_spacing(image());
  decode_alarm(mask);
  decode_general_channel(mask);
  decode_decode_form(mask);
  decode_encode_form(mask);
  decode_french(mask);
  decode_factory();
  decode_hardware(mask);
  decode_key_functions(mask);
  decode_microphone(mask);
  decode_selcall(mask);
  decode_scan_group(mask);
  decode_timed_reset(mask);
  decode_channels(mask);
}

}  // namespace personality
