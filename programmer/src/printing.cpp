#include "programmer/printing.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "catalogue/radioprog.h"
#include "forms/messages.h"
#include "platform/boxes.h"
#include "platform/clock.h"
#include "platform/palette.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "programmer/channel_window.h"
#include "programmer/form_tools.h"
#include "programmer/information.h"
#include "programmer/menus.h"
#include "programmer/radioprog.h"

namespace programmer {

using namespace radioprog_catalogue;

namespace {

namespace pf = personality;
using forms::FormRecord;
using forms::GetMessage;

constexpr int16_t HELP_PRINT_MENU = 147;

constexpr int16_t PRINT_ITEMS[] = {MSG_PRINT_SUMMARY, MSG_PRINT_SCREENS};
constexpr PickMenu PRINT_MENU{MSG_PRINT_MENU, HELP_PRINT_MENU, PRINT_ITEMS, 2, 23};

// The identities of the encode section: the identity field and its label;
// the tone period is the field after it.
struct EncodeIdentity {
  int field;
  int16_t label;
};
constexpr EncodeIdentity ENCODE_IDENTITIES[] = {
    {pf::EncodeField::INDIVIDUAL_IDENTITY_1, MSG_INDIVIDUAL_IDENTITY_1},
    {pf::EncodeField::INDIVIDUAL_IDENTITY_2, MSG_INDIVIDUAL_IDENTITY_2},
    {pf::EncodeField::INDIVIDUAL_IDENTITY_3, MSG_INDIVIDUAL_IDENTITY_3},
    {pf::EncodeField::EMERGENCY_IDENTITY_1, MSG_EMERGENCY_IDENTITY_1},
    {pf::EncodeField::EMERGENCY_IDENTITY_2, MSG_EMERGENCY_IDENTITY_2},
    {pf::EncodeField::INDIVIDUAL_CALL_ACK, MSG_INDIVIDUAL_CALL_ACKNOWLEDGE},
    {pf::EncodeField::RESET_CALL_ACK, MSG_RESET_CALL_ACKNOWLEDGE},
};
constexpr EncodeIdentity DECODE_IDENTITIES[] = {
    {pf::DecodeField::INDIVIDUAL_IDENTITY, MSG_INDIV_DECODE_IDENTITY},
    {pf::DecodeField::GROUP_IDENTITY, MSG_GROUP_DECODE_IDENTITY},
    {pf::DecodeField::RESET_IDENTITY, MSG_RESET_DECODE_IDENTITY},
};

// The stream of the printout under way; null between printouts.
platform::PrinterStream* printer_stream = nullptr;

// Once a write has failed the printout has reported its fault: everything
// after it is dropped.
bool printer_failed() { return !printer_stream || printer_stream->Failed(); }

// False both without a stream and after a failed write. The data sections ignore the result and
// run to their end; the screen printout tests it to stop early.
bool put(std::string_view text) { return printer_stream && printer_stream->Write(text); }

// A printer port's small buffer would overflow without the pauses; a
// spooler or a file takes the printout at once.
void pace(uint16_t ticks) {
  if (printer_stream && printer_stream->WantsPacing()) wait_ticks(ticks);
}

// Pads but never cuts: with width 3, "7" gets two spaces, while a text of four characters stays
// whole and pushes the rest of its line right.
std::string padded(std::string_view text, size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// Only the exact "disabled" pattern hides a value: fields disabled with
// their labels (0x38), or fixed by a plan, still print what the image holds.
bool is_hidden_option(uint16_t options) { return static_cast<uint8_t>(options) == forms::FIELD_OPT_DISABLED; }

bool is_hidden(FormRecord* form, int index) {
  const forms::FieldRecord* field = pf::field_of(form, index);
  return field && is_hidden_option(field->options);
}

// Padding comes first because substr throws when it starts past the end of a short or empty value.
// The point then goes after the third character, so 15512500 gives 155.12500; an unset frequency
// prints as a point among spaces.
std::string frequency_text(const std::string& digits) {
  const std::string d = padded(digits.substr(0, pf::FREQUENCY_DIGITS), pf::FREQUENCY_DIGITS);
  return d.substr(0, 3) + "." + d.substr(3, 5);
}

std::string yes_no(uint8_t value, size_t width) { return padded(GetMessage(value ? MSG_YES : MSG_NO), width); }

// The key line of row 24 and what stands in its place during the printout.
void put_bottom_line(int16_t message) {
  const int former = platform::GetPalette();
  platform::SelectPalette(platform::PALETTE_PLAIN);
  platform::PutScreenText(platform::SCREEN_ROWS - 1, 0, std::string_view(GetMessage(message)).substr(0, 80),
                          platform::CLASS_HIGHLIGHT);
  platform::SelectPalette(former);
  platform::FlushScreen();
}

// Holds the addresses of the global form pointers, not the forms, so the table can be constant and
// still see whichever forms exist when printing starts.
struct ScreenPage {
  FormRecord* const* first;
  int first_blank_lines;
  FormRecord* const* second;
};
// Two forms a page; the CHANNEL TABLE, Radio Hardware Options and Factory
// Programming Options are printed as data, not as screens.
const ScreenPage SCREEN_PAGES[] = {
    {&pf::key_function_form, 2, &pf::selcall_form},   {&pf::encode_form, 1, &pf::decode_form},
    {&pf::french_form, 1, &pf::microphone_form},      {&pf::timed_reset_form, 1, &pf::scan_group_form},
    {&pf::general_channel_form, 1, &pf::alarm_form},
};
// Follows the page's second screen, before the form feed. With both forms present the first page
// gets 2 + 9 = 11 blank lines and the others 1 + 9 = 10 beside the two screens.
constexpr int SECOND_FORM_BLANK_LINES = 9;

bool print_screen_pages() {
  for (const ScreenPage& page : SCREEN_PAGES) {
    if (*page.first) print_form_screen(**page.first, page.first_blank_lines);
    if (printer_failed()) return false;
    if (*page.second) print_form_screen(**page.second, SECOND_FORM_BLANK_LINES);
    if (printer_failed() || !put("\f")) return false;
    pace(PAGE_PAUSE_TICKS);
  }
  return true;
}

// The pieces write to the session's stream while `body` runs.
void print_through(PrintoutSession& session, void (*body)()) {
  session.Print([body](platform::PrinterStream& stream) {
    printer_stream = &stream;
    body();
    printer_stream = nullptr;
    return !stream.Failed();
  });
}

bool run_print_item(int16_t item) {
  if (item == MSG_PRINT_SUMMARY) print_job_summary();
  else if (item == MSG_PRINT_SCREENS) print_all_screens();
  return true;
}

}  // namespace

void run_print_menu() { run_pick_menu(PRINT_MENU, run_print_item); }

void print_job_summary() {
  PrintoutSession session;
  if (!session.Ready()) return;
  print_through(session, [] {
    put(std::string(GetMessage(MSG_TITLE)) + " " + GetMessage(MSG_VERSION) + "   " + GetMessage(MSG_PROGRAMMER) +
        "\n" + GetMessage(MSG_NOTICE) + "\n" + program_code_number() + "\n" +
        "ZLP S/N: " + std::to_string(PROGRAMMER_SERIAL_NUMBER) + "\n\n");
    print_factory_section(pf::factory_form);
    print_encode_section(pf::encode_form);
    print_decode_section(pf::decode_form);
    print_scan_group_section(pf::scan_group_form);
    print_channel_table();
    put("\f");
  });
}

void print_all_screens() {
  PrintoutSession session;
  if (!session.Ready()) return;
  put_bottom_line(MSG_PRINTING);
  platform::HideWaitBox();
  print_through(session, [] {
    // Each line must have left before the pause after it starts.
    if (printer_stream->WantsPacing()) printer_stream->SetUnbuffered();
    if (print_screen_pages()) {
      print_channel_table();
      put("\f");
    }
  });
  put_bottom_line(MSG_KEY_LINE);
}

void print_form_screen(FormRecord& form, int blank_lines) {
  FormRecord* previous = forms::current_form;
  forms::current_form = &form;
  const bool opened_here = form.window == platform::NO_WINDOW;
  if (opened_here) forms::OpenFormWindow(form);
  if (form.window != platform::NO_WINDOW) {
    platform::SelectWindow(form.window);
    redraw_form_fields(false);
    platform::UpdateWindow(form.window);
  }
  platform::FlushScreen();

  // The whole screen goes out, form window, status row and all, byte for
  // byte as the cells hold it.
  bool sent = true;
  for (int row = 0; row < platform::SCREEN_ROWS && sent; ++row) {
    sent = put(platform::Screen().RowText(row) + "\n");
    if (sent) pace(LINE_PAUSE_TICKS);
  }
  for (int i = 0; i < blank_lines && sent; ++i) sent = put("\n");

  if (opened_here && form.window != platform::NO_WINDOW) {
    platform::CloseWindow(form.window);
    form.window = platform::NO_WINDOW;
  }
  forms::current_form = previous;
}

void print_factory_section(FormRecord* form) {
  using F = pf::FactoryField;
  put(padded(GetMessage(MSG_SERIAL_NUMBER), 34) + " " + std::to_string(pf::number_of(form, F::SERIAL_NUMBER)) + "\n");
  char serial[8];
  std::snprintf(serial, sizeof serial, "%05u", static_cast<unsigned>(static_cast<uint16_t>(pf::number_of(form, F::HARDWARE_CODE))));
  put(std::string(GetMessage(MSG_HARDWARE_CODE)) + " " + "    " + hardware_code_prefix() + " " + serial + "\n");
  put(padded(GetMessage(MSG_APPLICATION_CODE), 34) + " " + std::to_string(pf::number_of(form, F::APPLICATION_CODE)) +
      "\n");
  const std::string letter = pf::option_text(form, F::BAND);
  put(padded(GetMessage(MSG_FREQUENCY_BAND), 34) + " " + letter + " " + " " + band_range_text(letter) + "\n");
}

void print_encode_section(FormRecord* form) {
  using F = pf::EncodeField;
  put(std::string("\n") + GetMessage(MSG_ENCODE_TITLE) + "\n" + std::string(25, '-') + "\n" +
      GetMessage(MSG_ENCODE_HEADINGS) + "\n");
  // An identity that is hidden or empty loses its whole line, tone period included. Otherwise, if
  // the label fits, the identity starts in column 36, under the values that follow 34 columns and
  // a space, and the period in column 52.
  for (const EncodeIdentity& identity : ENCODE_IDENTITIES) {
    const std::string_view text = pf::text_of(form, identity.field);
    if (is_hidden(form, identity.field) || text.empty()) continue;
    put(padded(GetMessage(identity.label), 35) + padded(text, 16) + pf::option_text(form, identity.field + 1) + "\n");
  }
  if (!is_hidden(form, F::TONE_SET))
    put(padded(GetMessage(MSG_ENCODE_TONE_SET), 34) + " " + pf::option_text(form, F::TONE_SET) + "\n");
  if (!is_hidden(form, F::LEAD_IN_DELAY))
    put(padded(GetMessage(MSG_LEAD_IN), 34) + " " + std::to_string(pf::number_of(form, F::LEAD_IN_DELAY)) + "\n");
  if (!is_hidden(form, F::LEAD_OUT_DELAY))
    put(padded(GetMessage(MSG_LEAD_OUT), 34) + " " + std::to_string(pf::number_of(form, F::LEAD_OUT_DELAY)) + "\n");
}

void print_decode_section(FormRecord* form) {
  using F = pf::DecodeField;
  put(std::string("\n") + GetMessage(MSG_DECODE_TITLE) + "\n" + std::string(25, '-') + "\n");
  for (const EncodeIdentity& identity : DECODE_IDENTITIES) {
    const std::string_view text = pf::text_of(form, identity.field);
    if (is_hidden(form, identity.field) || text.empty()) continue;
    put(padded(GetMessage(identity.label), 34) + " " + std::string(text) + "\n");
  }
  // One column less than the other labels, as the printout always had it.
  if (!is_hidden(form, F::TONE_PERIOD))
    put(padded(GetMessage(MSG_DECODE_TONE_PERIOD), 33) + " " + pf::option_text(form, F::TONE_PERIOD) + "\n");
  if (!is_hidden(form, F::TONE_SET))
    put(padded(GetMessage(MSG_DECODE_TONE_SET), 34) + " " + pf::option_text(form, F::TONE_SET) + "\n");
}

void print_scan_group_section(FormRecord* form) {
  using F = pf::ScanGroupField;
  put(std::string("\n") + GetMessage(MSG_SCAN_TITLE) + "\n" + std::string(20, '-') + "\n");
  if (!is_hidden(form, F::SCAN_CHANGES_PRIORITY))
    put(padded(GetMessage(MSG_SCAN_CHANGES_PRIORITY), 35) + "  " +
        GetMessage(pf::number_of(form, F::SCAN_CHANGES_PRIORITY) == 1 ? MSG_YES : MSG_NO) + "\n");
  if (!is_hidden(form, F::PRIORITY_CHANNEL)) {
    const std::string_view channel = pf::text_of(form, F::PRIORITY_CHANNEL);
    put(padded(GetMessage(MSG_INITIAL_PRIORITY_CHANNEL), 34) + " " + (channel.empty() ? "---" : std::string(channel)) + "\n");
  }
  std::string line = padded(GetMessage(MSG_SCAN_CHANNELS), 35);
  for (int slot = 0; slot < 10; ++slot) {
    const int field = pf::scan_channel_field(slot);
    const std::string_view channel = pf::text_of(form, field);
    if (!is_hidden(form, field) && !channel.empty()) line += std::string(channel) + " ";
  }
  put(line + "\n");
}

void print_channel_table() {
  put(std::string("\n") + GetMessage(MSG_CHANNEL_TITLE) + "\n" + std::string(13, '-') + "\n" +
      GetMessage(MSG_CHANNEL_HEADINGS_1) + "\n" + GetMessage(MSG_CHANNEL_HEADINGS_2) + "\n");
  const int16_t first = find_lowest_channel();
  const int16_t last = find_highest_channel();
  // Rows between the bounds with rx_valid other than 1 are passed over. If the lowest lies above
  // the highest, only the headings are printed.
  for (int16_t channel = first; channel <= last; ++channel) {
    const pf::ChannelRow& row = pf::channel_rows[static_cast<size_t>(channel)];
    if (row.rx_valid == 1) print_channel_row(row, channel);
  }
}

// The widths have to match the two heading messages: the ten columns before the power take 3 + 11
// + 6 + 8 + 11 + 6 + 8 + 7 + 7 + 5 = 72 characters, so the power starts in column 73.
void print_channel_row(pf::ChannelRow row, int channel) {
  const pf::ChannelFieldStates& states = pf::channel_field_states[static_cast<size_t>(channel)];
  std::string line;
  // A hidden column keeps its width, so the columns after it stay under
  // their headings.
  auto column = [&](int member, size_t width, const std::string& shown) {
    line += is_hidden_option(states[static_cast<size_t>(member)]) ? std::string(width, ' ') : padded(shown, width);
  };
  const std::string number = row.channel_number < 10 ? " " + std::to_string(row.channel_number)
                                                     : std::to_string(row.channel_number);
  column(pf::CH_NUMBER, 3, number);
  column(pf::CH_RX_FREQUENCY, 11, frequency_text(row.rx_frequency));
  column(pf::CH_RX_LOCKOUT, 6, yes_no(row.rx_lockout, 6));
  column(pf::CH_RX_CTCSS, 8, std::string(1, static_cast<char>(row.rx_ctcss)));
  column(pf::CH_TX_FREQUENCY, 11, frequency_text(row.tx_frequency));
  column(pf::CH_TX_LOCKOUT, 6, yes_no(row.tx_lockout, 6));
  column(pf::CH_TX_CTCSS, 8, std::string(1, static_cast<char>(row.tx_ctcss)));
  column(pf::CH_SELCALL, 7, yes_no(row.selcall, 7));
  column(pf::CH_COMMUNITY_REPEATER, 7, yes_no(row.community_repeater, 7));
  column(pf::CH_VALID_SCAN, 5, yes_no(row.valid_scan, 5));
  if (is_hidden_option(states[pf::CH_POWER])) line += "    ";
  else line += GetMessage(row.power ? MSG_HIGH : MSG_LOW);
  put(line + "\n");
}

// Blocks for at least n ticks and returns the number that really passed, which can be larger. The
// count is read again after a wait, so one that ends early is repeated for the rest.
uint16_t wait_ticks(uint16_t n) {
  constexpr int64_t DAY_MS = 24LL * 3600 * 1000;
  const uint32_t start = platform::GetTickCount();
  uint32_t elapsed = 0;
  while (elapsed < n) {
    const int64_t ticks_left = n - elapsed;
    // Rounded up to whole milliseconds so that the wait does not end just short of the tick. At
    // the PC's usual 18.2 ticks a second, one tick is 54.9 ms and is waited as 55.
    platform::WaitMilliseconds((ticks_left * DAY_MS + platform::TICKS_PER_DAY - 1) / platform::TICKS_PER_DAY);
    const uint32_t now = platform::GetTickCount();
    // The count returns to zero at midnight. Started two ticks before it and read at 3, this gives
    // 3 + 2 = 5 instead of a huge unsigned difference.
    elapsed = now >= start ? now - start : now + platform::TICKS_PER_DAY - start;
  }
  return static_cast<uint16_t>(elapsed);
}

}  // namespace programmer
