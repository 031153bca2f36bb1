#include "programmer/control_checks.h"

#include <algorithm>
#include <array>

#include "forms/messages.h"
#include "personality/forms.h"
#include "personality/options.h"
#include "personality/radio_link.h"
#include "platform/boxes.h"
#include "platform/format.h"
#include "programmer/rules.h"

namespace programmer {
namespace {

namespace pf = personality;
using forms::FieldRecord;
using forms::FormRecord;

constexpr std::array<const char*, 6> SUPPORTED_CONTROL_CODES = {
    "7741 509 21600", "7741 509 21730", "7741 509 22150",
    "7741 509 22330", "7741 509 88021", "7741 509 23010"};

constexpr int16_t MSG_NO_RX_CHANNEL = 391, MSG_UNSUPPORTED = 383;
constexpr int16_t MSG_EXTERNAL_ALARM_DECODE = 321, MSG_COVERT_MIC = 322, MSG_ALARM_REPEAT = 346,
                  MSG_EXTERNAL_ALARM_INPUT = 323, MSG_ON_OFF_DISPLAY = 324, MSG_64_CHANNELS = 325,
                  MSG_CRADLE = 356, MSG_SEND_KEYS_REPEATER = 326, MSG_VARIABLE_DIGITS = 350;
constexpr int KEY_CTCSS_DISABLE = 12, KEY_EXTERNAL_ALERT = 13, KEY_REPEATER_SELECT = 14;

FieldRecord* field_of(FormRecord* form, int i) {
  return (form && i >= 0 && i < static_cast<int>(form->fields.size())) ? &form->fields[static_cast<size_t>(i)]
                                                                        : nullptr;
}

bool on(FormRecord* form, int i) {
  FieldRecord* f = field_of(form, i);
  uint8_t* v = f ? f->ByteValue() : nullptr;
  return v && *v != 0;
}

void set_toggle(FormRecord* form, int i, uint8_t value) {
  if (FieldRecord* f = field_of(form, i))
    if (uint8_t* v = f->ByteValue()) *v = value;
}

std::string text_of(FormRecord* form, int i) {
  FieldRecord* f = field_of(form, i);
  std::string* t = f ? f->TextValue() : nullptr;
  return t ? *t : std::string();
}

void clear_text(FormRecord* form, int i) {
  if (FieldRecord* f = field_of(form, i))
    if (std::string* t = f->TextValue()) t->clear();
}

void clear_if_zero(FormRecord* form, int i) {
  if (text_of(form, i) == "0") clear_text(form, i);
}

int option_of(FormRecord* form, int i) {
  FieldRecord* f = field_of(form, i);
  return f ? pf::find_option_index(*f) : -1;
}

int32_t number_of(FormRecord* form, int i) {
  FieldRecord* f = field_of(form, i);
  if (!f) return 0;
  if (int16_t* v = f->IntValue()) return *v;
  if (int32_t* v = f->LongValue()) return *v;
  if (uint8_t* v = f->ByteValue()) return *v;
  return 0;
}

void set_number(FormRecord* form, int i, int32_t value) {
  FieldRecord* f = field_of(form, i);
  if (!f) return;
  if (int16_t* v = f->IntValue()) *v = static_cast<int16_t>(value);
  else if (int32_t* v2 = f->LongValue()) *v2 = value;
  else if (uint8_t* v3 = f->ByteValue()) *v3 = static_cast<uint8_t>(value);
}

bool row_zero_used() {
  const pf::ChannelRow& r = pf::channel_rows[0];
  return r.rx_valid || r.rx_lockout || r.tx_valid || r.tx_lockout || r.selcall || r.community_repeater || r.power ||
         r.valid_scan || r.rx_ctcss != ' ' || r.tx_ctcss != ' ';
}

bool send_key_selected() { return is_key_function_selected(KEY_SEND_1) || is_key_function_selected(KEY_SEND_2); }

int16_t read_code(int16_t& status, std::string& code) {
  uint8_t b[3] = {};
  for (int i = 0; i < 3; ++i) {
    status = pf::read_radio_byte(static_cast<uint16_t>(pf::CONTROL_CODE_ADDRESS + i), b[i]);
    if (status != pf::LINK_OK) return -1;
  }
  code = control_program_code(b[0], b[1], b[2]);
  return 0;
}

}  // namespace

std::string control_program_code(uint8_t b1, uint8_t b2, uint8_t b3) {
  return platform::FormatText("7741 509 %02x%02x%01x", {b1, b2, b3 & 0x0F});
}

bool is_supported_control_code(const std::string& code) {
  return std::find(SUPPORTED_CONTROL_CODES.begin(), SUPPORTED_CONTROL_CODES.end(), code) !=
         SUPPORTED_CONTROL_CODES.end();
}

int16_t read_radio_mask_type(int16_t& status) {
  std::string code;
  if (read_code(status, code) != 0) return -1;
  return code.substr(9) == "88021" ? 6 : 4;
}

void empty_reset_decode_identity() { clear_text(pf::decode_form, 2); }

int16_t check_before_programming(int16_t& status, bool& empty_reset_identity) {
  empty_reset_identity = false;
  if (std::none_of(pf::channel_rows.begin(), pf::channel_rows.end(), [](const pf::ChannelRow& r) { return r.rx_valid == 1; })) {
    platform::ShowMessage(MSG_NO_RX_CHANNEL, 0, 0);
    status = -1;
    return -1;
  }
  std::string code;
  if (read_code(status, code) != 0) return -1;
  if (!is_supported_control_code(code)) {
    platform::ShowMessage(MSG_UNSUPPORTED, 0, 0, {code});
    return -2;
  }
  const std::string digits = code.substr(9);
  int16_t result = 0;
  auto refuse = [&](int16_t message) {
    platform::ShowMessage(message, 0, 0, {code});
    result = -2;
  };
  if (digits == "21600" || digits == "21730" || digits == "22150" || digits == "22330") {
    // Taken effect only once the write goes ahead: a refused write keeps
    // the technician's identity.
    const std::string individual = text_of(pf::decode_form, 0);
    if (!individual.empty() && text_of(pf::decode_form, 2).rfind(individual, 0) == 0) empty_reset_identity = true;
  }
  if (digits == "21600") {
    for (int f : {11, 12, 28, 33})
      if (on(pf::decode_form, f)) refuse(MSG_EXTERNAL_ALARM_DECODE);
    if (on(pf::alarm_form, 5)) refuse(MSG_COVERT_MIC);
    if (number_of(pf::alarm_form, 6) == 1) refuse(MSG_ALARM_REPEAT);
    if (on(pf::alarm_form, 7)) refuse(MSG_EXTERNAL_ALARM_INPUT);
    if (option_of(pf::alarm_form, 3) == 2) refuse(MSG_ON_OFF_DISPLAY);
    if (option_of(pf::factory_form, 4) == 1) refuse(MSG_64_CHANNELS);
    if ((on(pf::microphone_form, 11) && on(pf::microphone_form, 12)) ||
        (on(pf::microphone_form, 17) && on(pf::microphone_form, 18)))
      refuse(MSG_CRADLE);
    bool repeater_send = std::any_of(pf::channel_rows.begin(), pf::channel_rows.end(),
                                     [](const pf::ChannelRow& r) { return r.community_repeater && r.selcall; });
    if (repeater_send && send_key_selected()) refuse(MSG_SEND_KEYS_REPEATER);
  } else if (digits == "21730") {
    if (number_of(pf::alarm_form, 6) == 1) refuse(MSG_ALARM_REPEAT);
    for (int f : {0, 1, 2}) {
      std::string id = text_of(pf::decode_form, f).substr(0, 8);
      if (std::count(id.begin(), id.end(), 'V') > 1) {
        refuse(MSG_VARIABLE_DIGITS);
        break;
      }
    }
  } else if (digits == "22330") {
    bool all_set = std::any_of(pf::channel_rows.begin(), pf::channel_rows.end(), [](const pf::ChannelRow& r) {
      return r.rx_valid && r.tx_valid && r.selcall && r.community_repeater;
    });
    if (send_key_selected() && all_set) refuse(MSG_SEND_KEYS_REPEATER);
  }
  return result;
}

bool are_mask6_options_used() {
  if (text_of(pf::alarm_form, 0) == "0" || on(pf::alarm_form, 2) || on(pf::alarm_form, 8)) return true;
  if (mobile_configuration == 0 && row_zero_used()) return true;
  if (on(pf::decode_form, 13)) return true;
  if (on(pf::french_form, 0) || on(pf::french_form, 1) || on(pf::french_form, 2)) return true;
  if (number_of(pf::french_form, 3) != 1) return true;
  if (!text_of(pf::french_form, 5).empty() || !text_of(pf::french_form, 7).empty()) return true;
  if (option_of(pf::french_form, 6) > 0 || option_of(pf::french_form, 8) > 0) return true;
  if (on(pf::french_form, 9) || number_of(pf::french_form, 10) != 0) return true;
  for (int f : {4, 11, 18, 12, 19})
    if (on(pf::selcall_form, f)) return true;
  if (is_key_function_selected(KEY_CTCSS_DISABLE) || is_key_function_selected(KEY_EXTERNAL_ALERT) ||
      is_key_function_selected(KEY_REPEATER_SELECT))
    return true;
  if (number_of(pf::microphone_form, 4) != 0 || number_of(pf::microphone_form, 5) != 0) return true;
  for (int f = 1; f <= 11; ++f)
    if (text_of(pf::scan_group_form, f) == "0") return true;
  if (on(pf::timed_reset_form, 7) || on(pf::timed_reset_form, 8) || number_of(pf::timed_reset_form, 9) != 0) return true;
  return false;
}

void clear_mask6_options() {
  clear_if_zero(pf::alarm_form, 0);
  set_toggle(pf::alarm_form, 2, 0);
  set_toggle(pf::alarm_form, 8, 0);
  pf::channel_rows[0] = pf::ChannelRow{};
  pf::channel_rows[0].channel_number = 0;
  set_toggle(pf::decode_form, 13, 0);
  for (int f : {0, 1, 2, 9}) set_toggle(pf::french_form, f, 0);
  set_number(pf::french_form, 3, 1);
  clear_text(pf::french_form, 5);
  clear_text(pf::french_form, 7);
  for (int f : {6, 8})
    if (FieldRecord* field = field_of(pf::french_form, f)) pf::select_option(*field, 0);
  set_number(pf::french_form, 10, 0);
  for (int f : {4, 11, 18, 12, 19}) set_toggle(pf::selcall_form, f, 0);
  for (int k = 1; k <= 4; ++k) {
    int option = option_of(pf::key_function_form, k);
    if (option == KEY_CTCSS_DISABLE || option == KEY_EXTERNAL_ALERT || option == KEY_REPEATER_SELECT)
      pf::select_option(*field_of(pf::key_function_form, k), 0);
  }
  set_number(pf::microphone_form, 4, 0);
  set_number(pf::microphone_form, 5, 0);
  for (int f = 1; f <= 11; ++f) clear_if_zero(pf::scan_group_form, f);
  set_toggle(pf::timed_reset_form, 7, 0);
  set_toggle(pf::timed_reset_form, 8, 0);
  set_number(pf::timed_reset_form, 9, 0);
  clear_if_zero(pf::general_channel_form, 0);
  apply_option_rules(0);
}

}  // namespace programmer
