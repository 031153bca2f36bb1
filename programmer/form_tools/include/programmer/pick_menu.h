// The pick-list menu that the function-key menus of both programs are
// built on.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/palette.h"

namespace programmer {

// A message box that stands with a menu: it opens before the menu's first
// pick and closes after its last.
struct MenuBox {
  int16_t title = -1;    // -1: none
  int row = 0, col = 0;  // as OpenMessageBox takes them
  int palette = platform::PALETTE_PLAIN;
  int16_t message = -1;  // -1: the menu has no box
};

// A menu of built-in message texts, each unique within it; the chosen item
// is known by its text.
struct PickMenu {
  int16_t title;  // -1: none
  int16_t help;
  std::span<const int16_t> items;
  int rows;
  int width;
  int row = 0, col = 0;  // where the menu stands, as ChooseFromList takes them; 0 centres
  MenuBox box = {};
};

// Suspends the current window, lets the user choose until Esc and runs
// `chosen` with the message number of each choice; the menu also closes
// when `chosen` answers false. The choice stays highlighted between picks.
// The item list, help stack and window are left as they were found.
void run_pick_menu(const PickMenu& menu, const std::function<bool(int16_t item)>& chosen);

// The same over texts of the caller's (a menu with an item that is no
// built-in message): `chosen` gets the index of each choice in `items`.
void run_pick_menu(int16_t title, int16_t help, std::span<const std::string> items, int rows, int width,
                   const std::function<bool(size_t index)>& chosen);

}  // namespace programmer
