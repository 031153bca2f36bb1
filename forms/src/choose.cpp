#include <algorithm>

#include "forms/errors.h"
#include "forms/fields.h"
#include "forms/messages.h"
#include "platform/boxes.h"
#include "platform/palette.h"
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
    ReportError(platform::ERROR_CLASS_WINDOW_PLACEMENT, placed, SEVERITY_ERROR, {win_height, win_width});
    return 1;
  }

  platform::ClearListMarks();
  int former_marks = platform::SetPickListMarkColumn(mark_column);
  platform::HideWaitBox();
  platform::WindowSpec spec =
      platform::MakeWindowSpec(top, left, win_height, win_width, win_height - 2 - (title_text.empty() ? 0 : 2),
                               win_width - 2, platform::BORDER_DOUBLE, platform::CLASS_LABEL);
  spec.title = title_text;
  platform::WindowHandle w = platform::OpenWindow(spec);
  if (w < 0) {
    ReportError(platform::ERROR_CLASS_WINDOW, w, SEVERITY_ERROR, {win_height, win_width});
    platform::SetPickListMarkColumn(former_marks);
    return 1;
  }
  platform::SelectWindow(w);
  platform::ExplodeWindow(w, true, platform::CLASS_LABEL);

  platform::ListItem* top_item = nullptr;
  int marks = 0;
  int result = platform::PickFromList(pick_flags, top_item, current, nullptr, marks);
  if (result >= 0 && marks == 0 && result != 1 && result != 2 && result != 0x40 && current)
    current->flags |= platform::LIST_ITEM_MARKED;

  platform::CloseWindow(w);
  platform::SetPickListMarkColumn(former_marks);
  if (chosen) *chosen = current;
  return result;
}

}  // namespace forms
