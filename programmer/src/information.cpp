/*
 * Runs the information menu and its windows, and takes a new application code. The version window
 * reads three bytes from the radio and closes the port before it shows them, while the hardware
 * window shows what the forms already hold. Both windows are opened, selected, written, and closed
 * after a key, with the window before them suspended meanwhile. A new application code goes into
 * the factory form, and the signalling plan and option rules are then applied.
 */
#include "programmer/information.h"

#include <array>
#include <string_view>

#include "catalogue/radioprog.h"
#include "forms/fields.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "personality/field_values.h"
#include "personality/form_fields.h"
#include "personality/forms.h"
#include "personality/radio_link.h"
#include "personality/signal_plan.h"
#include "platform/boxes.h"
#include "platform/format.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "programmer/dialog_form.h"
#include "programmer/menus.h"
#include "programmer/radioprog.h"
#include "programmer/rules.h"

namespace programmer {

using namespace radioprog_catalogue;

namespace {

namespace pf = personality;
using forms::GetMessage;
using Factory = pf::FactoryField;
using Hardware = pf::HardwareField;

constexpr int16_t HELP_HARDWARE_INFO = 140, HELP_APPLICATION_CODE = 142, HELP_INFO_MENU = 148;

constexpr int16_t INFO_ITEMS[] = {MSG_PROGRAM_INFO, MSG_READ_VERSION, MSG_HARDWARE_INFO};
constexpr PickMenu INFO_MENU{MSG_INFO_MENU, HELP_INFO_MENU, INFO_ITEMS, 3, 33};

// The prefix of the hardware code that comes before the radio's own serial.

// The codes of the control programs that carry the 7741 509 part number.
constexpr std::array<std::string_view, 4> PART_7741_509_CODES = {"21600", "21730", "22150", "22330"};

// Band letter and the range text shown beside it, both messages.
struct BandRange {
  int16_t letter;
  int16_t range;
};
constexpr BandRange BAND_RANGES[] = {{MSG_E, MSG_N68_88_MHZ},    {MSG_B, MSG_N136_164_MHZ},  {MSG_A, MSG_N146_174_MHZ},
                                     {MSG_K1, MSG_N174_208_MHZ}, {MSG_K2, MSG_N192_225_MHZ}, {MSG_TM, MSG_N400_440_MHZ},
                                     {MSG_U, MSG_N440_470_MHZ},  {MSG_W1, MSG_N470_500_MHZ}, {MSG_W4, MSG_N500_520_MHZ},
                                     {MSG_T4, MSG_N425_450_MHZ}};

// The value column of the hardware summary, and the rows' first column.
constexpr int LABEL_COL = 3, VALUE_COL = 30;

void wait_for_exit_key() {
  while (!platform::GetKey().Is(platform::LK_ESC)) {
  }
}

// Any key that has a logical code ends the wait, not only Esc.
void wait_for_logical_key() {
  while (!platform::GetKey().logical) {
  }
}

void put(int row, int col, std::string_view text) { platform::PutText(row, col, text, platform::CLASS_VALUE); }

// The toggles are read in order: without CTCSS the others do not count, without RTB the plain text
// is used, and with it RTB_FITTED chooses the 120 text when on and the 180 text when off.
int16_t ctcss_message() {
  if (!pf::is_on(pf::hardware_form, Hardware::CTCSS_FITTED)) return MSG_CTCSS_NOT_FITTED;
  if (!pf::is_on(pf::hardware_form, Hardware::RTB)) return MSG_CTCSS_FITTED;
  return pf::is_on(pf::hardware_form, Hardware::RTB_FITTED) ? MSG_CTCSS_120_RTB : MSG_CTCSS_180_RTB;
}

void write_hardware_rows() {
  put(1, LABEL_COL, GetMessage(MSG_SERIAL));
  put(1, VALUE_COL, platform::FormatText("%ld", {static_cast<long>(pf::number_of(pf::factory_form, Factory::SERIAL_NUMBER))}));

  put(2, LABEL_COL, GetMessage(MSG_HARDWARE_CODE));
  put(2, VALUE_COL,
      hardware_code_prefix() + " ");
  // The code is padded to five digits, so 123 shows as 00123. Its column is fixed, which leaves
  // the prefix and its blank the nine columns from 30 to 38.
  put(2, 39,
      platform::FormatText("%05ld", {static_cast<long>(pf::number_of(pf::factory_form, Factory::HARDWARE_CODE))}));

  put(3, LABEL_COL, GetMessage(MSG_APPLICATION));
  put(3, VALUE_COL,
      platform::FormatText("%ld", {static_cast<long>(pf::number_of(pf::factory_form, Factory::APPLICATION_CODE))}));

  put(4, LABEL_COL, GetMessage(MSG_CONFIGURATION));
  const std::string configuration = pf::option_text(pf::factory_form, Factory::CONFIGURATION);
  // A configuration that matches neither text leaves the value column blank.
  if (configuration == GetMessage(MSG_CONFIG_9)) put(4, VALUE_COL, GetMessage(MSG_WQ53010));
  else if (configuration == GetMessage(MSG_CONFIG_64)) put(4, VALUE_COL, GetMessage(MSG_WQ53020));

  put(5, LABEL_COL, GetMessage(MSG_RADIO_BAND));
  const std::string band = pf::option_text(pf::factory_form, Factory::BAND);
  put(5, VALUE_COL, band);
  put(5, 33, band_range_text(band));

  if (pf::is_on(pf::hardware_form, Hardware::SELCALL_FITTED)) {
    put(6, LABEL_COL, GetMessage(MSG_SELCALL_FITTED));
    const std::string mode = pf::option_text(pf::factory_form, Factory::SELCALL_MODE);
    // The mode alone is not enough: without the correlator its own text is shown.
    const bool high_performance =
        mode == GetMessage(MSG_ENC_DEC) && pf::is_on(pf::hardware_form, Hardware::CORRELATOR_FITTED);
    put(6, VALUE_COL, high_performance ? std::string(GetMessage(MSG_HIGH_PERFORMANCE)) : mode);
  } else {
    put(6, LABEL_COL, GetMessage(MSG_SELCALL_NOT_FITTED));
  }

  put(7, LABEL_COL, GetMessage(ctcss_message()));
}

// A window of the given outer size with a double border and a title; its
// content is as large as the window, of which the frame shows the part
// inside it.
platform::WindowHandle open_info_window(int top, int left, int height, int width, const std::string& title) {
  platform::WindowSpec spec =
      platform::MakeWindowSpec(top, left, height, width, height, width, platform::BORDER_DOUBLE, platform::CLASS_LABEL);
  spec.title = title;
  spec.hidden = true;
  return platform::OpenWindow(spec);
}

bool run_information_item(int16_t item) {
  switch (item) {
    case MSG_PROGRAM_INFO: show_program_info(); break;
    case MSG_READ_VERSION: show_radio_software_version(); break;
    case MSG_HARDWARE_INFO: show_hardware_info(); break;
    default: break;
  }
  return true;
}

}  // namespace

// An unknown letter gives an empty text, so the row then shows the band without a range.
std::string band_range_text(const std::string& band_letter) {
  for (const BandRange& b : BAND_RANGES)
    if (band_letter == GetMessage(b.letter)) return GetMessage(b.range);
  return {};
}

// Unlike in control_program_code, the part number here follows from the code: 0x21, 0x60 and 0x00
// give 7741 509 21600, while 0x88, 0x02 and 0x01 are not in the list and give 6120 801 88021.
std::string shown_control_code(uint8_t b1, uint8_t b2, uint8_t b3) {
  const std::string code = platform::FormatText("%02x%02x%01x", {b1, b2, b3 & 0x0F});
  for (std::string_view known : PART_7741_509_CODES)
    if (code == known) return "7741 509 " + code;
  return "6120 801 " + code;
}

void run_information_menu() { run_pick_menu(INFO_MENU, run_information_item); }

void show_radio_software_version() {
  pf::open_radio_port();  // a port that did not open fails every read below
  // Bytes left from earlier traffic could otherwise be taken for the reply.
  pf::discard_radio_input();
  std::array<uint8_t, pf::CONTROL_CODE_SIZE> code{};
  int failed = 0;
  // All three are asked for, so that the radio ends each command it began.
  for (size_t i = 0; i < code.size(); ++i)
    if (pf::read_radio_byte(static_cast<uint16_t>(pf::CONTROL_CODE_ADDRESS + i), code[i]) != pf::LINK_OK) ++failed;
  // The port is closed before the result is looked at, so neither the failure path nor the wait
  // for a key holds it open.
  pf::close_radio_port();
  // One failed byte is enough, since the code can only be shown whole.
  if (failed) {
    show_no_reply();
    return;
  }

  const platform::WindowHandle w = open_info_window(9, 18, 7, 42, GetMessage(MSG_VERSION_TITLE));
  // Nothing has been suspended yet, so there is nothing to undo on this path.
  if (w < 0) return;
  platform::SuspendWindow();
  platform::SelectWindow(w);
  put(0, 1, GetMessage(MSG_VERSION_LINE_1));
  put(1, 3, platform::FormatText(GetMessage(MSG_VERSION_LINE_2), {shown_control_code(code[0], code[1], code[2])}));
  put(2, 9, GetMessage(MSG_VERSION_LINE_3));
  platform::UpdateWindow(w);
  wait_for_exit_key();
  platform::CloseWindow(w);
  platform::ResumeWindow();
}

void show_hardware_info() {
  const std::string title = std::string(GetMessage(MSG_INFO_TITLE)) + "    " + GetMessage(MSG_TITLE) + " " +
                            GetMessage(MSG_VERSION);
  platform::ShowWaitBox();
  platform::SuspendWindow();
  forms::PushHelp(HELP_HARDWARE_INFO);
  const platform::WindowHandle w = open_info_window(6, 15, 13, 50, title);
  // Taken down before the result is tested, so it does not stay up when no window opens.
  platform::HideWaitBox();
  // Without a window the rows are skipped, but the help and the suspended window are still put
  // back below.
  if (w >= 0) {
    platform::SelectWindow(w);
    platform::ExplodeWindow(w, true, platform::CLASS_LABEL);
    write_hardware_rows();
    platform::UpdateWindow(w);
    wait_for_logical_key();
    platform::CloseWindow(w);
  }
  forms::PopHelp();
  platform::ResumeWindow();
}

void enter_application_code() {
  // Static, because the field is handed its address rather than a copy.
  static const std::string RANGE = "0..65534";
  constexpr uint8_t CODE_WIDTH = 7;
  const int32_t current = pf::number_of(pf::factory_form, Factory::APPLICATION_CODE);
  const forms::DialogField code{forms::FIELD_LONG, HELP_APPLICATION_CODE, CODE_WIDTH,
                                [current](forms::FieldRecord& field) {
                                  return forms::DefineLongField(field, current, &RANGE, 0, -1,
                                                                forms::NUMBER_OPT_THOUSANDS);
                                }};
  forms::FormRecord* form =
      forms::CreateOneFieldDialog(MSG_CODE_DIALOG, MSG_CODE_LABEL, code, {.border = platform::BORDER_DOUBLE});
  if (!form) return;
  forms::FieldRecord& field = form->fields[0];
  // An accepted field without a value leaves the code as it was, and neither the plan nor the
  // rules run.
  if (run_dialog_form(*form, 0) == DIALOG_ACCEPTED && field.LongValue()) {
    pf::set_number(pf::factory_form, Factory::APPLICATION_CODE, *field.LongValue());
    // The plan runs on both sides of the option rules: the rules work on a personality that
    // already follows the new code, and the second pass restores what they may have changed in the
    // values the plan sets.
    pf::apply_signalling_plan();
    apply_option_rules(0);
    pf::apply_signalling_plan();
  }
  forms::DestroyForm(form);
}

}  // namespace programmer
