#include "programmer/option_rules.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "catalogue/radioprog.h"
#include "forms/messages.h"
#include "personality/codec.h"
#include "personality/field_values.h"
#include "personality/forms.h"
#include "personality/signal_plan.h"
#include "programmer/channel_window.h"
#include "programmer/radioprog.h"
#include "programmer/rules.h"

namespace programmer {

using namespace radioprog_catalogue;

namespace {

namespace pf = personality;
using forms::FieldRecord;
using forms::FormRecord;
using pf::field_of;
using pf::is_on;
using Alarm = pf::AlarmField;
using Decode = pf::DecodeField;
using Encode = pf::EncodeField;
using Factory = pf::FactoryField;
using French = pf::FrenchField;
using GeneralChannel = pf::GeneralChannelField;
using Hardware = pf::HardwareField;
using Key = pf::KeyFunctionField;
using Microphone = pf::MicrophoneField;
using ScanGroup = pf::ScanGroupField;
using Selcall = pf::SelcallField;
using TimedReset = pf::TimedResetField;

// 2 to the power 20 is 1048576, so this is the largest serial number that fits.
constexpr int32_t SERIAL_NUMBER_MAX = 1048575;  // 20 bits
// The last two codes of 16 bits are no plan's.
constexpr uint32_t APPLICATION_CODE_MAX = 65533;
constexpr int32_t STATUS_MAX = 99, KILL_TIMER_MAX = 25, BYTE_MAX = 255;
// Disabled with the label hidden too: set_field_enabled never undoes it.
constexpr uint16_t KEPT_DISABLED = forms::FIELD_OPT_DISABLED | forms::FIELD_OPT_HIDE_LABEL;
// Channel numbers index channel_rows directly, so this is the highest number that has a row.
constexpr int LAST_CHANNEL = static_cast<int>(pf::CHANNEL_ROW_COUNT) - 1;
constexpr const char* NO_FREQUENCY = "00000000";

// Null selects the standard pf::apply_signalling_plan; the choice is made anew on each call of
// apply_plan.
PlanApplier g_plan_applier = nullptr;

void apply_plan() { (g_plan_applier ? g_plan_applier : pf::apply_signalling_plan)(); }

// Read from the hardware form on each call, so the rules see a toggle as it stands now.
bool selcall_fitted() { return is_on(pf::hardware_form, Hardware::SELCALL_FITTED); }
bool ctcss_fitted() { return is_on(pf::hardware_form, Hardware::CTCSS_FITTED); }
// Depends on mobile_configuration being current, which is why the validators reread it before any
// rule asks.
bool nine_channels() { return mobile_configuration == 0; }

// --- Field states -------------------------------------------------------------------------

void enable_fields(FormRecord* form, int first, int last, bool enable) {
  // Both ends are included, and an index that field_of cannot resolve is skipped. If first lies
  // above last, nothing happens.
  for (int i = first; i <= last; ++i)
    if (FieldRecord* f = field_of(form, i)) set_field_enabled(*f, !enable);
}
void enable_field(FormRecord* form, int field, bool enable) { enable_fields(form, field, field, enable); }
void enable_fields(FormRecord* form, std::initializer_list<int> fields, bool enable) {
  for (int i : fields) enable_field(form, i, enable);
}
template <size_t N>
void enable_fields(FormRecord* form, const std::array<int, N>& fields, bool enable) {
  for (int i : fields) enable_field(form, i, enable);
}
void enable_form(FormRecord* form, bool enable) {
  // A form without fields gives a last index of -1, so the range is empty; a null form is ignored.
  if (form) enable_fields(form, 0, static_cast<int>(form->fields.size()) - 1, enable);
}

void add_options(FormRecord* form, int field, uint16_t bits) {
  // Only adds bits, so options the field already has are kept.
  if (FieldRecord* f = field_of(form, field)) f->options |= bits;
}
void remove_options(FormRecord* form, int field, uint16_t bits) {
  // The inverted mask is cut back to 16 bits because ~ works on the promoted int.
  if (FieldRecord* f = field_of(form, field)) f->options &= static_cast<uint16_t>(~bits);
}

// The option word of one member of every channel's row, for rows that pass.
template <typename Pass>
void set_channel_words(pf::ChannelMember member, bool enable, Pass pass) {
  // Rows that do not pass keep their word as it was; they are not given the opposite state.
  // Enabling for receiving channels therefore leaves the others alone, and switching a member off
  // everywhere takes any_channel.
  for (int ch = 0; ch <= LAST_CHANNEL; ++ch) {
    if (!pass(pf::channel_rows[static_cast<size_t>(ch)])) continue;
    uint16_t& word = pf::channel_field_states[static_cast<size_t>(ch)][static_cast<size_t>(member)];
    // Only the disabled bit changes; the other bits of the word are preserved.
    if (enable) word &= static_cast<uint16_t>(~forms::FIELD_OPT_DISABLED);
    else word |= forms::FIELD_OPT_DISABLED;
  }
  // The view shows the words as they were.
  mark_channel_table_changed();
}
bool any_channel(const pf::ChannelRow&) { return true; }
bool receives(const pf::ChannelRow& row) { return row.rx_valid != 0; }

// --- Channel numbers ----------------------------------------------------------------------

bool is_decimal(std::string_view text) {
  // Empty text passes, since there is no character to refuse; the caller deals with it separately.
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The channel-number rule up to the channel's own condition: `row` is the
// channel still to check, null when the rule has decided (`message`).
struct ChannelEntry {
  // 0 when there is no objection, otherwise the number of the message to show.
  int16_t message = 0;
  const pf::ChannelRow* row = nullptr;
};

// Turns the text of a channel field into a row to test or a final verdict. On 9 channels "12"
// gives the over-9 message; on the larger configuration "65" gives the over-64 message. A field
// that is missing or holds no text is accepted without a row.
ChannelEntry read_channel_entry(FormRecord& form, int field) {
  FieldRecord* f = field_of(&form, field);
  std::string* text = f ? f->TextValue() : nullptr;
  if (!text) return {};
  if (!is_decimal(*text)) return {MSG_CHANNEL_NOT_FOR_OPTION};
  // Changes the field's own text, even if the number is refused below. The scan group rules
  // compare channel fields as text, so they rely on a uniform spelling.
  strip_leading_zero(*text);
  const int n = pf::parse_channel_number(*text);
  if (nine_channels() && n > 9) return {MSG_CHANNEL_OVER_9};
  if (!nine_channels() && n > 64) return {MSG_CHANNEL_OVER_64};
  // An empty field that gets this far means no channel is chosen: accepted, with no row for the
  // caller to test.
  if (text->empty()) return {};
  // Guards the array index below, whatever number of rows the table has.
  if (n > LAST_CHANNEL) return {MSG_CHANNEL_NOT_FOR_OPTION};
  return {0, &pf::channel_rows[static_cast<size_t>(n)]};
}

// `fits` is asked only when there is a row, so it never sees an empty or already refused entry.
int16_t check_channel_number(FormRecord& form, int field, bool (*fits)(const pf::ChannelRow&)) {
  ChannelEntry entry = read_channel_entry(form, field);
  if (entry.row && !fits(*entry.row)) return MSG_CHANNEL_NOT_FOR_OPTION;
  return entry.message;
}

// An alarm channel must transmit, receive and have selcall, a stricter demand than the receive
// test used for the power-on channel.
bool can_raise_alarm(const pf::ChannelRow& row) { return row.tx_valid && row.rx_valid && row.selcall; }

// A channel field's number as its encoder reads it.
int channel_number_of(FormRecord* form, int field) { return pf::parse_channel_number(pf::text_of(form, field)); }

// The limit itself is allowed: with a high of 255, 255 passes, while 256 and -1 give the message.
int16_t check_range(FormRecord& form, int field, int32_t high, int16_t message) {
  const int32_t v = pf::number_of(&form, field);
  return v < 0 || v > high ? message : 0;
}

// Redraws last, after the rule has made its changes. Storing 0 also wipes out the error of an
// earlier check.
int16_t finish(int16_t result, int16_t show) {
  validation_error = static_cast<uint16_t>(result);
  if (show) forms::RedrawForm(true);
  return result;
}

// The validators all start from the Factory form's configuration (and,
// where they need it, band).
void read_factory_words(bool band = true) {
  // Comes first because nine_channels, and with it much of the rules, reads the value refreshed
  // here.
  read_channel_configuration(mobile_configuration);
  if (band) read_frequency_band(frequency_band_index);
}

// --- Key functions ------------------------------------------------------------------------

// The options of a Send key follow whether a key has that function.
void follow_send_key(bool selected, int first, int french_encoding, int start_timed_reset) {
  // Treats `first` to `start_timed_reset` as one run of field indexes, so the order of the Selcall
  // fields matters. Without the key the whole run is switched together; with it, the French and
  // timed reset fields have conditions of their own.
  if (!selected) {
    enable_fields(pf::selcall_form, first, start_timed_reset, false);
    return;
  }
  enable_fields(pf::selcall_form, first, french_encoding - 1, true);
  // On 9 channels the French field is left in its present state here, not switched off. The same
  // goes for the timed reset field below when one of the two decode options is on.
  if (!nine_channels()) enable_field(pf::selcall_form, french_encoding, true);
  if (!is_on(pf::decode_form, Decode::INDIVIDUAL_DELAYED_ACK) &&
      !is_on(pf::decode_form, Decode::INDIVIDUAL_EXT_OUTPUT_TIMED))
    enable_field(pf::selcall_form, start_timed_reset, true);
}

// Brings the send options, the scan group form and the scan column of the channel table into line
// with the keys as they are now set. It looks at the keys themselves rather than at the one just
// edited, so a function that was taken off a key is noticed too.
void follow_key_functions() {
  follow_send_key(is_key_function_selected(KEY_SEND_1), Selcall::SEND_1_UNMUTE_SELCALL, Selcall::SEND_1_FRENCH_ENCODING,
                  Selcall::SEND_1_START_TIMED_RESET);
  follow_send_key(is_key_function_selected(KEY_SEND_2), Selcall::SEND_2_UNMUTE_SELCALL, Selcall::SEND_2_FRENCH_ENCODING,
                  Selcall::SEND_2_START_TIMED_RESET);
  const bool scan = is_key_function_selected(KEY_SCAN);
  enable_form(pf::scan_group_form, scan);
  // Only receiving channels are opened for scanning, but all are closed when no key scans,
  // including those that no longer receive.
  if (scan) set_channel_words(pf::CH_VALID_SCAN, true, receives);
  else set_channel_words(pf::CH_VALID_SCAN, false, any_channel);
}

// Returns one message although several rules may object: later tests overwrite earlier ones unless
// they ask for a result of 0 first.
int16_t check_key_function(int function) {
  int16_t result = 0;
  const bool selcall = selcall_fitted(), ctcss = ctcss_fitted();
  if (!selcall) {
    if (function == KEY_SEND_1 || function == KEY_SEND_2) result = MSG_SEND_KEY_NEEDS_SELCALL;
    else if (function == KEY_INDIVIDUAL_TRANSPOND) result = MSG_TRANSPOND_NEEDS_SELCALL;
    else if (function == KEY_EXTERNAL_ALERT) result = MSG_EXTERNAL_ALERT_KEY;
    else if (function == KEY_REPEATER_SELECT) result = MSG_REPEATER_KEY;
  }
  if (!ctcss && function == KEY_CTCSS_DISABLE) result = MSG_CTCSS_KEY;
  // Either kind of hardware is enough to rule out this function, so a radio with CTCSS but no
  // selcall refuses it too.
  if ((selcall || ctcss) && function == KEY_SQUELCH_DEFEAT) result = MSG_SQUELCH_DEFEAT_KEY;
  // Runs only without an earlier objection. A repeater key on a 9-channel radio without selcall
  // therefore reports the missing selcall, not the number of channels.
  if (nine_channels() && result == 0 &&
      (function == KEY_PRIORITY_CHANNEL || function == KEY_SCAN_ADD_DELETE || function == KEY_REPEATER_SELECT))
    result = MSG_KEY_NOT_ON_9_CHANNELS;
  // Looks at the keys together, so this clash is reported whichever key is being checked, in place
  // of any message found above.
  if (is_key_function_selected(KEY_ALARM) && is_key_function_selected(KEY_AUXILIARY)) result = MSG_ALARM_AND_AUXILIARY;
  if (result == 0) follow_key_functions();
  // Has no test for an earlier result, so for an alarm key this message replaces the others.
  if (function == KEY_ALARM && is_on(pf::alarm_form, Alarm::INITIATED_EXTERNALLY)) result = MSG_ALARM_KEY_AND_EXTERNAL;
  return result;
}

// --- Factory rules ------------------------------------------------------------------------

void clear_channel_over_9(FormRecord* form, int field) {
  // A number up to 9 stays: "9" is kept, "10" is emptied.
  if (channel_number_of(form, field) > 9) pf::set_text(form, field, "");
}

// Moves the forms to the limits of the chosen configuration. Besides changing field states, the
// 9-channel branch erases channel numbers and key functions, and switching back does not bring
// those values back.
void apply_configuration_rule() {
  // Has to precede nine_channels, since the configuration may be the very field that was just
  // edited.
  read_channel_configuration(mobile_configuration);
  if (nine_channels()) {
    add_options(pf::key_function_form, Key::KEY_4, KEPT_DISABLED);
    // With five plus one selected, the power-on status is left as it is even on 9 channels.
    if (!is_on(pf::selcall_form, Selcall::FIVE_PLUS_ONE))
      add_options(pf::general_channel_form, GeneralChannel::POWER_ON_STATUS, KEPT_DISABLED);
    // This option runs the other way round: its restriction is lifted on 9 channels and imposed on
    // the larger configuration.
    remove_options(pf::scan_group_form, ScanGroup::SCAN_CHANGES_PRIORITY, KEPT_DISABLED);
    // The French options need more than 9 channels.
    enable_form(pf::french_form, false);
    enable_field(pf::alarm_form, Alarm::FRENCH_ENCODING, false);
    enable_fields(pf::selcall_form, {Selcall::SEND_1_FRENCH_ENCODING, Selcall::SEND_2_FRENCH_ENCODING}, false);
    clear_channel_over_9(pf::alarm_form, Alarm::ALARM_CHANNEL);
    clear_channel_over_9(pf::general_channel_form, GeneralChannel::POWER_ON_CHANNEL);
    // check_key_function refuses these two functions on 9 channels, so keys that already hold one
    // are set to nothing. Key 4 is skipped because it is kept disabled above.
    for (int key : {Key::KEY_1, Key::KEY_2, Key::KEY_3}) {
      const int function = pf::option_of(pf::key_function_form, key);
      if (function == KEY_PRIORITY_CHANNEL || function == KEY_SCAN_ADD_DELETE)
        pf::set_option(pf::key_function_form, key, KEY_NOTHING);
    }
  } else {
    // Below feature level 2 the fourth key keeps whatever bits it has, so changing the
    // configuration does not open it.
    if (FEATURE_LEVEL >= 2) remove_options(pf::key_function_form, Key::KEY_4, KEPT_DISABLED);
    remove_options(pf::general_channel_form, GeneralChannel::POWER_ON_STATUS, KEPT_DISABLED);
    add_options(pf::scan_group_form, ScanGroup::SCAN_CHANGES_PRIORITY, KEPT_DISABLED);
  }
}

// The options of the decoder, which an encode-only radio does not have.
void enable_decoder_options(bool enable) {
  enable_fields(pf::microphone_form,
                {Microphone::REPLACE_CRADLE_ENABLE_TIMED_RESET, Microphone::REPLACE_CRADLE_CLEAR_ON_CALL,
                 Microphone::REMOVE_CRADLE_DISABLE_TIMED_RESET, Microphone::REMOVE_CRADLE_SET_ON_CALL},
                enable);
  enable_fields(pf::selcall_form, {Selcall::DECODE_GROUP_TYPE, Selcall::THIRD_TONE_RESET}, enable);
  enable_form(pf::decode_form, enable);
  enable_form(pf::timed_reset_form, enable);
  // Must follow the call for the whole form, which also covers this field: muting CTCSS needs
  // CTCSS hardware as well as a decoder.
  if (enable && !ctcss_fitted()) enable_field(pf::timed_reset_form, TimedReset::MUTE_CTCSS, false);
  enable_fields(pf::general_channel_form,
                {GeneralChannel::MUTE_SELCALL, GeneralChannel::RESET_CALLED_STATUS, GeneralChannel::RESET_ON_CALL_STATUS,
                 GeneralChannel::EXECUTE_PENDING_RESET, GeneralChannel::REMOVE_QUEUED_ENCODES},
                enable);
  enable_field(pf::french_form, French::FRENCH_DECODING, enable);
  enable_fields(pf::selcall_form,
                {Selcall::EXTENDED_FIRST_TONE, Selcall::SEND_1_START_TIMED_RESET, Selcall::SEND_2_START_TIMED_RESET},
                enable);
}

// --- Hardware rules -----------------------------------------------------------------------

// The selcall mode only means something with selcall hardware: the field
// is shown, label and all, only then.
void enable_selcall_mode(bool enable) {
  // The label bit has to go first. While both bits are set, set_field_enabled does not undo the
  // disabled state, so the call below would have no effect.
  if (enable) remove_options(pf::factory_form, Factory::SELCALL_MODE, forms::FIELD_OPT_HIDE_LABEL);
  enable_field(pf::factory_form, Factory::SELCALL_MODE, enable);
  // Adds both bits after the ordinary call, so that later calls for this field cannot undo the
  // state.
  if (!enable) add_options(pf::factory_form, Factory::SELCALL_MODE, KEPT_DISABLED);
}

// The selcall options of the microphone that do not need a decoder.
constexpr std::array<int, 10> MICROPHONE_SELCALL_FIELDS = {
    Microphone::TIMED_ANI_TIMER,           Microphone::REPLACE_CRADLE_SEND_ANI,
    Microphone::REPLACE_CRADLE_INDIVIDUAL_ENCODE, Microphone::REPLACE_CRADLE_MUTE_SELCALL,
    Microphone::REMOVE_CRADLE_SEND_ANI,    Microphone::REMOVE_CRADLE_INDIVIDUAL_ENCODE,
    Microphone::REMOVE_CRADLE_UNMUTE_SELCALL, Microphone::PTT_OFF_SEND_ANI,
    Microphone::PTT_ON_SEND_ANI,           Microphone::PTT_ON_UNMUTE_SELCALL};

// Handles the dependent forms as a whole, but picks single fields from the general channel and
// microphone forms, because those also hold options that do not depend on selcall, such as the
// CTCSS ones.
void remove_selcall_hardware() {
  for (FormRecord* form : {pf::selcall_form, pf::timed_reset_form, pf::decode_form, pf::encode_form, pf::alarm_form,
                           pf::french_form})
    enable_form(form, false);
  enable_fields(pf::general_channel_form,
                {GeneralChannel::MUTE_SELCALL, GeneralChannel::RESET_CALLED_STATUS, GeneralChannel::RESET_ON_CALL_STATUS,
                 GeneralChannel::EXECUTE_PENDING_RESET, GeneralChannel::REMOVE_QUEUED_ENCODES},
                false);
  enable_selcall_mode(false);
  enable_field(pf::hardware_form, Hardware::CORRELATOR_FITTED, false);
  enable_fields(pf::microphone_form, MICROPHONE_SELCALL_FIELDS, false);
  enable_fields(pf::microphone_form,
                {Microphone::REPLACE_CRADLE_ENABLE_TIMED_RESET, Microphone::REPLACE_CRADLE_CLEAR_ON_CALL,
                 Microphone::REMOVE_CRADLE_DISABLE_TIMED_RESET, Microphone::REMOVE_CRADLE_SET_ON_CALL},
                false);
  // Covers all rows, whether or not they receive, so no channel is left with an open selcall
  // column.
  set_channel_words(pf::CH_SELCALL, false, any_channel);
}

// Works in two layers: first what any selcall radio has, then, unless the mode is encode only,
// what needs a decoder.
void fit_selcall_hardware() {
  enable_fields(pf::selcall_form,
                {Selcall::THIRD_TONE_RESET, Selcall::OPEN_SELCALL, Selcall::DECODE_GROUP_TYPE, Selcall::EXTENDED_FIRST_TONE},
                true);
  // The options of a send key are touched only if some key has that function; otherwise they stay
  // as they were.
  if (is_key_function_selected(KEY_SEND_1))
    enable_fields(pf::selcall_form, Selcall::SEND_1_UNMUTE_SELCALL, Selcall::SEND_1_START_TIMED_RESET, true);
  if (is_key_function_selected(KEY_SEND_2))
    enable_fields(pf::selcall_form, Selcall::SEND_2_UNMUTE_SELCALL, Selcall::SEND_2_START_TIMED_RESET, true);
  enable_form(pf::encode_form, true);
  enable_form(pf::alarm_form, true);
  enable_fields(pf::french_form, French::CALLER_IDENTITY_FIRST, French::IGNORE_TIMER, true);
  // Follows the range call above, so this state for the heading wins over whatever the range gave
  // it.
  enable_field(pf::french_form, French::REPEATERS_HEADING, false);
  set_channel_words(pf::CH_SELCALL, true, receives);
  enable_fields(pf::general_channel_form, {GeneralChannel::MUTE_SELCALL, GeneralChannel::REMOVE_QUEUED_ENCODES}, true);
  // These three need a decoder. They are set to the encode-only state here and changed again below
  // when the mode includes decoding.
  enable_fields(pf::general_channel_form,
                {GeneralChannel::RESET_CALLED_STATUS, GeneralChannel::RESET_ON_CALL_STATUS,
                 GeneralChannel::EXECUTE_PENDING_RESET},
                false);
  enable_selcall_mode(true);
  enable_field(pf::hardware_form, Hardware::CORRELATOR_FITTED, true);
  // In encode-only mode the timed reset and decode forms are not touched here, so they keep their
  // earlier state.
  if (!is_selcall_mode_encode_only()) {
    enable_form(pf::timed_reset_form, true);
    enable_form(pf::decode_form, true);
    enable_fields(pf::general_channel_form,
                  {GeneralChannel::RESET_CALLED_STATUS, GeneralChannel::RESET_ON_CALL_STATUS,
                   GeneralChannel::EXECUTE_PENDING_RESET},
                  true);
    enable_fields(pf::microphone_form,
                  {Microphone::REMOVE_CRADLE_SET_ON_CALL, Microphone::REMOVE_CRADLE_DISABLE_TIMED_RESET,
                   Microphone::REPLACE_CRADLE_ENABLE_TIMED_RESET, Microphone::REPLACE_CRADLE_CLEAR_ON_CALL},
                  true);
    enable_field(pf::french_form, French::FRENCH_DECODING, true);
  }
  enable_fields(pf::microphone_form, MICROPHONE_SELCALL_FIELDS, true);
  enable_field(pf::french_form, French::REPEATERS_HEADING, false);
}

// A space in rx_ctcss counts as no code, so such a channel cannot be used for a community
// repeater.
bool rx_ctcss_coded(const pf::ChannelRow& row) { return row.rx_valid && row.rx_ctcss != ' '; }
// A transmit code needs a valid receive side too; a channel that only transmits does not pass.
bool transmits(const pf::ChannelRow& row) { return row.rx_valid && row.tx_valid; }

// Without the hardware, three columns are closed in all rows. With it, the columns open by
// different conditions: receive code for receiving channels, transmit code for those that also
// transmit, and community repeater for those with a receive code.
void follow_ctcss_hardware(bool fitted) {
  if (!fitted) {
    for (pf::ChannelMember m : {pf::CH_RX_CTCSS, pf::CH_TX_CTCSS, pf::CH_COMMUNITY_REPEATER})
      set_channel_words(m, false, any_channel);
    enable_field(pf::general_channel_form, GeneralChannel::MUTE_CTCSS, false);
    enable_fields(pf::hardware_form, {Hardware::RTB, Hardware::RTB_FITTED}, false);
    enable_fields(pf::microphone_form, {Microphone::REPLACE_CRADLE_MUTE_CTCSS, Microphone::REMOVE_CRADLE_UNMUTE_CTCSS},
                  false);
    enable_field(pf::timed_reset_form, TimedReset::MUTE_CTCSS, false);
    return;
  }
  set_channel_words(pf::CH_RX_CTCSS, true, receives);
  set_channel_words(pf::CH_TX_CTCSS, true, transmits);
  set_channel_words(pf::CH_COMMUNITY_REPEATER, true, rx_ctcss_coded);
  enable_field(pf::general_channel_form, GeneralChannel::MUTE_CTCSS, true);
  // Only RTB itself is handled here; RTB_FITTED follows that toggle when validate_hardware_field
  // checks it.
  enable_field(pf::hardware_form, Hardware::RTB, true);
  enable_fields(pf::microphone_form, {Microphone::REPLACE_CRADLE_MUTE_CTCSS, Microphone::REMOVE_CRADLE_UNMUTE_CTCSS},
                true);
  // The timed reset form depends on selcall, so this field needs both kinds of hardware.
  enable_field(pf::timed_reset_form, TimedReset::MUTE_CTCSS, selcall_fitted());
}

}  // namespace

// Passing null brings back the standard plan routine.
void set_plan_applier(PlanApplier applier) { g_plan_applier = applier; }

// Compares the displayed text of the option with the message, so the option must be built from
// that same message for the mode to be recognised.
bool is_selcall_mode_encode_only() {
  return pf::option_text(pf::factory_form, Factory::SELCALL_MODE) == forms::GetMessage(MSG_SELCALL_MODE_ENCODE);
}

int16_t validate_alarm_field(FormRecord& form, int field, int16_t show) {
  read_factory_words();
  int16_t result = 0;
  switch (field) {
    case Alarm::ALARM_CHANNEL: result = check_channel_number(form, field, can_raise_alarm); break;
    case Alarm::EMERGENCY_COUNT: result = check_range(form, field, BYTE_MAX, MSG_NUMBER_OVER_255); break;
    // An open selcall and a covert microphone exclude each other.
    case Alarm::OPEN_SELCALL:
    case Alarm::COVERT_MICROPHONE: {
      // The rule is the same in both directions, so one case serves both fields. With one on, the
      // other is cleared as well, so the two cannot stay on together.
      const int other = field == Alarm::OPEN_SELCALL ? Alarm::COVERT_MICROPHONE : Alarm::OPEN_SELCALL;
      const bool on = is_on(&form, field);
      if (on) pf::set_toggle(&form, other, false);
      enable_field(&form, other, !on);
      break;
    }
    case Alarm::INITIATED_EXTERNALLY:
      // The counterpart of the test in check_key_function: the conflict gives the same message
      // whether the key or this option is edited last.
      if (is_on(&form, field) && is_key_function_selected(KEY_ALARM)) result = MSG_ALARM_KEY_AND_EXTERNAL;
      break;
    default: break;
  }
  return finish(result, show);
}

int16_t validate_general_channel_field(FormRecord& form, int field, int16_t show) {
  read_factory_words();
  int16_t result = 0;
  // Both fields have their own message; other fields of the form are accepted unchecked.
  if (field == GeneralChannel::POWER_ON_CHANNEL) result = check_channel_number(form, field, receives);
  else if (field == GeneralChannel::POWER_ON_STATUS) result = check_range(form, field, STATUS_MAX, MSG_BAD_STATUS);
  return finish(result, show);
}

int16_t validate_scan_group_field(FormRecord& form, int field, int16_t show) {
  read_factory_words();
  int16_t result = 0;
  if (field == ScanGroup::PRIORITY_CHANNEL) {
    result = check_channel_number(form, field, receives);
    if (result == 0) {
      // The priority channel is scanned anyway: no slot repeats it.
      const std::string priority(pf::text_of(&form, field));
      // Clears rather than refuses, so choosing a priority channel always succeeds over the slots.
      // If the priority is empty, it matches only slots that are empty already, and nothing
      // changes.
      for (int slot = 0; slot < pf::ScanGroupField::COUNT - ScanGroup::SCAN_CHANNEL_1; ++slot)
        if (pf::text_of(&form, pf::scan_channel_field(slot)) == priority) pf::set_text(&form, pf::scan_channel_field(slot), "");
    }
  } else if (field >= ScanGroup::SCAN_CHANNEL_1 && field <= ScanGroup::SCAN_CHANNEL_10) {
    ChannelEntry entry = read_channel_entry(form, field);
    result = entry.message;
    if (entry.row) {
      // Compared as text, after read_channel_entry has tidied this field. An empty slot never gets
      // here because it has no row, so it does not clash with an empty priority. A frequency of
      // all zeros is refused even if the row is marked valid.
      if (pf::text_of(&form, field) == pf::text_of(&form, ScanGroup::PRIORITY_CHANNEL)) result = MSG_CHANNEL_IS_PRIORITY;
      else if (!entry.row->rx_valid || entry.row->rx_frequency == NO_FREQUENCY) result = MSG_CHANNEL_NOT_FOR_OPTION;
    }
  }
  return finish(result, show);
}

int16_t validate_timed_reset_field(FormRecord& form, int field, int16_t show) {
  read_factory_words();
  int16_t result = 0;
  switch (field) {
    case TimedReset::WAIT_TIME: result = check_range(form, field, BYTE_MAX, MSG_NUMBER_OVER_255); break;
    case TimedReset::KILL_FEATURE: enable_field(&form, TimedReset::KILL_TIMER, is_on(&form, field)); break;
    case TimedReset::KILL_TIMER: result = check_range(form, field, KILL_TIMER_MAX, MSG_NUMBER_OVER_25); break;
    default: break;
  }
  return finish(result, show);
}

// Ignores its last argument and does not redraw, and skips the band because no key rule uses it.
int16_t validate_key_field(FormRecord& form, int field, int16_t) {
  read_factory_words(false);
  int16_t result = 0;
  if (field >= Key::KEY_1 && field <= Key::KEY_4) result = check_key_function(pf::option_of(&form, field));
  validation_error = static_cast<uint16_t>(result);
  return result;
}

int16_t validate_factory_field(FormRecord& form, int field, int16_t) {
  read_factory_words();
  int16_t result = 0;
  // A negative number becomes a very large one, so the upper limits below refuse it too: -1 turns
  // into 4294967295.
  const uint32_t value = static_cast<uint32_t>(pf::number_of(&form, field));
  switch (field) {
    case Factory::SERIAL_NUMBER:
      if (value > SERIAL_NUMBER_MAX) result = MSG_BAD_SERIAL_NUMBER;
      break;
    case Factory::HARDWARE_CODE:
      // Any bit above the lower 16 refuses the code: 65535 shifts to 0 and passes, 65536 shifts to
      // 1.
      if (value >> 16) result = MSG_BAD_HARDWARE_CODE;
      break;
    case Factory::APPLICATION_CODE:
      // A refused code leaves before the plan is applied, so the forms stay unchanged.
      if (value > APPLICATION_CODE_MAX) {
        result = MSG_BAD_APPLICATION_CODE;
        break;
      }
      // The plan fixes fields before the rules run and again over what
      // the rules changed.
      apply_plan();
      apply_option_rules(0);
      apply_plan();
      break;
    // These two cases only adjust dependent fields and cannot refuse the value.
    case Factory::CONFIGURATION: apply_configuration_rule(); break;
    case Factory::SELCALL_MODE: enable_decoder_options(!is_selcall_mode_encode_only()); break;
    default: break;
  }
  validation_error = static_cast<uint16_t>(result);
  return result;
}

// Refuses nothing: the toggles only pass their consequences on to other fields, and the result is
// always 0.
int16_t validate_hardware_field(FormRecord& form, int field, int16_t show) {
  read_factory_words();
  switch (field) {
    case Hardware::SELCALL_FITTED:
      if (is_on(&form, field)) fit_selcall_hardware();
      else remove_selcall_hardware();
      break;
    case Hardware::CTCSS_FITTED: follow_ctcss_hardware(is_on(&form, field)); break;
    case Hardware::RTB: enable_field(&form, Hardware::RTB_FITTED, is_on(&form, field)); break;
    default: break;
  }
  return finish(0, show);
}

}  // namespace programmer
