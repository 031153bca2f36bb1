// The personality while it is edited: the channel table with the option
// words of its fields, and the 13 forms whose field values are the rest of
// the personality. The codec, the rules, the signalling plan and printing
// address the fields by the names of form_fields.h, and read and set them
// through field_values.h.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "forms/forms.h"
#include "personality/field_values.h"
#include "personality/form_fields.h"

namespace personality {

// --- Channel table ---------------------------------------------------------------

constexpr size_t FREQUENCY_DIGITS = 8;  // 10 Hz units, the MHz value without its point

// One channel, members in the order of the fields that show it.
struct ChannelRow {
  int16_t channel_number = 0;
  uint8_t rx_valid = 0;
  std::string rx_frequency = "00000000";
  uint8_t rx_lockout = 0;
  uint8_t rx_ctcss = ' ';  // code letter, digit, '*', '#', '=' or blank for none
  uint8_t tx_valid = 0;
  std::string tx_frequency = "00000000";
  uint8_t tx_lockout = 0;
  uint8_t tx_ctcss = ' ';
  uint8_t selcall = 0;
  uint8_t community_repeater = 0;
  uint8_t power = 0;  // 0 low, 1 high
  uint8_t valid_scan = 0;
};

constexpr size_t CHANNEL_ROW_COUNT = 65;  // channels 0..64, row k holds channel k
constexpr int VISIBLE_CHANNEL_ROWS = 6;
constexpr int CHANNEL_ROW_FIELDS = 13;

// Index of a member among the fields of one row (ChannelRow order).
enum ChannelMember : int {
  CH_NUMBER = 0,
  CH_RX_VALID,
  CH_RX_FREQUENCY,
  CH_RX_LOCKOUT,
  CH_RX_CTCSS,
  CH_TX_VALID,
  CH_TX_FREQUENCY,
  CH_TX_LOCKOUT,
  CH_TX_CTCSS,
  CH_SELCALL,
  CH_COMMUNITY_REPEATER,
  CH_POWER,
  CH_VALID_SCAN,
};

// The option words of one row's fields, in ChannelRow order.
using ChannelFieldStates = std::array<uint16_t, CHANNEL_ROW_FIELDS>;

// Before any rule has run: the channel number is skipped and right-aligned,
// Rx valid is editable, everything else is disabled.
constexpr ChannelFieldStates INITIAL_CHANNEL_FIELD_STATES = {
    0x0009, 0x0000, 0x0018, 0x0018, 0x0018, 0x0018, 0x0018,
    0x0018, 0x0018, 0x0018, 0x0018, 0x0018, 0x0018};

extern std::array<ChannelRow, CHANNEL_ROW_COUNT> channel_rows;
extern std::array<ChannelFieldStates, CHANNEL_ROW_COUNT> channel_field_states;

// CHANNEL TABLE form: the heading, then the visible rows.
constexpr int CHANNEL_TABLE_HEADING = 0;
constexpr int CHANNEL_TABLE_FIELD_COUNT = 1 + VISIBLE_CHANNEL_ROWS * CHANNEL_ROW_FIELDS;
constexpr int channel_field_index(int visible_row, int member) {
  return CHANNEL_TABLE_HEADING + 1 + CHANNEL_ROW_FIELDS * visible_row + member;
}

// --- Forms -------------------------------------------------------------------------

// The programs' FEATURE_LEVEL; below 2 some fields start disabled with their
// labels hidden.
constexpr int DEFAULT_FEATURE_LEVEL = 3;

// Set by the programmer from the builders' results; never freed.
extern forms::FormRecord* key_function_form;
extern forms::FormRecord* selcall_form;
extern forms::FormRecord* encode_form;
extern forms::FormRecord* decode_form;
extern forms::FormRecord* french_form;
extern forms::FormRecord* microphone_form;
extern forms::FormRecord* timed_reset_form;
extern forms::FormRecord* channel_table_form;
extern forms::FormRecord* scan_group_form;
extern forms::FormRecord* general_channel_form;
extern forms::FormRecord* alarm_form;
extern forms::FormRecord* hardware_form;
extern forms::FormRecord* factory_form;

// Each builder returns a new, linked form (null when memory runs out before
// the record exists). Forms are placed at the work-area top. List fields of
// one form that offer the same items share them; the first such field owns
// them (FIELD_STATE_OWNS_LIST) and each keeps its own current item.
forms::FormRecord* build_channel_table_form();
forms::FormRecord* build_decode_form(int feature_level = DEFAULT_FEATURE_LEVEL);
forms::FormRecord* build_encode_form(int feature_level = DEFAULT_FEATURE_LEVEL);
forms::FormRecord* build_microphone_form(int feature_level = DEFAULT_FEATURE_LEVEL);
forms::FormRecord* build_selcall_form(int feature_level = DEFAULT_FEATURE_LEVEL);
forms::FormRecord* build_french_form(int feature_level = DEFAULT_FEATURE_LEVEL);
forms::FormRecord* build_alarm_form(int feature_level = DEFAULT_FEATURE_LEVEL);
forms::FormRecord* build_hardware_form();
forms::FormRecord* build_scan_group_form();
forms::FormRecord* build_general_channel_form(int feature_level = DEFAULT_FEATURE_LEVEL);
forms::FormRecord* build_key_function_form(int feature_level = DEFAULT_FEATURE_LEVEL);
forms::FormRecord* build_timed_reset_form();
forms::FormRecord* build_factory_form();

}  // namespace personality
