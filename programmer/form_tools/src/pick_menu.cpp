/*
 * Shows a list of texts as a menu and calls back with each choice until the user leaves or the
 * callback returns false. Both run_pick_menu forms end in run_menu, which works in indices; the
 * one taking message numbers turns an index back into its item. The list, help and window states
 * set aside at the start are all put back before it returns.
 */
#include "programmer/pick_menu.h"

#include <vector>

#include "forms/fields.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "platform/boxes.h"
#include "platform/list.h"
#include "platform/window.h"

namespace programmer {

namespace {

// The menu of `menu` over `texts`, its items in that order.
void run_menu(const PickMenu& menu, std::span<const std::string> texts,
              const std::function<bool(size_t index)>& chosen) {
  platform::SuspendWindow();
  platform::PushList();
  platform::SetListCompare(platform::CompareAlwaysLess);
  for (const std::string& text : texts) platform::AddListItem(text);
  forms::PushHelp(menu.help);
  const bool boxed = menu.box.message != -1;
  const platform::WindowHandle box =
      boxed ? platform::OpenMessageBox(menu.box.title, menu.box.row, menu.box.col, menu.box.palette, menu.box.message)
            : platform::NO_WINDOW;

  // Declared outside the loop so that each call is handed the item of the previous round.
  platform::ListItem* highlighted = nullptr;
  for (;;) {
    if (forms::ChooseFromList(menu.title, menu.row, menu.col, menu.rows, menu.width,
                              forms::PICK_ESC | forms::PICK_SELECT, &highlighted) == forms::PICK_ESC ||
        !highlighted)
      break;
    const int index = platform::GetListItemIndex(highlighted);
    // Without a callback, or with a negative index, the menu stays open.
    if (index >= 0 && chosen && !chosen(static_cast<size_t>(index))) break;
  }

  platform::FreeList();
  if (boxed) platform::CloseMessageBox(box);
  platform::PopList();
  forms::PopHelp();
  platform::ResumeWindow();
}

}  // namespace

void run_pick_menu(int16_t title, int16_t help, std::span<const std::string> items, int rows, int width,
                   const std::function<bool(size_t index)>& chosen) {
  run_menu(PickMenu{title, help, {}, rows, width}, items, chosen);
}

void run_pick_menu(const PickMenu& menu, const std::function<bool(int16_t item)>& chosen) {
  std::vector<std::string> texts;
  for (int16_t item : menu.items) texts.emplace_back(forms::GetMessage(item));
  // texts was built in the order of menu.items, so one index fits both.
  run_menu(menu, texts, [&](size_t index) { return !chosen || chosen(menu.items[index]); });
}

}  // namespace programmer
