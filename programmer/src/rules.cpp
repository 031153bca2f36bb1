#include "programmer/rules.h"

#include "programmer/channel_window.h"
#include "programmer/form_tools.h"

#include <algorithm>
#include <array>
#include <vector>

#include "forms/fields.h"
#include "forms/messages.h"
#include "personality/forms.h"
#include "platform/boxes.h"
#include "platform/list.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace programmer {

uint16_t validation_error = 0;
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
std::array<Validator, DISPATCH.size()> g_validators{};

constexpr int16_t MSG_CONFIG_9 = 252, MSG_CONFIG_64 = 253;
constexpr std::array<int16_t, 10> BAND_MESSAGES = {254, 255, 256, 257, 258, 259, 260, 261, 262, 384};

// Factory Programming Options fields.
constexpr int FACTORY_CONFIGURATION = 4, FACTORY_BAND = 5, FACTORY_SELCALL_MODE = 6;
// Radio Hardware Options toggles.
constexpr int HARDWARE_SELCALL_FITTED = 1, HARDWARE_CTCSS_FITTED = 2;

FieldRecord* field_of(FormRecord* form, int i) {
  return (form && i >= 0 && i < static_cast<int>(form->fields.size())) ? &form->fields[static_cast<size_t>(i)]
                                                                        : nullptr;
}

bool toggle_on(FormRecord* form, int i) {
  FieldRecord* f = field_of(form, i);
  uint8_t* v = f ? f->ByteValue() : nullptr;
  return v && *v != 0;
}

std::string list_text(FormRecord* form, int i) {
  FieldRecord* f = field_of(form, i);
  forms::ListValue* v = f ? f->ListVal() : nullptr;
  return (v && v->chosen) ? v->chosen->text : std::string();
}

// Position (from 0) of the selected item of a list field; -1 for none.
int option_position(FieldRecord& field) {
  forms::ListValue* v = field.ListVal();
  if (!v || !v->chosen) return -1;
  int i = 0;
  for (platform::ListItem* it = v->list.head; it; it = it->next, ++i)
    if (it == v->chosen) return i;
  return -1;
}

// Runs a form's validator silently over fields first..last.
void run_rules(FormRecord* form, int first, int last) {
  if (!form) return;
  Validator v = validator_for(*form);
  if (!v) return;
  for (int i = first; i <= last && i < static_cast<int>(form->fields.size()); ++i) v(*form, i, 0);
}

void set_word(uint16_t& word, bool enable) {
  if (enable) word &= static_cast<uint16_t>(~forms::FIELD_OPT_DISABLED);
  else word |= forms::FIELD_OPT_DISABLED;
}

// The channel rows decide which of their fields can be edited.
void derive_channel_states(bool selcall_fitted, bool ctcss_fitted) {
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
      if (ctcss_fitted && row.rx_ctcss != ' ') set_word(w[pf::CH_COMMUNITY_REPEATER], true);
      set_word(w[pf::CH_VALID_SCAN], true);
    } else {
      for (int k = pf::CH_RX_FREQUENCY; k <= pf::CH_VALID_SCAN; ++k) set_word(w[static_cast<size_t>(k)], false);
    }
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

void set_validator(int16_t title, Validator validator) {
  for (size_t i = 0; i < DISPATCH.size(); ++i)
    if (DISPATCH[i] == title) g_validators[i] = validator;
}

Validator validator_for(const FormRecord& form) {
  if (!form.title) return nullptr;
  for (size_t i = 0; i < DISPATCH.size(); ++i)
    if (*form.title == GetMessage(DISPATCH[i])) return g_validators[i];
  return nullptr;
}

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

int16_t show_validation_error(int16_t message) {
  // Leaving the choice with Esc edits the field again.
  return static_cast<int16_t>(ask_in_box(GetMessage(message), platform::LIB_EDIT_AGAIN, platform::LIB_RESTORE) == -2 ? -2 : -1);
}

void read_channel_configuration(uint16_t& configuration) {
  std::string text = list_text(pf::factory_form, FACTORY_CONFIGURATION);
  if (text.empty()) return;
  if (text == GetMessage(MSG_CONFIG_9)) configuration = 0;
  else if (text == GetMessage(MSG_CONFIG_64)) configuration = 1;
}

void read_frequency_band(uint16_t& band) {
  std::string text = list_text(pf::factory_form, FACTORY_BAND);
  if (text.empty()) return;
  for (size_t i = 0; i < BAND_MESSAGES.size(); ++i)
    if (text == GetMessage(BAND_MESSAGES[i])) {
      band = static_cast<uint16_t>(i);
      return;
    }
}

bool is_key_function_selected(int option_position_wanted) {
  for (int i = 1; i <= 4; ++i) {
    FieldRecord* f = field_of(pf::key_function_form, i);
    if (f && option_position(*f) == option_position_wanted) return true;
  }
  return false;
}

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
  return toggle_on(pf::french_form, 0) || toggle_on(pf::selcall_form, 11) || toggle_on(pf::selcall_form, 18) ||
         toggle_on(pf::alarm_form, 2);
}

bool are_timed_reset_options_enabled() {
  return toggle_on(pf::decode_form, 8) || toggle_on(pf::decode_form, 19) || toggle_on(pf::selcall_form, 12) ||
         toggle_on(pf::selcall_form, 19);
}

void strip_leading_zero(std::string& text) {
  if (text.size() >= 2 && text[0] == '0') text.erase(0, 1);
}

void apply_option_rules(int16_t reason) {
  read_channel_configuration(mobile_configuration);
  run_rules(pf::hardware_form, 0, 4);
  for (int i : {0, 1, 2, 4, 5}) run_rules(pf::factory_form, i, i);
  if (reason == 1) run_rules(pf::factory_form, 3, 3);
  const bool selcall_fitted = toggle_on(pf::hardware_form, HARDWARE_SELCALL_FITTED);
  derive_channel_states(selcall_fitted, toggle_on(pf::hardware_form, HARDWARE_CTCSS_FITTED));
  mark_channel_table_changed();
  if (selcall_fitted) {
    run_rules(pf::alarm_form, 0, 8);
    run_rules(pf::encode_form, 0, 31);
    run_rules(pf::selcall_form, 0, 19);
    run_rules(pf::timed_reset_form, 0, 9);
    FieldRecord* mode = field_of(pf::factory_form, FACTORY_SELCALL_MODE);
    if (mode && option_position(*mode) == 1) run_rules(pf::decode_form, 0, 33);
    run_rules(pf::french_form, 0, 10);
  }
  run_rules(pf::general_channel_form, 0, 9);
  run_rules(pf::key_function_form, 0, 4);
  run_rules(pf::microphone_form, 1, 20);
  run_rules(pf::scan_group_form, 0, 11);
  if (!toggle_on(pf::encode_form, 25))
    if (FieldRecord* lead_in = field_of(pf::encode_form, 26)) lead_in->options |= forms::FIELD_OPT_DISABLED;
}

}  // namespace programmer
