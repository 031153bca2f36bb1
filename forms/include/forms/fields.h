// Fields of data-entry forms, and the pick list that list fields, menus
// and job lists use.
#pragma once
#include <cstdint>

#include "platform/list.h"

namespace forms {

// Pick flags: logical key 0 ends the pick (result 0x01), key 7 chooses the
// highlighted item (0x10); see platform::PickFromList for the others.
constexpr int PICK_ESC = 0x01;
constexpr int PICK_SELECT = 0x10;

// Lets the user choose from the current item list in a window of its own
// (title message or -1; row and column as PlaceWindow takes them; height
// and width of the item area). The item that `chosen` names (or the first)
// starts highlighted, and the highlighted one comes back through it.
// Returns the pick result; 1 when the window cannot be placed or opened.
int ChooseFromList(int16_t title, int row, int col, int height, int width, int pick_flags,
                   platform::ListItem** chosen, int mark_column = 0);

}  // namespace forms
