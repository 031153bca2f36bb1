// The form editor's File (F5) and EEPROM (F4) menus, the box that settles
// Mask 6 options bound for a Mask 4 radio, the program-information page,
// and the pick-list menu they and the other function-key menus are built on.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "programmer/pick_menu.h"

namespace programmer {

// What the menus run: the job store's operations and the radio transfer.
// They start as the real ones; tests put their own in place.
struct MenuOperations {
  std::function<void()> list_jobs;
  std::function<void()> delete_job_menu;
  std::function<int16_t()> write_job;
  std::function<int16_t()> read_job;
  std::function<int16_t(int mode)> transfer_radio_image;
};
MenuOperations& menu_operations();

void run_file_menu();
void run_eeprom_menu();
// The technician's choice for a configuration that uses options the radio
// lacks: 433 back to the configuration, unchanged (also on Esc); 434 the
// Mask 6 options were cleared.
int16_t ask_unsupported_options();
void show_program_info();

// Puts the File, EEPROM, Print and Information menus and the
// application-code dialog on the form editor's F5, F4, F8, F10 and F2.
void connect_menus();

}  // namespace programmer
