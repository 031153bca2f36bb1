// The window between the channel table (65 rows, channels 0..64) and the
// CHANNEL TABLE form, which shows six consecutive channels. The table is
// the truth and the six rows are its view: the view is stored back only
// while it shows what the table holds.
#pragma once
#include <cstdint>

#include "forms/forms.h"

namespace programmer {

// A FieldMove on the CHANNEL TABLE: the field to go to, a leave code, or
// the form's current field.
uint8_t move_in_channel_table(forms::FormRecord& form, uint8_t field, int move);

// The view scrolls by one channel when a move would leave it: up or down
// for the cursor keys at the top or bottom row, and for the left key at
// the first field or the right key at the last one.
enum ScrollDirection : int {
  SCROLL_UP = 1,
  SCROLL_DOWN = 2,
  SCROLL_UP_BY_LEFT = 3,
  SCROLL_DOWN_BY_RIGHT = 4,
};
uint8_t scroll_channel_table(forms::FormRecord& form, int direction, uint8_t field);
uint8_t find_field_after_scroll(int direction, uint8_t current);
void store_channel_rows();
void load_channel_rows();
// The channel that load_channel_rows puts in the top row: the view's own,
// moved so that all six rows lie inside the configuration.
int16_t first_channel_in_view();
int16_t find_lowest_channel();
int16_t find_highest_channel();

// The table changed under the view (a read, the rules): the view must be
// loaded again before it is shown or stored.
void mark_channel_table_changed();
bool channel_view_current();
// Loads the view when the table changed since it was last loaded.
void refresh_channel_view();

}  // namespace programmer
