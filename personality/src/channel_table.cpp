// The channel table (all 65 channels, whatever the configuration uses) and
// the CHANNEL TABLE form that shows six of its rows at a time.
#include <array>

#include "catalogue/radioprog.h"
#include "form_builder.h"
#include "personality/forms.h"

namespace personality {

using namespace radioprog_catalogue;

namespace {

using namespace detail;

// Holds the channel data that the image encoder later reads, and lays out the form that edits it.
// One template row, ROW_FIELDS, is copied at compile time once for each visible row and shifted
// down the screen, with channel_field_index giving each copy its name and its place. Static
// assertions tie the template to the channels' starting option words and to the column order, so a
// mismatch stops the build. At run time build_channel_table_form only turns the finished table
// into a form record and cuts two of its links.
std::array<ChannelRow, CHANNEL_ROW_COUNT> initial_rows() {
  std::array<ChannelRow, CHANNEL_ROW_COUNT> rows{};
  for (size_t k = 0; k < rows.size(); ++k) rows[k].channel_number = static_cast<int16_t>(k);
  return rows;
}

constexpr std::array<ChannelFieldStates, CHANNEL_ROW_COUNT> initial_states() {
  std::array<ChannelFieldStates, CHANNEL_ROW_COUNT> states{};
  states.fill(INITIAL_CHANNEL_FIELD_STATES);
  return states;
}

// A visible row takes two screen lines.
constexpr uint8_t LINE_A = 2, LINE_B = 3, ROW_PITCH = 3;

constexpr Masked FREQUENCY{"NNNLNNNNN", "000.00000", "00000000"};

// The fields of visible row 0; the other rows are the same three lines
// further down, with their own channel number.
constexpr std::array<FieldDef, CHANNEL_ROW_FIELDS> ROW_FIELDS = {{
    {CH_NUMBER, NONE, {}, {LINE_A, 1}, 3, SKIPPED | forms::FIELD_OPT_RIGHT, NONE, Int{1}},
    {CH_RX_VALID, MSG_RX, {LINE_A, 5}, {LINE_A, 10}, 3, OPEN, 22, NO_YES},
    {CH_RX_FREQUENCY, MSG_EMPTY, {LINE_A, 16}, {LINE_A, 16}, 10, DISABLED, 23, FREQUENCY},
    {CH_RX_LOCKOUT, MSG_EMPTY, {LINE_A, 26}, {LINE_A, 29}, 3, DISABLED, 24, NO_YES},
    {CH_RX_CTCSS, MSG_EMPTY, {LINE_A, 34}, {LINE_A, 36}, 1, DISABLED, 25, Char{}},
    {CH_TX_VALID, MSG_TX, {LINE_B, 5}, {LINE_B, 10}, 3, DISABLED, 26, NO_YES},
    {CH_TX_FREQUENCY, NONE, {}, {LINE_B, 16}, 10, DISABLED, 27, FREQUENCY},
    {CH_TX_LOCKOUT, NONE, {}, {LINE_B, 29}, 3, DISABLED, 28, NO_YES},
    {CH_TX_CTCSS, NONE, {}, {LINE_B, 36}, 1, DISABLED, 29, Char{}},
    {CH_SELCALL, MSG_SELCALL, {LINE_A, 43}, {LINE_A, 52}, 3, DISABLED, 30, NO_YES},
    {CH_COMMUNITY_REPEATER, MSG_COMM_REPEATER, {LINE_A, 58}, {LINE_A, 74}, 3, DISABLED, 31, NO_YES},
    {CH_POWER, MSG_POWER, {LINE_B, 43}, {LINE_B, 52}, 4, DISABLED, 32, Toggle{MSG_LOW, MSG_HIGH}},
    {CH_VALID_SCAN, MSG_VALID_SCAN_CH, {LINE_B, 58}, {LINE_B, 74}, 3, DISABLED, 33, NO_YES},
}};

// Compares each template column's normal option word with the word every channel starts from, so
// that the form and channel_field_states cannot drift apart when one of them is edited.
constexpr bool row_options_are_initial_states() {
  for (int m = 0; m < CHANNEL_ROW_FIELDS; ++m)
    if (ROW_FIELDS[static_cast<size_t>(m)].options.normal != INITIAL_CHANNEL_FIELD_STATES[static_cast<size_t>(m)])
      return false;
  return true;
}
static_assert(row_options_are_initial_states(), "the row fields start with the channels' initial option words");
// The order matters because the code indexes ROW_FIELDS by member number: a column out of place
// would be copied under another column's name.
static_assert(rows_in_order(ROW_FIELDS), "the row's columns stand in ChannelMember order");

constexpr std::array<FieldDef, CHANNEL_TABLE_FIELD_COUNT> channel_table_fields() {
  std::array<FieldDef, CHANNEL_TABLE_FIELD_COUNT> fields{{
      heading(CHANNEL_TABLE_HEADING, MSG_HEADING, {0, 1}, {0, 0}, SKIPPED),
  }};
  for (int r = 0; r < VISIBLE_CHANNEL_ROWS; ++r) {
    // Row r moves down by three lines per row: row 2 shifts by 6, which puts its two lines at 8
    // and 9.
    const auto down = static_cast<uint8_t>(ROW_PITCH * r);
    for (int m = 0; m < CHANNEL_ROW_FIELDS; ++m) {
      FieldDef f = ROW_FIELDS[static_cast<size_t>(m)];
      // A column without a label keeps its empty label position; only a real label moves with its
      // row.
      if (f.label != NONE) f.label_at.row = static_cast<uint8_t>(f.label_at.row + down);
      f.at.row = static_cast<uint8_t>(f.at.row + down);
      // The number column opens with 1, 2, 3 and so on from the top, whereas channel_rows itself
      // starts at channel 0.
      if (m == CH_NUMBER) f.data = Int{static_cast<int16_t>(r + 1)};
      f.name = static_cast<uint8_t>(channel_field_index(r, m));
      // The name doubles as the array index, so a field can be found by its name without a search.
      fields[static_cast<size_t>(f.name)] = f;
    }
  }
  return fields;
}

constexpr auto CHANNEL_TABLE_FIELDS = channel_table_fields();
static_assert(rows_in_order(CHANNEL_TABLE_FIELDS));

}  // namespace

// Indexed by channel number: entry k carries channel_number k, and the encoder looks channels up
// by position alone.
std::array<ChannelRow, CHANNEL_ROW_COUNT> channel_rows = initial_rows();
std::array<ChannelFieldStates, CHANNEL_ROW_COUNT> channel_field_states = initial_states();

forms::FormRecord* build_channel_table_form() {
  // A failed build is passed on as null before the links are touched, so the caller has to test
  // the result.
  forms::FormRecord* form = build_form({MSG_CHANNEL_TABLE, CHANNEL_TABLE_FIELDS}, DEFAULT_FEATURE_LEVEL);
  if (!form) return nullptr;
  // At the two ends of the table a sideways move finds no field, so that
  // the channel window scrolls instead.
  form->fields[channel_field_index(0, CH_RX_VALID)].left = forms::LINK_NONE;
  form->fields[channel_field_index(VISIBLE_CHANNEL_ROWS - 1, CH_VALID_SCAN)].right = forms::LINK_NONE;
  return form;
}

}  // namespace personality
