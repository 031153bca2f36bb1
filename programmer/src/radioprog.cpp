/*
 * Starts the program, connects the field rules to the forms and to the personality code, and runs
 * one editing session. radioprog_main makes the connections before the screen opens and enters the
 * editor only when the signal file check returns 0. The editor builds the forms, runs the initial
 * menu until a read succeeds or the user leaves, then repeats the form chain until the exit
 * question is answered yes. job_drive and status_row are set in radioprog_main before the editor
 * uses them.
 */
#include "programmer/radioprog.h"

#include <string>

#include "catalogue/radioprog.h"
#include "forms/fields.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "forms/screen.h"
#include "personality/image.h"
#include "personality/job_store.h"
#include "personality/programmer_interface.h"
#include "personality/radio_link.h"
#include "personality/radio_transfer.h"
#include "personality/signal_plan.h"
#include "platform/bios.h"
#include "platform/boxes.h"
#include "platform/format.h"
#include "platform/driver.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "programmer/channel_rules.h"
#include "programmer/channel_window.h"
#include "programmer/control_checks.h"
#include "programmer/dialog_form.h"
#include "edition/edition.h"
#include "programmer/form_editor.h"
#include "programmer/menus.h"
#include "programmer/option_rules.h"
#include "programmer/rules.h"
#include "programmer/signalling_rules.h"

namespace programmer {

using namespace radioprog_catalogue;

std::string job_drive;
// Rows count from 0, so this is the last one. radioprog_main sets it again from the real screen
// size: 25 rows give 24.
uint8_t status_row = platform::SCREEN_ROWS - 1;
platform::ListState form_chain;

namespace {

namespace dos = platform::dos;
using forms::GetMessage;

constexpr int16_t HELP_INITIAL_MENU = 141, HELP_EXIT_QUESTION = 144;

constexpr int16_t INITIAL_ITEMS[] = {MSG_READ_RADIO, MSG_READ_ORDER_OR_JOB};
constexpr PickMenu INITIAL_MENU{MSG_INITIAL_MENU, HELP_INITIAL_MENU, INITIAL_ITEMS, 2, 33};

// The critical-error handler's messages.
constexpr CriticalErrorMessage DISK_FAULT_MESSAGES[] = {
    {dos::CRIT_WRITE_PROTECTED, MSG_WRITE_PROTECTED},
    {dos::CRIT_DATA_ERROR, MSG_READ_ERROR},
    {dos::CRIT_SECTOR_NOT_FOUND, MSG_READ_ERROR},
    {dos::CRIT_GENERAL_FAILURE, MSG_GENERAL_FAILURE},
};
// On a device the same error codes need other words: a drive-not-ready code here tells the user
// about the printer.
constexpr CriticalErrorMessage DEVICE_FAULT_MESSAGES[] = {
    {dos::CRIT_DRIVE_NOT_READY, MSG_PRINTER_NOT_CONNECTED},
    {dos::CRIT_OUT_OF_PAPER, MSG_OUT_OF_PAPER},
    {dos::CRIT_WRITE_FAULT, MSG_NOT_ON_LINE},
};
constexpr CriticalErrorMessages FAULT_MESSAGES{DISK_FAULT_MESSAGES, MSG_UNKNOWN_DISK_ERROR, DEVICE_FAULT_MESSAGES,
                                               MSG_UNKNOWN_DEVICE_ERROR};

}  // namespace

// No reply from the radio; when the lead's device could not even be
// opened, or the line failed under the transfer (a pulled lead), the reason
// goes with it. A write that stopped after the radio took a byte has left
// it with a broken checksum: the technician must know before it is used.
void show_no_reply() {
  const std::string details = personality::link_failure_details();
  if (details.empty()) platform::ShowMessage(MSG_NO_REPLY, 0, 0);
  else platform::ShowMessageText(GetMessage(MSG_NO_REPLY) + details, 0, 0);
}

const char* program_code_number() { return Edition().code_number; }

// Returned by reference, so a part replaced by a caller stays replaced for the next call. The
// first part starts empty, which makes run_initial_menu use the personality transfer directly.
StartupParts& startup_parts() {
  static StartupParts parts{{}, [] { return static_cast<int>(personality::read_job()); }};
  return parts;
}

const char* help_file_for_build(uint16_t portable_build) {
  return portable_build == 1 ? nullptr : HELP_FILE_NAME;
}

dos::CriticalReply on_critical_error(uint16_t device_error_word, uint16_t error_code,
                                     const std::string&) {
  return handle_critical_error(FAULT_MESSAGES, device_error_word, error_code);
}

// Returns 0 after a successful read and 1 when the menu is left without one; the editor ends at
// once on 1.
int16_t run_initial_menu() {
  StartupParts& parts = startup_parts();
  int16_t result = 1;
  // The wait box stands while a choice reads; a successful read closes the menu.
  run_pick_menu(INITIAL_MENU, [&](int16_t item) {
    platform::ShowWaitBox();
    int done = -1;
    if (item == MSG_READ_RADIO) {
      // Result 0 loads the channel rows, 1 reports a corrupted image and 2 no reply. Another value
      // shows nothing here, but like every nonzero result it keeps the menu open.
      done = parts.transfer_radio_image ? parts.transfer_radio_image(1)
                                        : personality::transfer_radio_image(personality::TRANSFER_READ);
      platform::HideWaitBox();
      if (done == 0) load_channel_rows();
      else if (done == 1) platform::ShowMessage(MSG_CORRUPTED, 0, 0);
      else if (done == 2) show_no_reply();
    } else {
      // With no read_job part the result is -1 and the menu stays open. The channel rows are
      // loaded whatever the result, unlike after a radio read.
      done = parts.read_job ? parts.read_job() : -1;
      platform::HideWaitBox();
      load_channel_rows();
    }
    if (done == 0) result = 0;
    return done != 0;
  });
  return result;
}

void run_personality_editor() {
  platform::ShowWaitBox();
  platform::SetWorkAreaTop(0);
  build_personality_forms(FEATURE_LEVEL);
  // The work area top is 3 only while the initial menu runs; the forms are built and edited with
  // it at 0.
  platform::SetWorkAreaTop(3);
  int16_t left = run_initial_menu();
  platform::StopIdleCall();
  platform::SetWorkAreaTop(0);
  platform::CloseTitleBar();
  // Tested after the idle call is stopped and the title bar closed, so leaving from the menu gets
  // the same clean-up as going on to edit.
  if (left == 1) return;
  show_status_line(status_row, 1, MSG_KEY_LINE);
  for (;;) {
    run_form_chain(form_chain, nullptr, forms::RUN_ACCEPT_STATE_8 | forms::RUN_PROGRAM_CHAIN);
    forms::PushHelp(HELP_EXIT_QUESTION);
    bool yes = platform::ConfirmExit(MSG_EXIT_QUESTION);
    // Popped before the answer is tested, so the help topic is removed on yes and on no alike.
    forms::PopHelp();
    if (yes) return;
  }
}

// Must run before a form is validated: the validator table starts empty, and a form without a
// validator accepts every value.
void connect_personality() {
  // The band limits and the UHF CB range are edition data.
  personality::set_band_limits(Edition().band_limits);
  set_validator(TITLE_CHANNEL_TABLE, validate_channel_field);
  set_validator(TITLE_ENCODE, validate_encode_field);
  set_validator(TITLE_DECODE, validate_decode_field);
  set_validator(TITLE_FRENCH, validate_french_field);
  set_validator(TITLE_MICROPHONE, validate_microphone_field);
  set_validator(TITLE_SELCALL, validate_selcall_field);
  set_validator(TITLE_ALARM, validate_alarm_field);
  set_validator(TITLE_GENERAL_CHANNEL, validate_general_channel_field);
  set_validator(TITLE_FACTORY, validate_factory_field);
  set_validator(TITLE_HARDWARE, validate_hardware_field);
  set_validator(TITLE_KEY_FUNCTION, validate_key_field);
  set_validator(TITLE_SCAN_GROUP, validate_scan_group_field);
  set_validator(TITLE_TIMED_RESET, validate_timed_reset_field);
  personality::ProgrammerInterface& calls = personality::programmer_interface();
  calls.apply_option_rules = apply_option_rules;
  // The Reset Decode Identity rule of the checks takes effect only when the
  // write goes ahead.
  static bool empty_reset_identity = false;
  // The check and the write hook share the static flag. The hook acts on it and clears it, so a
  // write that never starts leaves the identity alone. Being static, the flag outlives this
  // function and needs no capture.
  calls.check_before_programming = [](int16_t& status) {
    return check_before_programming(status, empty_reset_identity);
  };
  calls.before_radio_write = [] {
    if (empty_reset_identity) empty_reset_decode_identity();
    empty_reset_identity = false;
  };
  calls.read_radio_mask_type = read_radio_mask_type;
  calls.are_mask6_options_used = are_mask6_options_used;
  calls.are_french_options_enabled = are_french_options_enabled;
  calls.run_dialog_form = run_dialog_form;
  calls.feature_level = FEATURE_LEVEL;
  calls.programmer_serial_number = PROGRAMMER_SERIAL_NUMBER;
  // Wrapped in functions so that the caller gets the value at the time of the call;
  // mobile_configuration can change whenever the rules run.
  calls.job_drive = [] { return job_drive; };
  calls.mobile_configuration = [] { return mobile_configuration; };
  calls.first_channel_in_view = first_channel_in_view;
}

// Bytes 0x12, 0x34, 0x56 and 0x07 would give "1234 567". The last byte has one digit only while it
// is below 0x10.
std::string hardware_code_prefix() {
  const auto& p = personality::HARDWARE_CODE_PREFIX;
  return platform::FormatText("%02X%02X %02X%01X", {p[0], p[1], p[2], p[3]});
}

int radioprog_main(int argc, char** argv) {
  job_drive = parse_job_drive(argc, argv);
  connect_personality();
  connect_menus();
  platform::SetVideoMode(3);
  // Installed before the signal files are checked, so a disk fault during that check already gets
  // these messages.
  dos::InstallCriticalErrorHandler(on_critical_error);
  // Must come before the GetMessage calls below, which take their texts from this catalogue.
  forms::SetMessageCatalogue(Edition().messages, Edition().message_count);
  platform::SetBannerLines(GetMessage(MSG_PROGRAMMER), GetMessage(MSG_NOTICE));
  // The all-codes printout is the selector's: F7 does nothing here.
  forms::SetKeyTexts(platform::LK_F7, KEY_NOT_USED);
  describe_page_keys_unused();
  forms::InitScreen(MSG_TITLE, MSG_VERSION, MSG_EXIT_QUESTION, forms::FOUR_ROW_BAR,
                    help_file_for_build(PORTABLE_BUILD));

  platform::WindowHandle bar = platform::TitleBarWindow();
  platform::SelectWindow(bar);
  platform::PutText(1, 1, program_code_number(), platform::CLASS_HIGHLIGHT);
  platform::UpdateWindow(bar);
  int rows = 0, cols = 0;
  platform::GetScreenSize(rows, cols);
  status_row = static_cast<uint8_t>(rows - 1);

  // Each outcome goes on to ExitScreen and a return value of 0; a failed check differs only in the
  // message shown.
  switch (personality::check_signal_files()) {
    case 0: run_personality_editor(); break;
    case -1: platform::ShowMessage(MSG_NO_NDX, 0, 0); break;
    case -2: platform::ShowMessage(MSG_NO_DTA, 0, 0); break;
    default: platform::ShowMessage(MSG_BAD_SUM, 0, 0); break;
  }
  forms::ExitScreen();
  return 0;
}

}  // namespace programmer
