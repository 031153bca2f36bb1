#include "programmer/menus.h"

#include "catalogue/radioprog.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "personality/job_store.h"
#include "personality/radio_transfer.h"
#include "platform/boxes.h"
#include "platform/window.h"
#include "programmer/control_checks.h"
#include "programmer/form_editor.h"
#include "programmer/information.h"
#include "programmer/printing.h"
#include "programmer/radioprog.h"

namespace programmer {

using namespace radioprog_catalogue;

namespace {

namespace pf = personality;

constexpr int16_t HELP_EEPROM_MENU = 134, HELP_FILE_MENU = 135, HELP_PROGRAM_INFO = 172;

constexpr int16_t FILE_ITEMS[] = {MSG_LIST_JOBS, MSG_DELETE_JOB_ITEM, MSG_WRITE_JOB_ITEM, MSG_READ_JOB};
constexpr int16_t EEPROM_ITEMS[] = {MSG_READ_EEPROM, MSG_WRITE_EEPROM};
constexpr PickMenu FILE_MENU{MSG_FILE_MENU, HELP_FILE_MENU, FILE_ITEMS, 4, 23};
constexpr PickMenu EEPROM_MENU{MSG_EEPROM_MENU, HELP_EEPROM_MENU, EEPROM_ITEMS, 2, 23};
// The choice after a write refused for Mask 6 options on a Mask 4 radio:
// untitled, under the box that says why.
constexpr int16_t UNSUPPORTED_ITEMS[] = {MSG_RETURN_TO_EDIT, MSG_CLEAR_UNSUPPORTED};
constexpr PickMenu UNSUPPORTED_MENU{
    .title = -1,
    .help = HELP_EEPROM_MENU,
    .items = UNSUPPORTED_ITEMS,
    .rows = 2,
    .width = 35,
    .row = 16,
    .col = 0,
    .box = {.title = MSG_ATTENTION,
            .row = 10,
            .col = 0,
            .palette = platform::PALETTE_WARNING,
            .message = MSG_NOT_SUPPORTED},
};

// Messages of a transfer's result; false when the EEPROM menu is to close.
bool report_read(int16_t result) {
  // Neither failure closes the menu, so the user can start the read again from the same list.
  if (result == pf::TRANSFER_BAD_CHECKSUM) platform::ShowMessage(MSG_CORRUPTED, 0, 0);
  else if (result == pf::TRANSFER_NO_REPLY) show_no_reply();
  return true;
}

// A write either reaches the radio or fails on the link (2); the checks'
// refusals have shown their own messages already.
bool report_write(int16_t result) {
  // Choosing to return to editing gives false and closes the menu. Choosing to clear gives true:
  // the options are already cleared by then, but the write is not repeated, so the user picks it
  // again.
  if (result == pf::TRANSFER_NO_REPLY) show_no_reply();
  else if (result == pf::TRANSFER_MASK6_ON_MASK4) return ask_unsupported_options() != MSG_RETURN_TO_EDIT;
  return true;
}

bool run_eeprom_item(int16_t item) {
  MenuOperations& ops = menu_operations();
  // Any item other than the read counts as a write, so a third EEPROM entry would need its own
  // case here.
  const int mode = item == MSG_READ_EEPROM ? pf::TRANSFER_READ : pf::TRANSFER_WRITE;
  // The wait box comes down before the result is reported, because reporting may open a message or
  // a question.
  platform::ShowWaitBox();
  // An empty table entry counts as a finished transfer: nothing is shown and the menu stays open.
  const int16_t result = ops.transfer_radio_image ? ops.transfer_radio_image(mode) : pf::TRANSFER_DONE;
  platform::HideWaitBox();
  return mode == pf::TRANSFER_READ ? report_read(result) : report_write(result);
}

// The job operations report their own failures.
bool run_file_item(int16_t item) {
  MenuOperations& ops = menu_operations();
  switch (item) {
    case MSG_LIST_JOBS:
      if (ops.list_jobs) ops.list_jobs();
      break;
    case MSG_DELETE_JOB_ITEM:
      if (ops.delete_job_menu) ops.delete_job_menu();
      break;
    case MSG_WRITE_JOB_ITEM:
      if (ops.write_job) ops.write_job();
      break;
    case MSG_READ_JOB:
      if (ops.read_job) ops.read_job();
      break;
    default: break;
  }
  return true;
}

}  // namespace

// The table is built on the first call and shared from then on, so a change made through the
// reference lasts for the rest of the run.
MenuOperations& menu_operations() {
  static MenuOperations ops{
      .list_jobs = pf::list_jobs,
      .delete_job_menu = pf::delete_job_menu,
      .write_job = pf::write_job,
      .read_job = pf::read_job,
      .transfer_radio_image = [](int mode) { return pf::transfer_radio_image(mode); },
  };
  return ops;
}

void run_file_menu() { run_pick_menu(FILE_MENU, run_file_item); }

void run_eeprom_menu() { run_pick_menu(EEPROM_MENU, run_eeprom_item); }

int16_t ask_unsupported_options() {
  // Esc leaves the configuration as it is, wherever the highlight stands:
  // clearing takes the select key. One choice closes the menu.
  int16_t result = MSG_RETURN_TO_EDIT;
  run_pick_menu(UNSUPPORTED_MENU, [&](int16_t item) {
    if (item == MSG_CLEAR_UNSUPPORTED) {
      clear_mask6_options();
      result = MSG_CLEAR_UNSUPPORTED;
    }
    return false;
  });
  return result;
}

// The page is pushed only so that ShowHelp finds it, and popped to give back the caller's help.
void show_program_info() {
  forms::PushHelp(HELP_PROGRAM_INFO);
  forms::ShowHelp();
  forms::PopHelp();
}

void connect_menus() {
  EditorMenus& menus = editor_menus();
  menus.file = run_file_menu;
  menus.eeprom = run_eeprom_menu;
  menus.print = run_print_menu;
  menus.information = run_information_menu;
  menus.application_code = enter_application_code;
}

}  // namespace programmer
