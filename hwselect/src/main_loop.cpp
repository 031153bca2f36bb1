#include "hwselect/main_loop.h"

#include "catalogue/hwselect.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "forms/screen.h"
#include "hwselect/all_codes_printout.h"
#include "hwselect/code_files.h"
#include "hwselect/code_menu.h"
#include "hwselect/hardware_image.h"
#include "hwselect/hardware_jobs.h"
#include "hwselect/order_information.h"
#include "hwselect/program_state.h"
#include "hwselect/questionnaire.h"
#include "platform/bios.h"
#include "platform/boxes.h"
#include "platform/clock.h"
#include "platform/driver.h"
#include "platform/keys.h"
#include "platform/library_messages.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "programmer/form_tools.h"
#include "programmer/program_frame.h"

namespace hwselect {

using namespace hwselect_catalogue;

namespace {

namespace dos = platform::dos;
using forms::FormRecord;

// At start-up: a code file missing or damaged.
constexpr int16_t HELP_EXIT_QUESTION = 22;
constexpr const char* START_LINE_1 = "Hardware order program for ZLP WQ530.";
constexpr const char* START_LINE_2 = "Orthen";

// The critical-error handler's messages. A printer that is not ready is
// the handler's own case.
constexpr programmer::CriticalErrorMessage DISK_FAULT_MESSAGES[] = {
    {dos::CRIT_WRITE_PROTECTED, MSG_WRITE_PROTECTED},
    {dos::CRIT_DATA_ERROR, MSG_READ_ERROR},
    {dos::CRIT_SECTOR_NOT_FOUND, MSG_READ_ERROR},
    {dos::CRIT_GENERAL_FAILURE, MSG_GENERAL_FAILURE},
};
constexpr programmer::CriticalErrorMessage DEVICE_FAULT_MESSAGES[] = {
    {dos::CRIT_OUT_OF_PAPER, MSG_OUT_OF_PAPER},
    {dos::CRIT_WRITE_FAULT, MSG_NOT_ON_LINE},
};
constexpr programmer::CriticalErrorMessages FAULT_MESSAGES{DISK_FAULT_MESSAGES, MSG_UNKNOWN_DISK_ERROR,
                                                           DEVICE_FAULT_MESSAGES, MSG_UNKNOWN_DEVICE_ERROR};

// The form chain of the questionnaire alone; like the form, it lives
// until the program ends, however it ends.
platform::ListState questionnaire_chain;

// A code file is usable when it opens and its sum matches; otherwise the
// message that says which file and what is wrong.
int16_t check_code_file(const char* name, int16_t missing, int16_t damaged) {
  int16_t handle = -1;
  if (dos::Open(name, dos::OPEN_READ, handle) != 0) return missing;
  const int32_t difference = check_data_file_sum(handle, SUM_CHECK);
  dos::Close(handle);
  return difference != 0 ? damaged : 0;
}

// The title bar goes for good: the questionnaire and the status line have
// the whole screen.
void give_screen_to_work_area() {
  const int top = platform::WorkAreaTop();
  platform::CloseTitleBar();
  platform::FillScreenArea(0, 0, top, platform::SCREEN_COLS, platform::BackgroundChar(),
                           platform::CLASS_VALUE);
  platform::SetWorkAreaTop(0);
  int rows = 0, cols = 0;
  platform::GetScreenSize(rows, cols);
  status_row = static_cast<uint8_t>(rows - 1);
}

// --- The editor's function keys --------------------------------------------------------

void redraw_fields() { programmer::redraw_form_fields(true); }

void code_key() {
  run_code_menu(active_feature_level);
  redraw_fields();
}
void eeprom_key() {
  if (active_feature_level == 3 || active_feature_level == 4) transfer_hardware_image();
  redraw_fields();
}
void file_key() {
  run_selector_file_menu();
  redraw_fields();
}
void print_all_key() {
  if (active_feature_level == 5) print_all_hardware_codes();
  redraw_fields();
}
void print_key() {
  print_order_information();
  redraw_fields();
}
void valid_key() { check_answers(); }

// After every edit the codes follow the answers.
int16_t rebuild_codes(FormRecord&, uint8_t) {
  follow_answers();
  return 0;
}

void refuse_plan_fixed_field() { platform::ShowMessage(platform::LIB_PLAN_FIXED, 0, 0); }

constexpr programmer::EditorHotKey SELECTOR_HOT_KEYS[] = {
    {platform::LK_F2, code_key},      {platform::LK_F4, eeprom_key}, {platform::LK_FILE, file_key},
    {platform::LK_F7, print_all_key}, {platform::LK_F8, print_key},  {platform::LK_F10, valid_key},
};

}  // namespace

const char* status_label(int16_t feature_level) {
  return feature_level == 3 || feature_level == 4 ? "EEPROM" : "      ";
}

const programmer::EditorConfig& selector_editor_config() {
  static constexpr programmer::EditorConfig config{
      .keys = programmer::EDITOR_KEYS,
      .hot_keys = SELECTOR_HOT_KEYS,
      .skipped_form_keys = programmer::SKIPPED_FORM_KEYS,
      .refuse_fixed_field = refuse_plan_fixed_field,
      .check_edited_field = rebuild_codes,
  };
  return config;
}

uint16_t edit_selector_form(FormRecord& form, uint16_t run_flags) {
  return programmer::edit_form(form, run_flags, selector_editor_config());
}

int run_selector_form_chain(const platform::ListState& chain, platform::ListItem* start, uint16_t run_flags,
                            const programmer::ChainCallback& callback) {
  return programmer::run_form_chain(chain, start, run_flags, callback, selector_editor_config());
}

dos::CriticalReply on_selector_critical_error(uint16_t device_error_word, uint16_t error_code,
                                              const std::string&) {
  if ((device_error_word & dos::DEVICE_CHARACTER) && error_code == dos::CRIT_DRIVE_NOT_READY) {
    // Only the printer probe says so; during a printout the printing
    // code reports it.
    if (printer_test_active == 1) {
      programmer::show_handler_message(MSG_PRINTER_NOT_CONNECTED);
      return {dos::CriticalAction::Fail, 2};
    }
    return {dos::CriticalAction::Fail, 1};
  }
  return programmer::handle_critical_error(FAULT_MESSAGES, device_error_word, error_code);
}

void wait_by_clock(int16_t n) {
  if (n == 0) return;
  const int16_t target = n > 0 ? static_cast<int16_t>(n * 100) : static_cast<int16_t>(-n);
  platform::FlushScreen();
  int previous = platform::GetTimeOfDay().hundredths;
  int total = 0;
  while (total < target) {
    platform::CurrentClock().SleepMs(10);
    const int now = platform::GetTimeOfDay().hundredths;
    total += now - previous + (now < previous ? 100 : 0);
    previous = now;
  }
}

void run_questionnaire() {
  platform::ShowWaitBox();
  const char* label = status_label(active_feature_level);
  questionnaire_form = build_questionnaire_form();
  FormRecord& form = *questionnaire_form;
  form.fields[form.first].previous = forms::LEAVE_PREVIOUS_FORM;
  form.fields[form.last].next = forms::LINK_NONE;

  platform::ListState& chain = questionnaire_chain;
  platform::PushList();
  platform::SetListCompare(platform::CompareAlwaysLess);
  platform::AddListItem("", questionnaire_form);
  platform::SaveList(chain);
  platform::PopList();

  programmer::show_status_line(status_row, 1, MSG_KEY_LINE, {label});
  for (;;) {
    run_selector_form_chain(chain, chain.head, forms::RUN_ACCEPT_STATE_8 | forms::RUN_PROGRAM_CHAIN);
    forms::PushHelp(HELP_EXIT_QUESTION);
    const bool yes = platform::ConfirmExit(MSG_EXIT_QUESTION);
    forms::PopHelp();
    if (yes) return;
  }
}

// The keys list says what the selector's keys do at its level, and that a
// key it does not use there has no function.
void describe_selector_keys(int16_t level) {
  using platform::KeyTexts;
  const KeyTexts not_used = programmer::KEY_NOT_USED;
  const bool sends = level == 3 || level == 4;
  forms::SetKeyTexts(platform::LK_F2, {platform::LIB_KEY_CODE_MENU, level == 5 ? platform::LIB_KEY_CODE_MENU_SAVE_TEXT
                                                                               : platform::LIB_KEY_CODE_MENU_TEXT});
  forms::SetKeyTexts(platform::LK_F4, sends ? KeyTexts{platform::LIB_KEY_SEND_IMAGE, platform::LIB_KEY_SEND_IMAGE_TEXT}
                                            : not_used);
  if (level != 5) forms::SetKeyTexts(platform::LK_F7, not_used);
  forms::SetKeyTexts(platform::LK_F8, {platform::LIB_KEY_PRINT, platform::LIB_KEY_PRINT_ORDER_TEXT});
  forms::SetKeyTexts(platform::LK_F10, {platform::LIB_KEY_CHECK_ANSWERS, platform::LIB_KEY_CHECK_ANSWERS_TEXT});
  programmer::describe_page_keys_unused();
}

int hardware_selector_main(int argc, char** argv, int16_t level) {
  active_feature_level = level;
  job_drive = programmer::parse_job_drive(argc, argv);
  platform::SetVideoMode(3);
  dos::InstallCriticalErrorHandler(on_selector_critical_error);
  forms::SetMessageCatalogue(HWSELECT_MESSAGES, HWSELECT_MESSAGES_COUNT);
  platform::SetBannerLines(START_LINE_1, START_LINE_2);
  forms::SetMessageFileName(SELECTOR_MESSAGE_FILE);
  describe_selector_keys(level);
  forms::InitScreen(MSG_TITLE, MSG_VERSION, MSG_EXIT_QUESTION, forms::FOUR_ROW_BAR, SELECTOR_HELP_FILE);

  platform::WindowHandle bar = platform::TitleBarWindow();
  platform::SelectWindow(bar);
  platform::PutText(1, 1, SELECTOR_CODE_NUMBER, platform::CLASS_HIGHLIGHT);
  platform::UpdateWindow(bar);
  platform::StopIdleCall();

  // A store of a code cut off by the last run is undone before the files
  // are checked: they are both old again.
  settle_code_files();
  int16_t message = check_code_file(CONFIG_FILE, MSG_NO_CONFIG_FILE, MSG_DAMAGED_CONFIG_FILE);
  if (message == 0) message = check_code_file(CODE_FILE, MSG_NO_CODE_FILE, MSG_DAMAGED_CODE_FILE);
  if (message != 0) {
    platform::ShowMessage(message, 0, 0);
    forms::ExitScreen();
    return 0;
  }
  wait_by_clock(1);
  give_screen_to_work_area();
  run_questionnaire();
  forms::ExitScreen();
  return 0;
}

}  // namespace hwselect
