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

using forms::FieldRecord;
using forms::FormRecord;

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
constexpr int TIMER_TENTHS = 10;  // kill and ignore timers are kept in 0.1 s
constexpr int16_t FRENCH_POWER_ON_REPEATER_1 = 1, FRENCH_POWER_ON_REPEATER_2 = 2;
constexpr int16_t SEND_KEY_IDENTITY_1 = 1, SEND_KEY_IDENTITY_3 = 3;
constexpr int16_t SELCALL_MODE_ENCODE = 0, SELCALL_MODE_ENC_DEC = 1;

const EepromImage& image() { return eeprom_image; }
uint8_t byte_at(uint16_t address) { return image()[address]; }
uint8_t get(ImageField field) { return read_field(image(), field); }

// --- Writing the forms ---------------------------------------------------------------
// A form that is not built or a field of another kind is left alone.

FieldRecord* field_of(FormRecord* form, int index) {
  if (!form || index < 0 || static_cast<size_t>(index) >= form->fields.size()) return nullptr;
  return &form->fields[static_cast<size_t>(index)];
}

void set_toggle(FormRecord* form, int index, bool on) {
  FieldRecord* f = field_of(form, index);
  if (uint8_t* v = f ? f->ByteValue() : nullptr) *v = on ? 1 : 0;
}

void set_character(FormRecord* form, int index, char c) {
  FieldRecord* f = field_of(form, index);
  if (uint8_t* v = f ? f->ByteValue() : nullptr) *v = static_cast<uint8_t>(c);
}

void set_number(FormRecord* form, int index, long value) {
  FieldRecord* f = field_of(form, index);
  if (!f) return;
  if (int16_t* v = f->IntValue()) *v = static_cast<int16_t>(value);
  else if (int32_t* l = f->LongValue()) *l = static_cast<int32_t>(value);
}

// Never longer than the field holds.
void set_text(FormRecord* form, int index, std::string text) {
  FieldRecord* f = field_of(form, index);
  std::string* v = f ? f->TextValue() : nullptr;
  if (!v) return;
  if (const forms::TextData* data = f->Data<forms::TextData>(); data && data->size > 0 && text.size() >= data->size)
    text.resize(data->size - 1u);
  *v = std::move(text);
}

void set_option(FormRecord* form, int index, unsigned option) {
  if (FieldRecord* f = field_of(form, index)) select_option(*f, static_cast<int16_t>(option));
}

bool french_options_on() {
  const auto& ask = programmer_interface().are_french_options_enabled;
  return ask && ask();
}

void decode_toggles(ToggleGroup group, uint16_t mask) {
  for (const ToggleBit& t : toggle_bits()) {
    if (t.group != group) continue;
    const bool read = !t.mask6_only || mask == IMAGE_MASK_6;
    set_toggle(*t.form, t.field, read && get(t.bit) != 0);
  }
}

char hex_digit(unsigned nibble) { return HEX_DIGITS[nibble & 0x0F]; }

std::string decode_identity_text(uint16_t address) {
  return identity_text(read_decode_identity(image(), address), byte_at(V_COUNT_ADDRESS));
}
std::string encode_identity_text(uint16_t address) {
  return identity_text(read_encode_identity(image(), address), byte_at(V_COUNT_ADDRESS));
}

// A scan slot or the priority channel: 0 is none, else the channel plus
// the mask's offset.
std::string scan_channel_text(uint8_t stored, uint16_t mask) {
  return stored == 0 ? std::string() : format_channel_number(stored - scan_channel_offset(mask));
}

// --- The steps ------------------------------------------------------------------------

void decode_alarm(uint16_t mask) {
  set_number(alarm_form, 1, byte_at(EMERGENCY_COUNT_ADDRESS));
  set_option(alarm_form, 3, get(ALARM_DISPLAY_FIELD));
  decode_toggles(ToggleGroup::ALARM, mask);
  const uint8_t channel = byte_at(ALARM_CHANNEL_ADDRESS);
  const uint8_t none = mask == IMAGE_MASK_6 ? NO_ALARM_CHANNEL_MASK_6 : NO_ALARM_CHANNEL_MASK_4;
  set_text(alarm_form, 0, channel == none ? std::string() : format_channel_number(channel));
}

void decode_general_channel(uint16_t mask) {
  set_text(general_channel_form, 0, format_channel_number(byte_at(POWER_ON_CHANNEL_ADDRESS)));
  const uint8_t status = byte_at(POWER_ON_STATUS_ADDRESS);
  set_number(general_channel_form, 1, 10 * (status >> 4) + (status & 0x0F));
  decode_toggles(ToggleGroup::CHANNEL_OPTIONS, mask);
}

void decode_decode_form(uint16_t mask) {
  for (size_t i = 0; i < DECODE_IDENTITY_COUNT; ++i)
    set_text(decode_form, static_cast<int>(i), decode_identity_text(decode_identity_address(static_cast<int>(i))));
  // The first entry's tone period stands for all three.
  set_option(decode_form, 3, read_decode_identity(image(), decode_identity_address(0)).tone_period);
  set_option(decode_form, 4, get(DECODE_TONE_SET_FIELD));
  decode_toggles(ToggleGroup::DECODE_RESPONSES, mask);
}

// The delay is the product of two bytes, up to 65025 ms: it is unsigned,
// and what the field cannot hold stays at the field's largest value.
int16_t lead_in_delay() {
  const unsigned product = unsigned{byte_at(LEAD_IN_COUNT_ADDRESS)} * byte_at(LEAD_IN_STEP_ADDRESS);
  return static_cast<int16_t>(std::min<unsigned>(product, std::numeric_limits<int16_t>::max()));
}

void decode_encode_form(uint16_t mask) {
  for (size_t i = 0; i < ENCODE_IDENTITY_COUNT; ++i) {
    const uint16_t address = encode_identity_address(static_cast<int>(i));
    const int text_field = 3 * static_cast<int>(i) + 1;
    set_text(encode_form, text_field, encode_identity_text(address));
    set_option(encode_form, text_field + 1, read_encode_identity(image(), address).tone_period);
  }
  set_option(encode_form, 23, get(ENCODE_TONE_SET_FIELD));
  decode_toggles(ToggleGroup::QUEUEING, mask);
  set_number(encode_form, 24, lead_in_delay());
  decode_toggles(ToggleGroup::ENCODE_OPTIONS, mask);
  set_character(encode_form, 26, hex_digit(get(LEAD_IN_TONE_FIELD)));
  set_character(encode_form, 29, hex_digit(get(REPEAT_TONE_FIELD)));
  set_character(encode_form, 30, hex_digit(get(GROUP_TONE_FIELD)));
  set_character(encode_form, 31, hex_digit(get(RESET_TONE_FIELD)));
  set_number(encode_form, 27, byte_at(LEAD_OUT_DELAY_ADDRESS));
}

void decode_french(uint16_t mask) {
  decode_toggles(ToggleGroup::FRENCH, mask);
  if (mask != IMAGE_MASK_6) {
    set_number(french_form, 3, FRENCH_POWER_ON_REPEATER_1);
    set_text(french_form, 5, std::string());
    set_text(french_form, 7, std::string());
    set_option(french_form, 6, 0);
    set_option(french_form, 8, 0);
    set_number(french_form, 10, 0);
    return;
  }
  set_number(french_form, 3,
             get(FRENCH_POWER_ON_REPEATER_2_BIT) ? FRENCH_POWER_ON_REPEATER_2 : FRENCH_POWER_ON_REPEATER_1);
  // Without the bit these bytes hold channel entries.
  const bool repeaters = get(CHANNEL_ZERO_BIT) != 0;
  set_text(french_form, 5, repeaters ? encode_identity_text(FRENCH_REPEATER_1_ADDRESS) : std::string());
  set_option(french_form, 6, repeaters ? read_encode_identity(image(), FRENCH_REPEATER_1_ADDRESS).tone_period : 0);
  set_text(french_form, 7, repeaters ? encode_identity_text(FRENCH_REPEATER_2_ADDRESS) : std::string());
  set_option(french_form, 8, repeaters ? read_encode_identity(image(), FRENCH_REPEATER_2_ADDRESS).tone_period : 0);
  set_number(french_form, 10, byte_at(FRENCH_IGNORE_TIMER_ADDRESS) / TIMER_TENTHS);
}

void decode_factory() {
  set_number(factory_form, 0, static_cast<long>(read_serial_number(image())));
  set_option(factory_form, 1, get(PLANT_FIELD));
  set_number(factory_form, 2, read_big_endian(image(), HARDWARE_CODE_ADDRESS));
  set_number(factory_form, 3, read_big_endian(image(), APPLICATION_CODE_ADDRESS));
  set_option(factory_form, 4, get(CHANNEL_CONFIGURATION_FIELD));
  set_option(factory_form, 5, get(BAND_FIELD));
  // Enc/Dec wins when both are set; with neither the field keeps its value.
  if (get(SELCALL_MODE_ENCODE_BIT)) set_option(factory_form, 6, SELCALL_MODE_ENCODE);
  if (get(SELCALL_MODE_ENC_DEC_BIT)) set_option(factory_form, 6, SELCALL_MODE_ENC_DEC);
}

void decode_hardware(uint16_t mask) {
  set_option(hardware_form, 0, get(CRYSTAL_CODE_FIELD));
  decode_toggles(ToggleGroup::HARDWARE, mask);
  // RTB hardware implies RTB.
  const bool rtb_hardware = get(RTB_HARDWARE_BIT) != 0;
  set_toggle(hardware_form, 3, rtb_hardware || get(RTB_BIT) != 0);
  set_toggle(hardware_form, 4, rtb_hardware);
}

void decode_key_functions(uint16_t mask) {
  decode_toggles(ToggleGroup::KEY_FUNCTIONS, mask);
  set_option(key_function_form, 1, get(KEY_1_FIELD));
  set_option(key_function_form, 2, get(KEY_2_FIELD));
  set_option(key_function_form, 3, get(KEY_3_FIELD));
  set_option(key_function_form, 4, get(KEY_4_FIELD));
}

void decode_microphone(uint16_t mask) {
  set_number(microphone_form, 3, byte_at(TIMED_ANI_ADDRESS));
  const bool tx_limit_kind = mask != IMAGE_MASK_6 || get(TX_LIMIT_TIMERS_BIT) != 0;
  const uint8_t first = byte_at(TIMER_1_ADDRESS), second = byte_at(TIMER_2_ADDRESS);
  set_number(microphone_form, 1, tx_limit_kind ? first : 0);
  set_number(microphone_form, 2, tx_limit_kind ? second : 0);
  set_number(microphone_form, 4, tx_limit_kind ? 0 : first);
  set_number(microphone_form, 5, tx_limit_kind ? 0 : second);
  decode_toggles(ToggleGroup::MICROPHONE, mask);
  set_number(microphone_form, 8, get(REMOVE_CRADLE_ENCODE_2_BIT) + 1);
  set_option(microphone_form, 7, get(REMOVE_CRADLE_ANI_FIELD));
  set_number(microphone_form, 14, get(REPLACE_CRADLE_ENCODE_2_BIT) + 1);
  set_option(microphone_form, 21, get(PTT_ON_ANI_FIELD));
  set_option(microphone_form, 22, get(PTT_OFF_ANI_FIELD));
}

void decode_selcall(uint16_t mask) {
  set_option(selcall_form, 2, get(DECODE_GROUP_TYPE_FIELD));
  set_number(selcall_form, 10, get(SEND_1_KEY_BITS.identity_1) ? SEND_KEY_IDENTITY_1 : SEND_KEY_IDENTITY_3);
  set_number(selcall_form, 17, get(SEND_2_KEY_BITS.identity_1) ? SEND_KEY_IDENTITY_1 : SEND_KEY_IDENTITY_3);
  decode_toggles(ToggleGroup::SELCALL, mask);
}

void decode_scan_group(uint16_t mask) {
  decode_toggles(ToggleGroup::SCAN_GROUP, mask);
  set_text(scan_group_form, 1, scan_channel_text(byte_at(PRIORITY_CHANNEL_ADDRESS), mask));
  for (size_t slot = 0; slot < SCAN_SLOT_COUNT; ++slot)
    set_text(scan_group_form, 2 + static_cast<int>(slot), scan_channel_text(byte_at(SCAN_SLOTS_ADDRESS + slot), mask));
}

void decode_timed_reset(uint16_t mask) {
  set_number(timed_reset_form, 0, byte_at(TIMED_RESET_WAIT_ADDRESS));
  decode_toggles(ToggleGroup::TIMED_RESET, mask);
  set_number(timed_reset_form, 9, mask == IMAGE_MASK_6 ? byte_at(KILL_TIMER_ADDRESS) / TIMER_TENTHS : 0);
}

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
  row.valid_scan = e.valid_scan ? 1 : 0;
  row.community_repeater = e.community_repeater ? 1 : 0;
  row.selcall = e.selcall ? 1 : 0;
  row.power = e.low_power ? 0 : 1;
}

}  // namespace

void decode_channels(uint16_t mask) {
  for (ChannelRow& row : channel_rows) {
    const int16_t number = row.channel_number;
    row = ChannelRow{};
    row.channel_number = number;
  }
  const ChannelRange range = find_channel_range(mask, read_image_configuration(image()), french_options_on());
  for (int c = range.first; c <= range.last; ++c) {
    if (c < 0 || static_cast<size_t>(c) >= CHANNEL_ROW_COUNT) continue;
    decode_channel(channel_rows[static_cast<size_t>(c)], read_channel_entry(image(), channel_entry_address(c, range)));
  }
}

void decode_image(uint16_t mask) {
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
