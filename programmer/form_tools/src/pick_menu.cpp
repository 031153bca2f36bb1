#include "programmer/pick_menu.h"

#include "forms/fields.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "platform/list.h"
#include "platform/window.h"

namespace programmer {

void run_pick_menu(const PickMenu& menu, const std::function<bool(int16_t item)>& chosen) {
  platform::SuspendWindow();
  platform::PushList();
  platform::SetListCompare(platform::CompareAlwaysLess);
  for (int16_t item : menu.items) platform::AddListItem(forms::GetMessage(item));
  forms::PushHelp(menu.help);

  platform::ListItem* highlighted = nullptr;
  for (;;) {
    if (forms::ChooseFromList(menu.title, 0, 0, menu.rows, menu.width, forms::PICK_ESC | forms::PICK_SELECT,
                              &highlighted) == forms::PICK_ESC ||
        !highlighted)
      break;
    int16_t item = -1;
    for (int16_t candidate : menu.items)
      if (highlighted->text == forms::GetMessage(candidate)) {
        item = candidate;
        break;
      }
    if (item != -1 && chosen && !chosen(item)) break;
  }

  platform::FreeList();
  platform::PopList();
  forms::PopHelp();
  platform::ResumeWindow();
}

}  // namespace programmer
