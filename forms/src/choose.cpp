/*
 * Lets the user pick an item from the platform's list in a window opened for that one choice. The
 * list is sorted first, the window placed and opened, and the picker then moves the current item,
 * which goes back through chosen. The mark column is a setting of the platform, so it is put back
 * on both ways out that follow its change.
 */
#include <algorithm>

#include "forms/errors.h"
#include "forms/fields.h"
#include "forms/messages.h"
#include "platform/boxes.h"
#include "platform/window.h"

namespace forms {

int ChooseFromList(int16_t title, int row, int col, int height, int width, int pick_flags,
                   platform::ListItem** chosen, int mark_column) {
  width = std::max(width, mark_column);
  platform::SortList();
  platform::ListItem* current = (chosen && *chosen) ? *chosen : platform::GetFirstListItem();
  std::string title_text = title == -1 ? std::string() : GetMessage(title);

  int win_width = width + (mark_column ? 6 : 4);
  int win_height = height + (title_text.empty() ? 2 : 4);
  int top = 0, left = 0;
  int placed = platform::PlaceWindow(row, col, win_height, win_width, top, left);
  if (placed != 0) {
    ReportError(platform::ERROR_CLASS_WINDOW_PLACEMENT, placed, 2, {win_height, win_width});
    return 1;
  }

  platform::ClearListMarks();
  int former_marks = platform::SetPickListMarkColumn(mark_column);
  platform::HideWaitBox();
  platform::WindowSpec spec;
  spec.top = top;
  spec.left = left;
  spec.height = win_height;
  spec.width = win_width;
  // Undoes the additions to win_height: a height of 10 makes a window of 12 rows, or 14 with a
  // title, and leaves 10 rows for the list in both cases.
  spec.content_rows = win_height - 2 - (title_text.empty() ? 0 : 2);
  spec.content_cols = win_width - 2;
  spec.title = title_text;
  spec.title_class = 1;
  spec.border_style = 2;
  spec.border_class = 1;
  platform::WindowHandle w = platform::OpenWindow(spec);
  if (w < 0) {
    ReportError(platform::ERROR_CLASS_WINDOW, w, 2, {win_height, win_width});
    platform::SetPickListMarkColumn(former_marks);
    return 1;
  }
  platform::SelectWindow(w);
  platform::ExplodeWindow(w, true, 1);

  platform::ListItem* top_item = nullptr;
  int marks = 0;
  int result = platform::PickFromList(pick_flags, top_item, current, nullptr, marks);
  // When the pick ends with no marks, the current item is marked here, so a caller that looks for
  // marked items finds it. Negative results and 1, 2 and 0x40 leave the flags alone.
  if (result >= 0 && marks == 0 && result != 1 && result != 2 && result != 0x40 && current)
    current->flags |= platform::LIST_ITEM_MARKED;

  platform::CloseWindow(w);
  platform::SetPickListMarkColumn(former_marks);
  if (chosen) *chosen = current;
  return result;
}

}  // namespace forms
