#include "programmer/pick_menu.h"

#include <vector>

#include "forms/fields.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "platform/list.h"
#include "platform/window.h"

namespace programmer {

void run_pick_menu(int16_t title, int16_t help, std::span<const std::string> items, int rows, int width,
                   const std::function<bool(size_t index)>& chosen) {
  platform::SuspendWindow();
  platform::PushList();
  platform::SetListCompare(platform::CompareAlwaysLess);
  for (const std::string& item : items) platform::AddListItem(item);
  forms::PushHelp(help);

  platform::ListItem* highlighted = nullptr;
  for (;;) {
    if (forms::ChooseFromList(title, 0, 0, rows, width, forms::PICK_ESC | forms::PICK_SELECT, &highlighted) ==
            forms::PICK_ESC ||
        !highlighted)
      break;
    const int index = platform::GetListItemIndex(highlighted);
    if (index >= 0 && chosen && !chosen(static_cast<size_t>(index))) break;
  }

  platform::FreeList();
  platform::PopList();
  forms::PopHelp();
  platform::ResumeWindow();
}

void run_pick_menu(const PickMenu& menu, const std::function<bool(int16_t item)>& chosen) {
  std::vector<std::string> texts;
  for (int16_t item : menu.items) texts.emplace_back(forms::GetMessage(item));
  run_pick_menu(menu.title, menu.help, texts, menu.rows, menu.width,
                [&](size_t index) { return !chosen || chosen(menu.items[index]); });
}

}  // namespace programmer
