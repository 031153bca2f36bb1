// The frame of the configuration rules: one validator per personality
// form, chosen by the form's title, run after each edit (a rejection is
// shown with the choice to edit again or restore), and the pass of all
// rules over whole forms after a personality was read or its application
// code changed.
#pragma once
#include <cstdint>
#include <string>

#include "catalogue/radioprog.h"
#include "forms/forms.h"

namespace programmer {

// Words shared by the rules; the last two follow the Factory form.
extern uint16_t validation_error;
extern uint16_t mobile_configuration;   // 0: 9 channels, 1: 64 channels
extern uint16_t frequency_band_index;   // 0..9: E, B, A, K1, K2, TM, U, W1, W4, T4

// (form, field index, show) -> message number, 0 accepted.
using Validator = int16_t (*)(forms::FormRecord& form, int field, int16_t show);

// The personality forms' titles, which choose their validators, in dispatch order.
constexpr int16_t TITLE_ALARM = radioprog_catalogue::MSG_ALARM_OPERATION;
constexpr int16_t TITLE_CHANNEL_TABLE = radioprog_catalogue::MSG_CHANNEL_TABLE;
constexpr int16_t TITLE_GENERAL_CHANNEL = radioprog_catalogue::MSG_GENERAL_CHANNEL_OPTIONS;
constexpr int16_t TITLE_DECODE = radioprog_catalogue::MSG_DECODE_TITLE;
constexpr int16_t TITLE_ENCODE = radioprog_catalogue::MSG_ENCODE_TITLE;
constexpr int16_t TITLE_FACTORY = radioprog_catalogue::MSG_FACTORY_PROGRAMMING_OPTIONS;
constexpr int16_t TITLE_HARDWARE = radioprog_catalogue::MSG_RADIO_HARDWARE_OPTIONS;
constexpr int16_t TITLE_KEY_FUNCTION = radioprog_catalogue::MSG_KEY_FUNCTION_SELECTION;
constexpr int16_t TITLE_MICROPHONE = radioprog_catalogue::MSG_MICROPHONE_OPERATIONS;
constexpr int16_t TITLE_SELCALL = radioprog_catalogue::MSG_GENERAL_SELCALL_OPTIONS;
constexpr int16_t TITLE_SCAN_GROUP = radioprog_catalogue::MSG_SCAN_TITLE;
constexpr int16_t TITLE_TIMED_RESET = radioprog_catalogue::MSG_TIMED_RESET_KILL_OPERATIONS;
constexpr int16_t TITLE_FRENCH = radioprog_catalogue::MSG_FRENCH_SIGNALLING_OPTIONS;

// The validator of a form title (null: the form accepts every value).
// The rules of each form install theirs; tests install their own.
void set_validator(int16_t title, Validator validator);
Validator validator_for(const forms::FormRecord& form);

// 1 when the field's new value was rejected (the user's choice, -1 edit
// again or -2 restore, in *choice), else 0.
int16_t validate_field(forms::FormRecord& form, int field, int16_t* choice);
int16_t show_validation_error(int16_t message);
void apply_option_rules(int16_t reason);

void read_channel_configuration(uint16_t& configuration);
void read_frequency_band(uint16_t& band);
bool is_key_function_selected(int option_position);
void set_field_enabled(forms::FieldRecord& field, bool disable);
bool are_french_options_enabled();
bool are_timed_reset_options_enabled();
void strip_leading_zero(std::string& text);

// Key function option positions.
constexpr int KEY_NOTHING = 0, KEY_SEND_1 = 1, KEY_MONITOR_RESET = 2, KEY_SQUELCH_DEFEAT = 3, KEY_RESET = 4,
              KEY_SCAN = 5, KEY_PRIORITY_CHANNEL = 6, KEY_ALARM = 7, KEY_AUXILIARY = 8, KEY_SCAN_ADD_DELETE = 9,
              KEY_SEND_2 = 10, KEY_INDIVIDUAL_TRANSPOND = 11, KEY_CTCSS_DISABLE = 12, KEY_EXTERNAL_ALERT = 13,
              KEY_REPEATER_SELECT = 14;

}  // namespace programmer
