/*
 * Maps form titles to validators and runs them in two ways. validate_field handles one edited
 * field and asks the user what to do when its value is refused. apply_option_rules runs the
 * validators silently over the forms, dropping their messages, so that the enabled and disabled
 * states follow from the current values. Both find the validator through validator_for. The
 * configuration is read from the Factory form first, because the channel range and several checks
 * depend on it.
 */
#include "programmer/rules.h"

#include "catalogue/radioprog.h"
#include "programmer/channel_window.h"
#include "programmer/form_tools.h"

#include <algorithm>
#include <array>
#include <vector>

#include "forms/fields.h"
#include "forms/messages.h"
#include "personality/field_values.h"
#include "personality/forms.h"
#include "platform/boxes.h"
#include "platform/list.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace programmer {

using namespace radioprog_catalogue;

uint16_t validation_error = 0;
// 0 for the 9-channel choice and 1 for the 64-channel choice on the Factory form.
uint16_t mobile_configuration = 0;
uint16_t frequency_band_index = 0;

namespace {

namespace pf = personality;
using forms::FieldRecord;
using forms::FormRecord;
using forms::GetMessage;

// The dispatch order of the titles.
constexpr std::array<int16_t, 13> DISPATCH = {TITLE_ALARM,      TITLE_CHANNEL_TABLE, TITLE_GENERAL_CHANNEL,
                                              TITLE_DECODE,     TITLE_ENCODE,        TITLE_FACTORY,
                                              TITLE_HARDWARE,   TITLE_KEY_FUNCTION,  TITLE_MICROPHONE,
                                              TITLE_SELCALL,    TITLE_SCAN_GROUP,    TITLE_TIMED_RESET,
                                              TITLE_FRENCH};
// Slot i belongs to DISPATCH[i]. A slot left null means that form's fields are not checked.
std::array<Validator, DISPATCH.size()> g_validators{};

// The order carries the meaning: read_frequency_band returns the position, so MSG_E is 0, MSG_A is
// 2 and MSG_T4 is 9. Moving an entry changes the band numbers.
constexpr std::array<int16_t, 10> BAND_MESSAGES = {
    MSG_E, MSG_B, MSG_A, MSG_K1, MSG_K2, MSG_TM, MSG_U, MSG_W1, MSG_W4, MSG_T4};

using pf::field_of;
using pf::is_on;
using pf::option_text;

// Position (from 0) of the selected item of a list field; -1 for none.
int option_position(FieldRecord& field) {
  forms::ListValue* v = field.ListVal();
  if (!v || !v->chosen) return -1;
  int i = 0;
  for (platform::ListItem* it = v->list.head; it; it = it->next, ++i)
    if (it == v->chosen) return i;
  // A chosen item that is not found in the list also counts as no selection.
  return -1;
}

// Runs a form's validator silently over fields first..last.
void run_rules(FormRecord* form, int first, int last) {
  if (!form) return;
  Validator v = validator_for(*form);
  if (!v) return;
  // Fields run in rising order, so a later rule sees the toggles an earlier one has cleared. A
  // last field beyond the end of the form stops at its end.
  for (int i = first; i <= last && i < static_cast<int>(form->fields.size()); ++i) v(*form, i, 0);
}
void run_rules(FormRecord* form, int field) { run_rules(form, field, field); }
// Every field of the form.
void run_rules(FormRecord* form) {
  if (form) run_rules(form, 0, static_cast<int>(form->fields.size()) - 1);
}

// Changes the disabled bit and keeps the others. Here true enables, the reverse of the flag that
// set_field_enabled takes.
void set_word(uint16_t& word, bool enable) {
  if (enable) word &= static_cast<uint16_t>(~forms::FIELD_OPT_DISABLED);
  else word |= forms::FIELD_OPT_DISABLED;
}

// The channel rows decide which of their fields can be edited.
void derive_channel_states(bool selcall_fitted, bool ctcss_fitted) {
  // Both limits are inclusive: rows 0 to 64, or rows 0 to 9.
  const int last = mobile_configuration == 1 ? 64 : 9;
  for (int ch = 0; ch <= last; ++ch) {
    const pf::ChannelRow& row = pf::channel_rows[static_cast<size_t>(ch)];
    pf::ChannelFieldStates& w = pf::channel_field_states[static_cast<size_t>(ch)];
    if (row.rx_valid) {
      set_word(w[pf::CH_RX_FREQUENCY], true);
      set_word(w[pf::CH_RX_LOCKOUT], true);
      if (ctcss_fitted) set_word(w[pf::CH_RX_CTCSS], true);
      set_word(w[pf::CH_TX_VALID], true);
      if (row.tx_valid == 1) {
        set_word(w[pf::CH_TX_FREQUENCY], true);
        set_word(w[pf::CH_TX_LOCKOUT], true);
        if (ctcss_fitted) set_word(w[pf::CH_TX_CTCSS], true);
        set_word(w[pf::CH_POWER], true);
      }
      if (selcall_fitted) set_word(w[pf::CH_SELCALL], true);
      // A blank receive CTCSS means no tone, and without a tone the community repeater field is
      // not opened.
      if (ctcss_fitted && row.rx_ctcss != ' ') set_word(w[pf::CH_COMMUNITY_REPEATER], true);
      set_word(w[pf::CH_VALID_SCAN], true);
    } else {
      // Relies on the field numbers in this range being contiguous. A field added inside it is
      // closed too on rows without a valid receive side.
      for (int k = pf::CH_RX_FREQUENCY; k <= pf::CH_VALID_SCAN; ++k) set_word(w[static_cast<size_t>(k)], false);
    }
    // Comes after the receive part so that it has the last word. With rx_valid 1 and tx_valid 0,
    // the receive fields and Tx valid are open while these four are closed.
    if (!row.tx_valid) {
      for (int k : {pf::CH_TX_FREQUENCY, pf::CH_TX_LOCKOUT, pf::CH_TX_CTCSS, pf::CH_POWER})
        set_word(w[static_cast<size_t>(k)], false);
    } else if (row.rx_valid == 1) {
      set_word(w[pf::CH_TX_FREQUENCY], true);
      set_word(w[pf::CH_TX_LOCKOUT], true);
      if (ctcss_fitted) set_word(w[pf::CH_TX_CTCSS], true);
    }
  }
}

}  // namespace

// A title missing from DISPATCH is ignored without notice, so a new form needs an entry there as
// well.
void set_validator(int16_t title, Validator validator) {
  for (size_t i = 0; i < DISPATCH.size(); ++i)
    if (DISPATCH[i] == title) g_validators[i] = validator;
}

// Compares the title's text, not its number. If two titles had the same text, the first in
// DISPATCH would be used for both.
Validator validator_for(const FormRecord& form) {
  if (!form.title) return nullptr;
  for (size_t i = 0; i < DISPATCH.size(); ++i)
    if (*form.title == GetMessage(DISPATCH[i])) return g_validators[i];
  return nullptr;
}

// Returns 1 when the value is refused, with the user's answer in choice, and otherwise 0. With a
// null choice the validator still runs, with its interlocks and redraw, but a refusal is neither
// shown nor returned.
int16_t validate_field(FormRecord& form, int field, int16_t* choice) {
  Validator v = validator_for(form);
  int16_t message = v ? v(form, field, 1) : 0;
  if (!choice) return 0;
  if (message == 0) {
    *choice = 0;
    return 0;
  }
  *choice = show_validation_error(message);
  return 1;
}

// Folds every answer except -2 into -1, so callers have just two values to handle.
int16_t show_validation_error(int16_t message) {
  // Leaving the choice with Esc edits the field again.
  return static_cast<int16_t>(ask_in_box(GetMessage(message), platform::LIB_EDIT_AGAIN, platform::LIB_RESTORE) == -2 ? -2 : -1);
}

// An empty or unknown text leaves the old value in place, so callers keep the last known
// configuration.
void read_channel_configuration(uint16_t& configuration) {
  std::string text = option_text(pf::factory_form, pf::FactoryField::CONFIGURATION);
  if (text.empty()) return;
  if (text == GetMessage(MSG_CONFIG_9)) configuration = 0;
  else if (text == GetMessage(MSG_CONFIG_64)) configuration = 1;
}

void read_frequency_band(uint16_t& band) {
  std::string text = option_text(pf::factory_form, pf::FactoryField::BAND);
  if (text.empty()) return;
  for (size_t i = 0; i < BAND_MESSAGES.size(); ++i)
    if (text == GetMessage(BAND_MESSAGES[i])) {
      band = static_cast<uint16_t>(i);
      return;
    }
}

// The argument is a list position counted from 0. Passing -1 would match a key with nothing
// selected.
bool is_key_function_selected(int option_position_wanted) {
  for (int i = pf::KeyFunctionField::KEY_1; i <= pf::KeyFunctionField::KEY_4; ++i) {
    FieldRecord* f = field_of(pf::key_function_form, i);
    if (f && option_position(*f) == option_position_wanted) return true;
  }
  return false;
}

// Passing true disables the field, despite the name. Enabling does nothing while the hide-label
// bit is set, so such a field stays shut until its options are overwritten.
void set_field_enabled(FieldRecord& field, bool disable) {
  if (disable) {
    field.options |= forms::FIELD_OPT_DISABLED;
  } else if (!(field.options & forms::FIELD_OPT_HIDE_LABEL)) {
    field.options &= static_cast<uint16_t>(~forms::FIELD_OPT_DISABLED);
    // An enabled heading shows, but still only as a heading.
    if (field.state & forms::FIELD_STATE_HEADING) field.options |= forms::FIELD_OPT_SKIP;
  }
}

bool are_french_options_enabled() {
  return is_on(pf::french_form, pf::FrenchField::FRENCH_DECODING) ||
         is_on(pf::selcall_form, pf::SelcallField::SEND_1_FRENCH_ENCODING) ||
         is_on(pf::selcall_form, pf::SelcallField::SEND_2_FRENCH_ENCODING) ||
         is_on(pf::alarm_form, pf::AlarmField::FRENCH_ENCODING);
}

bool are_timed_reset_options_enabled() {
  return is_on(pf::decode_form, pf::DecodeField::INDIVIDUAL_TIMED_RESET) ||
         is_on(pf::decode_form, pf::DecodeField::GROUP_TIMED_RESET) ||
         is_on(pf::selcall_form, pf::SelcallField::SEND_1_START_TIMED_RESET) ||
         is_on(pf::selcall_form, pf::SelcallField::SEND_2_START_TIMED_RESET);
}

// Removes one zero at most and never empties the text: "05" becomes "5", "007" becomes "07" and
// "0" stays.
void strip_leading_zero(std::string& text) {
  if (text.size() >= 2 && text[0] == '0') text.erase(0, 1);
}

void apply_option_rules(int16_t reason) {
  read_channel_configuration(mobile_configuration);
  using Factory = pf::FactoryField;
  using Hardware = pf::HardwareField;
  // The hardware rules run before the fitted options are read below, as those answers decide which
  // of the later rules apply.
  run_rules(pf::hardware_form, Hardware::REFERENCE_CRYSTAL, Hardware::RTB_FITTED);
  for (int i : {Factory::SERIAL_NUMBER, Factory::PLANT, Factory::HARDWARE_CODE, Factory::CONFIGURATION, Factory::BAND})
    run_rules(pf::factory_form, i);
  // The application code is checked for reason 1 alone.
  if (reason == 1) run_rules(pf::factory_form, Factory::APPLICATION_CODE);
  const bool selcall_fitted = is_on(pf::hardware_form, Hardware::SELCALL_FITTED);
  derive_channel_states(selcall_fitted, is_on(pf::hardware_form, Hardware::CTCSS_FITTED));
  mark_channel_table_changed();
  if (selcall_fitted) {
    run_rules(pf::alarm_form);
    run_rules(pf::encode_form);
    run_rules(pf::selcall_form);
    run_rules(pf::timed_reset_form);
    FieldRecord* mode = field_of(pf::factory_form, Factory::SELCALL_MODE);
    // Position 1 is the second item of the selcall mode list; in another mode the decode rules are
    // skipped.
    if (mode && option_position(*mode) == 1) run_rules(pf::decode_form);
    run_rules(pf::french_form);
  }
  run_rules(pf::general_channel_form);
  run_rules(pf::key_function_form);
  // From the Tx limit timer to PTT on's unmute selcall only.
  run_rules(pf::microphone_form, pf::MicrophoneField::TX_LIMIT_TIMER, pf::MicrophoneField::PTT_ON_UNMUTE_SELCALL);
  run_rules(pf::scan_group_form);
  // Done outside the selcall block so that the lead-in tone is closed even when the encode rules
  // were skipped.
  if (!is_on(pf::encode_form, pf::EncodeField::LEAD_IN_TONE_REQUIRED))
    if (FieldRecord* lead_in = field_of(pf::encode_form, pf::EncodeField::LEAD_IN_TONE))
      lead_in->options |= forms::FIELD_OPT_DISABLED;
}

}  // namespace programmer
