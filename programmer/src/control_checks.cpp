/*
 * Decides whether the personality may be written to the radio whose control program code it reads
 * over the link. check_before_programming gives 0 to go ahead, -1 when no channel receives or the
 * link read fails, and -2 when the code is not supported or clashes with an option in use. Two
 * further functions deal with the mask 6 options: one looks for any in use, the other puts them
 * back to rest values and reapplies the option rules. All of them work on the shared form records
 * and channel rows.
 */
#include "programmer/control_checks.h"

#include <algorithm>
#include <array>

#include "catalogue/radioprog.h"
#include "forms/messages.h"
#include "personality/field_values.h"
#include "personality/forms.h"
#include "personality/options.h"
#include "personality/radio_link.h"
#include "platform/boxes.h"
#include "platform/format.h"
#include "programmer/rules.h"

namespace programmer {

using namespace radioprog_catalogue;

namespace {

namespace pf = personality;
using forms::FormRecord;

// Matched as whole strings, so each entry has to keep the exact shape that control_program_code
// builds, blanks included.
constexpr std::array<const char*, 6> SUPPORTED_CONTROL_CODES = {
    "7741 509 21600", "7741 509 21730", "7741 509 22150",
    "7741 509 22330", "7741 509 88021", "7741 509 23010"};

using pf::is_on;
using pf::number_of;
using pf::option_of;
using pf::set_number;
using pf::set_option;
using pf::set_toggle;
using pf::text_of;
using Alarm = pf::AlarmField;
using Decode = pf::DecodeField;
using French = pf::FrenchField;
using Microphone = pf::MicrophoneField;
using Selcall = pf::SelcallField;
using TimedReset = pf::TimedResetField;

void clear_text(FormRecord* form, int i) { pf::set_text(form, i, std::string()); }

// Only the exact text 0 is dropped; other channels, and an empty field, stay as they are.
void clear_if_zero(FormRecord* form, int i) {
  if (text_of(form, i) == "0") clear_text(form, i);
}

// The Mask 6 toggles of the General Selcall Options form.
constexpr int MASK6_SELCALL_TOGGLES[] = {Selcall::EXTENDED_FIRST_TONE, Selcall::SEND_1_FRENCH_ENCODING,
                                         Selcall::SEND_2_FRENCH_ENCODING, Selcall::SEND_1_START_TIMED_RESET,
                                         Selcall::SEND_2_START_TIMED_RESET};

// The two tone members rest at a blank, the others at zero. The channel number is left out, as it
// is no sign of use.
bool row_zero_used() {
  const pf::ChannelRow& r = pf::channel_rows[0];
  return r.rx_valid || r.rx_lockout || r.tx_valid || r.tx_lockout || r.selcall || r.community_repeater || r.power ||
         r.valid_scan || r.rx_ctcss != ' ' || r.tx_ctcss != ' ';
}

bool send_key_selected() { return is_key_function_selected(KEY_SEND_1) || is_key_function_selected(KEY_SEND_2); }

// Stops at the first byte that fails, leaving the link's status for the caller and code untouched.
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

// The bytes are written as hexadecimal digits, with only the low half of the third: 0x88, 0x02 and
// 0x01 give 7741 509 88021.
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
  // The first 9 characters are the part number and its blanks, so substr(9) leaves the five
  // digits. Any code but 88021 counts as type 4, supported or not.
  return code.substr(9) == "88021" ? 6 : 4;
}

void empty_reset_decode_identity() { clear_text(pf::decode_form, Decode::RESET_IDENTITY); }

int16_t check_before_programming(int16_t& status, bool& empty_reset_identity) {
  empty_reset_identity = false;
  // Tested before the link is used, so this refusal needs no radio.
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
  // Notes a refusal without leaving, so that several clashes can be shown in one attempt, each in
  // its own message.
  auto refuse = [&](int16_t message) {
    platform::ShowMessage(message, 0, 0, {code});
    result = -2;
  };
  if (digits == "21600" || digits == "21730" || digits == "22150" || digits == "22330") {
    // Taken effect only once the write goes ahead: a refused write keeps
    // the technician's identity.
    const std::string_view individual = text_of(pf::decode_form, Decode::INDIVIDUAL_IDENTITY);
    // Every text starts with an empty one, so an empty individual identity has to be ruled out
    // first. With 123 as the individual identity, a reset identity of 1234 sets the flag and 124
    // does not.
    if (!individual.empty() && text_of(pf::decode_form, Decode::RESET_IDENTITY).starts_with(individual))
      empty_reset_identity = true;
  }
  if (digits == "21600") {
    for (int f : {Decode::INDIVIDUAL_EXT_OUTPUT_ON, Decode::INDIVIDUAL_EXT_OUTPUT_TIMED, Decode::RESET_EXT_OUTPUT_OFF,
                  Decode::REMOTE_RESET_EXT_OUTPUT_OFF})
      if (is_on(pf::decode_form, f)) refuse(MSG_EXTERNAL_ALARM_DECODE);
    if (is_on(pf::alarm_form, Alarm::COVERT_MICROPHONE)) refuse(MSG_COVERT_MIC);
    if (number_of(pf::alarm_form, Alarm::EMERGENCY_REPEAT) == 1) refuse(MSG_ALARM_REPEAT);
    if (is_on(pf::alarm_form, Alarm::INITIATED_EXTERNALLY)) refuse(MSG_EXTERNAL_ALARM_INPUT);
    if (option_of(pf::alarm_form, Alarm::DISPLAY_MODE) == 2) refuse(MSG_ON_OFF_DISPLAY);
    if (option_of(pf::factory_form, pf::FactoryField::CONFIGURATION) == 1) refuse(MSG_64_CHANNELS);
    // Each cradle action passes alone; the clash is timed reset and on-call both chosen for the
    // same movement.
    if ((is_on(pf::microphone_form, Microphone::REMOVE_CRADLE_DISABLE_TIMED_RESET) &&
         is_on(pf::microphone_form, Microphone::REMOVE_CRADLE_SET_ON_CALL)) ||
        (is_on(pf::microphone_form, Microphone::REPLACE_CRADLE_ENABLE_TIMED_RESET) &&
         is_on(pf::microphone_form, Microphone::REPLACE_CRADLE_CLEAR_ON_CALL)))
      refuse(MSG_CRADLE);
    // A channel with both repeater and selcall is only half of the clash: without a Send function
    // on a key it passes.
    bool repeater_send = std::any_of(pf::channel_rows.begin(), pf::channel_rows.end(),
                                     [](const pf::ChannelRow& r) { return r.community_repeater && r.selcall; });
    if (repeater_send && send_key_selected()) refuse(MSG_SEND_KEYS_REPEATER);
  } else if (digits == "21730") {
    if (number_of(pf::alarm_form, Alarm::EMERGENCY_REPEAT) == 1) refuse(MSG_ALARM_REPEAT);
    for (int f : {Decode::INDIVIDUAL_IDENTITY, Decode::GROUP_IDENTITY, Decode::RESET_IDENTITY}) {
      const std::string_view id = text_of(pf::decode_form, f).substr(0, 8);
      // Only the first 8 characters count. 1V3V has two and is refused, 1V34 passes; the break
      // keeps several such identities to one message.
      if (std::count(id.begin(), id.end(), 'V') > 1) {
        refuse(MSG_VARIABLE_DIGITS);
        break;
      }
    }
  } else if (digits == "22330") {
    // Narrower than for 21600: the channel must also both receive and transmit before its repeater
    // and selcall count.
    bool all_set = std::any_of(pf::channel_rows.begin(), pf::channel_rows.end(), [](const pf::ChannelRow& r) {
      return r.rx_valid && r.tx_valid && r.selcall && r.community_repeater;
    });
    if (send_key_selected() && all_set) refuse(MSG_SEND_KEYS_REPEATER);
  }
  return result;
}

// The values tested against are the ones clear_mask6_options sets, so an option added to one
// belongs in the other too. The first option found in use ends the search.
bool are_mask6_options_used() {
  if (text_of(pf::alarm_form, Alarm::ALARM_CHANNEL) == "0" || is_on(pf::alarm_form, Alarm::FRENCH_ENCODING) ||
      is_on(pf::alarm_form, Alarm::EXIT_ON_POWER_OFF_ON))
    return true;
  // Row 0 counts as used only in configuration 0, while the clearing resets it in any.
  if (mobile_configuration == 0 && row_zero_used()) return true;
  if (is_on(pf::decode_form, Decode::INDIVIDUAL_EXT_OUTPUT_URGENT)) return true;
  if (is_on(pf::french_form, French::FRENCH_DECODING) || is_on(pf::french_form, French::CALLER_IDENTITY_FIRST) ||
      is_on(pf::french_form, French::ENCODE_REPEATER_IDENTITY))
    return true;
  // This number rests at 1, not 0.
  if (number_of(pf::french_form, French::POWER_ON_REPEATER) != 1) return true;
  if (!text_of(pf::french_form, French::REPEATER_IDENTITY_1).empty() ||
      !text_of(pf::french_form, French::REPEATER_IDENTITY_2).empty())
    return true;
  if (option_of(pf::french_form, French::REPEATER_1_TONE_PERIOD) > 0 ||
      option_of(pf::french_form, French::REPEATER_2_TONE_PERIOD) > 0)
    return true;
  if (is_on(pf::french_form, French::CALLED_PARTY_ONLY) || number_of(pf::french_form, French::IGNORE_TIMER) != 0)
    return true;
  for (int f : MASK6_SELCALL_TOGGLES)
    if (is_on(pf::selcall_form, f)) return true;
  if (is_key_function_selected(KEY_CTCSS_DISABLE) || is_key_function_selected(KEY_EXTERNAL_ALERT) ||
      is_key_function_selected(KEY_REPEATER_SELECT))
    return true;
  if (number_of(pf::microphone_form, Microphone::CONVERSATION_TIMER) != 0 ||
      number_of(pf::microphone_form, Microphone::RE_CONVERSATION_TIMER) != 0)
    return true;
  // These fields hold channel numbers as text, and one that names channel 0 is enough. The loop
  // needs the scan group's field numbers to be consecutive.
  for (int f = pf::ScanGroupField::PRIORITY_CHANNEL; f <= pf::ScanGroupField::SCAN_CHANNEL_10; ++f)
    if (text_of(pf::scan_group_form, f) == "0") return true;
  if (is_on(pf::timed_reset_form, TimedReset::EXT_OUTPUT_OFF) || is_on(pf::timed_reset_form, TimedReset::KILL_FEATURE) ||
      number_of(pf::timed_reset_form, TimedReset::KILL_TIMER) != 0)
    return true;
  return false;
}

void clear_mask6_options() {
  clear_if_zero(pf::alarm_form, Alarm::ALARM_CHANNEL);
  set_toggle(pf::alarm_form, Alarm::FRENCH_ENCODING, false);
  set_toggle(pf::alarm_form, Alarm::EXIT_ON_POWER_OFF_ON, false);
  pf::channel_rows[0] = pf::ChannelRow{};
  pf::channel_rows[0].channel_number = 0;
  set_toggle(pf::decode_form, Decode::INDIVIDUAL_EXT_OUTPUT_URGENT, false);
  for (int f : {French::FRENCH_DECODING, French::CALLER_IDENTITY_FIRST, French::ENCODE_REPEATER_IDENTITY,
                French::CALLED_PARTY_ONLY})
    set_toggle(pf::french_form, f, false);
  set_number(pf::french_form, French::POWER_ON_REPEATER, 1);
  clear_text(pf::french_form, French::REPEATER_IDENTITY_1);
  clear_text(pf::french_form, French::REPEATER_IDENTITY_2);
  set_option(pf::french_form, French::REPEATER_1_TONE_PERIOD, 0);
  set_option(pf::french_form, French::REPEATER_2_TONE_PERIOD, 0);
  set_number(pf::french_form, French::IGNORE_TIMER, 0);
  for (int f : MASK6_SELCALL_TOGGLES) set_toggle(pf::selcall_form, f, false);
  // Only keys with one of the three functions go back to option 0; the rest keep what they have.
  for (int k = pf::KeyFunctionField::KEY_1; k <= pf::KeyFunctionField::KEY_4; ++k) {
    const int option = option_of(pf::key_function_form, k);
    if (option == KEY_CTCSS_DISABLE || option == KEY_EXTERNAL_ALERT || option == KEY_REPEATER_SELECT)
      set_option(pf::key_function_form, k, 0);
  }
  set_number(pf::microphone_form, Microphone::CONVERSATION_TIMER, 0);
  set_number(pf::microphone_form, Microphone::RE_CONVERSATION_TIMER, 0);
  for (int f = pf::ScanGroupField::PRIORITY_CHANNEL; f <= pf::ScanGroupField::SCAN_CHANNEL_10; ++f)
    clear_if_zero(pf::scan_group_form, f);
  set_toggle(pf::timed_reset_form, TimedReset::EXT_OUTPUT_OFF, false);
  set_toggle(pf::timed_reset_form, TimedReset::KILL_FEATURE, false);
  set_number(pf::timed_reset_form, TimedReset::KILL_TIMER, 0);
  clear_if_zero(pf::general_channel_form, pf::GeneralChannelField::POWER_ON_CHANNEL);
  // Comes last, so that the rules work on the values just cleared.
  apply_option_rules(0);
}

}  // namespace programmer
