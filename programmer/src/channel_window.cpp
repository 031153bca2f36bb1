/*
 * Shows a window of consecutive channels from the channel table and moves the cursor through it.
 * Loading copies values and option words from the table into the form's fields, storing copies
 * them back, and the channel number in the top row fixes where the window stands. g_view_current
 * tells whether the fields may be trusted to match the table: a load sets it, a change made
 * outside the form must clear it, and storing is skipped while it is clear. An arrow move that
 * finds no enabled neighbour can scroll the window, which writes the rows back before refilling
 * them so that edits survive.
 */
#include "programmer/channel_window.h"

#include <algorithm>

#include "personality/forms.h"
#include "programmer/form_tools.h"
#include "programmer/rules.h"

namespace programmer {
namespace {

namespace pf = personality;
using forms::FieldRecord;

// While this is false the fields may be older than the table, and writing them back would
// overwrite newer contents.
bool g_view_current = false;

constexpr int TOP_ROW = 0, BOTTOM_ROW = pf::VISIBLE_CHANNEL_ROWS - 1;
constexpr uint16_t DISABLED = forms::FIELD_OPT_DISABLED;

// Cursor positions and links are handled as bytes, so the form's field indexes must fit in one.
constexpr uint8_t field_at(int row, int member) { return static_cast<uint8_t>(pf::channel_field_index(row, member)); }

// A row's two screen lines, column by column: what lies below each field
// of line A.
struct LinePair {
  pf::ChannelMember line_a, line_b;
};
constexpr LinePair LINE_PAIRS[] = {
    {pf::CH_RX_VALID, pf::CH_TX_VALID},     {pf::CH_RX_FREQUENCY, pf::CH_TX_FREQUENCY},
    {pf::CH_RX_LOCKOUT, pf::CH_TX_LOCKOUT}, {pf::CH_RX_CTCSS, pf::CH_TX_CTCSS},
    {pf::CH_SELCALL, pf::CH_POWER},         {pf::CH_COMMUNITY_REPEATER, pf::CH_VALID_SCAN},
};

bool is_top_line_a(uint8_t c) {
  for (const LinePair& p : LINE_PAIRS)
    if (c == field_at(TOP_ROW, p.line_a)) return true;
  return false;
}

// The range test needs the members from CH_RX_VALID to CH_VALID_SCAN to be numbered in one run.
bool is_in_bottom_row(uint8_t c) {
  return c >= field_at(BOTTOM_ROW, pf::CH_RX_VALID) && c <= field_at(BOTTOM_ROW, pf::CH_VALID_SCAN);
}

FieldRecord& row_field(int row, int member) { return pf::channel_table_form->fields[field_at(row, member)]; }

int16_t first_visible() {
  int16_t* v = row_field(TOP_ROW, pf::CH_NUMBER).IntValue();
  return v ? *v : 0;
}

int16_t last_visible() {
  int16_t* v = row_field(BOTTOM_ROW, pf::CH_NUMBER).IntValue();
  return v ? *v : 0;
}

// A first visible channel that keeps all six rows inside the configuration.
int16_t clamp_first(int16_t first) {
  const int16_t low = find_lowest_channel(), high = find_highest_channel();
  if (first < low) first = low;
  // Six rows end five channels after the first, so the window starts at 59 at the latest when the
  // highest channel is 64, and at 4 when it is 9.
  if (first > high - 5) first = static_cast<int16_t>(high - 5);
  return first;
}

void set_byte(FieldRecord& f, uint8_t v) {
  if (uint8_t* p = f.ByteValue()) *p = v;
}
uint8_t get_byte(FieldRecord& f) {
  uint8_t* p = f.ByteValue();
  return p ? *p : 0;
}
void set_text(FieldRecord& f, const std::string& v) {
  if (std::string* p = f.TextValue()) *p = v;
}
std::string get_text(FieldRecord& f) {
  std::string* p = f.TextValue();
  return p ? *p : std::string();
}

// One visible row from a channel of the table, values and option words.
void fill_row(int row, int channel) {
  // The channel is used as an index unchecked, so callers must pass one inside the table.
  const pf::ChannelRow& c = pf::channel_rows[static_cast<size_t>(channel)];
  if (int16_t* n = row_field(row, pf::CH_NUMBER).IntValue()) *n = static_cast<int16_t>(channel);
  set_byte(row_field(row, pf::CH_RX_VALID), c.rx_valid);
  set_text(row_field(row, pf::CH_RX_FREQUENCY), c.rx_frequency);
  set_byte(row_field(row, pf::CH_RX_LOCKOUT), c.rx_lockout);
  set_byte(row_field(row, pf::CH_RX_CTCSS), c.rx_ctcss);
  set_byte(row_field(row, pf::CH_TX_VALID), c.tx_valid);
  set_text(row_field(row, pf::CH_TX_FREQUENCY), c.tx_frequency);
  set_byte(row_field(row, pf::CH_TX_LOCKOUT), c.tx_lockout);
  set_byte(row_field(row, pf::CH_TX_CTCSS), c.tx_ctcss);
  set_byte(row_field(row, pf::CH_SELCALL), c.selcall);
  set_byte(row_field(row, pf::CH_COMMUNITY_REPEATER), c.community_repeater);
  set_byte(row_field(row, pf::CH_POWER), c.power);
  set_byte(row_field(row, pf::CH_VALID_SCAN), c.valid_scan);
  // The option words travel with the channel, so a field disabled for one channel stays so when
  // that channel scrolls to another row.
  const pf::ChannelFieldStates& w = pf::channel_field_states[static_cast<size_t>(channel)];
  for (int m = 0; m < pf::CHANNEL_ROW_FIELDS; ++m) row_field(row, m).options = w[static_cast<size_t>(m)];
}

// A visible row back into the table at `channel`; the row's channel number
// is the table's own and is never copied.
void write_row(int row, int channel) {
  if (channel < 0 || channel >= static_cast<int>(pf::CHANNEL_ROW_COUNT)) return;
  pf::ChannelRow& c = pf::channel_rows[static_cast<size_t>(channel)];
  c.rx_valid = get_byte(row_field(row, pf::CH_RX_VALID));
  c.rx_frequency = get_text(row_field(row, pf::CH_RX_FREQUENCY));
  c.rx_lockout = get_byte(row_field(row, pf::CH_RX_LOCKOUT));
  c.rx_ctcss = get_byte(row_field(row, pf::CH_RX_CTCSS));
  c.tx_valid = get_byte(row_field(row, pf::CH_TX_VALID));
  c.tx_frequency = get_text(row_field(row, pf::CH_TX_FREQUENCY));
  c.tx_lockout = get_byte(row_field(row, pf::CH_TX_LOCKOUT));
  c.tx_ctcss = get_byte(row_field(row, pf::CH_TX_CTCSS));
  c.selcall = get_byte(row_field(row, pf::CH_SELCALL));
  c.community_repeater = get_byte(row_field(row, pf::CH_COMMUNITY_REPEATER));
  c.power = get_byte(row_field(row, pf::CH_POWER));
  c.valid_scan = get_byte(row_field(row, pf::CH_VALID_SCAN));
  pf::ChannelFieldStates& w = pf::channel_field_states[static_cast<size_t>(channel)];
  for (int m = 0; m < pf::CHANNEL_ROW_FIELDS; ++m) w[static_cast<size_t>(m)] = row_field(row, m).options;
}

bool disabled(const forms::FormRecord& form, uint8_t f) {
  return form.fields[f].options & DISABLED;
}

bool real_field(const forms::FormRecord& form, uint8_t f) { return f < form.fields.size(); }

// Follows one kind of link over disabled fields; a walk that comes round
// again stops as at no neighbour.
uint8_t walk(const forms::FormRecord& form, uint8_t f, int move) {
  std::vector<bool> seen(form.fields.size(), false);
  // An enabled starting field is returned as it is; the loop also ends when a link leads outside
  // the form.
  while (real_field(form, f) && disabled(form, f)) {
    if (seen[f]) return forms::LINK_NONE;
    seen[f] = true;
    f = follow_link(form.fields[f], move);
  }
  return f;
}

}  // namespace

// Channels run from 0 to 9 in the small configuration, and in the large one from 1 to 64, or 0 to
// 60 with the French options enabled. Both bounds read the configuration again on each call, so
// they follow a change at once.
int16_t find_lowest_channel() {
  read_channel_configuration(mobile_configuration);
  if (mobile_configuration == 0) return 0;
  return are_french_options_enabled() ? 0 : 1;
}

int16_t find_highest_channel() {
  read_channel_configuration(mobile_configuration);
  if (mobile_configuration == 0) return 9;
  return are_french_options_enabled() ? 60 : 64;
}

void store_channel_rows() {
  if (!pf::channel_table_form || !g_view_current) return;
  const int16_t first = clamp_first(first_visible());
  for (int i = 0; i < pf::VISIBLE_CHANNEL_ROWS; ++i) write_row(i, first + i);
}

int16_t first_channel_in_view() {
  return pf::channel_table_form ? clamp_first(first_visible()) : find_lowest_channel();
}

// Starting from the clamped channel moves a window that no longer fits: one standing at 59 falls
// back to 4 when the channels shrink to 0 to 9.
void load_channel_rows() {
  if (!pf::channel_table_form) return;
  const int16_t first = first_channel_in_view();
  for (int i = 0; i < pf::VISIBLE_CHANNEL_ROWS; ++i) fill_row(i, first + i);
  g_view_current = true;
}

// To be called after the table is changed other than through the form. The next refresh then
// reloads the rows, and until a load store_channel_rows writes nothing.
void mark_channel_table_changed() { g_view_current = false; }
bool channel_view_current() { return g_view_current; }
void refresh_channel_view() {
  if (!g_view_current) load_channel_rows();
}

// The rows moved under the cursor: up from the top row's line A lands on
// its line B, down from the bottom row's line B on its line A.
uint8_t find_field_after_scroll(int direction, uint8_t c) {
  for (const LinePair& p : LINE_PAIRS) {
    if (direction == SCROLL_UP && c == field_at(TOP_ROW, p.line_a)) return field_at(TOP_ROW, p.line_b);
    if (direction == SCROLL_DOWN && c == field_at(BOTTOM_ROW, p.line_b)) return field_at(BOTTOM_ROW, p.line_a);
  }
  // Moving off to the left lands on the last field of the row that has just come in at the top,
  // moving off to the right on the first field of the new bottom row.
  if (direction == SCROLL_UP_BY_LEFT) return field_at(TOP_ROW, pf::CH_VALID_SCAN);
  if (direction == SCROLL_DOWN_BY_RIGHT) return field_at(BOTTOM_ROW, pf::CH_RX_VALID);
  // Other fields keep their place, so going down from line A of the bottom row stays on line A,
  // now of the next channel.
  return c;
}

// The view must be current on entry, since the rows are written back without a look at
// g_view_current; move_in_channel_table loads it first.
uint8_t scroll_channel_table(forms::FormRecord& form, int direction, uint8_t field) {
  if (direction == SCROLL_UP || direction == SCROLL_UP_BY_LEFT) {
    const int16_t first = first_visible();
    // At the end of the channels the passed field comes back unchanged and nothing is copied.
    if (first <= find_lowest_channel()) return field;
    // The rows move with what they show: all of them go back to the table
    // (row 5 leaves the view), then the view is filled one channel up.
    for (int r = 0; r < pf::VISIBLE_CHANNEL_ROWS; ++r) write_row(r, first + r);
    for (int r = 0; r < pf::VISIBLE_CHANNEL_ROWS; ++r) fill_row(r, first - 1 + r);
    return find_field_after_scroll(direction, form.current);
  }
  const int16_t last = last_visible();
  if (last >= find_highest_channel()) return field;
  // With 15 as the last visible channel, channels 10 to 15 are written back and 11 to 16 are then
  // shown.
  for (int r = 0; r < pf::VISIBLE_CHANNEL_ROWS; ++r) write_row(r, last - 5 + r);
  for (int r = 0; r < pf::VISIBLE_CHANNEL_ROWS; ++r) fill_row(r, last - 4 + r);
  uint8_t result = find_field_after_scroll(direction, form.current);
  // The option words are those of the newly shown channel, so this test has to come after the
  // fill.
  if (direction == SCROLL_DOWN && real_field(form, result) && (form.fields[result].options & forms::FIELD_OPT_SKIP))
    result = field_at(BOTTOM_ROW, pf::CH_RX_VALID);
  return result;
}

uint8_t move_in_channel_table(forms::FormRecord& form, uint8_t field, int move) {
  if (!real_field(form, field)) return form.current;
  uint8_t result;
  // Settling tests the given field itself, where the other moves begin at its neighbour. It
  // searches forward from the heading and backward from anywhere else.
  if (move == MOVE_SETTLE) {
    result = walk(form, field, field == pf::CHANNEL_TABLE_HEADING ? MOVE_NEXT : MOVE_PREVIOUS);
  } else if (move >= MOVE_UP && move <= MOVE_NEXT) {
    result = walk(form, follow_link(form.fields[field], move), move);
  } else {
    return field;
  }
  // Only the four arrow moves scroll, and only when the walk found no enabled field; next and
  // previous just stop.
  if (move >= MOVE_UP && move <= MOVE_RIGHT && result == forms::LINK_NONE) {
    const uint8_t c = form.current;
    int direction = 0;
    // Up scrolls only from line A of the top row, but Down from either line of the bottom row,
    // because a walk from line A can also run out when line B is disabled.
    if (move == MOVE_UP && is_top_line_a(c)) direction = SCROLL_UP;
    else if (move == MOVE_DOWN && is_in_bottom_row(c)) direction = SCROLL_DOWN;
    else if (move == MOVE_LEFT) direction = SCROLL_UP_BY_LEFT;
    else if (move == MOVE_RIGHT) direction = SCROLL_DOWN_BY_RIGHT;
    if (direction) {
      // Scrolling keeps the table current for the row that leaves the view.
      if (!g_view_current) load_channel_rows();
      result = scroll_channel_table(form, direction, result);
      forms::RedrawForm(true);
    }
  }
  // LINK_NONE is still here when no scroll was possible, and the cursor then stays where it was.
  return result == forms::LINK_NONE ? form.current : result;
}

}  // namespace programmer
