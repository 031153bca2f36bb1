/*
 * Draws the status line, reads the job drive from the command line, and answers critical errors.
 * handle_critical_error picks a message by kind of fault and code, and shows it through
 * show_handler_message, except for a drive that is not ready, which is prompted for on the
 * console. The status line is drawn in the plain palette, and the caller's palette is selected
 * again on both ways out.
 */
#include "programmer/program_frame.h"

#include <cctype>
#include <span>
#include <string_view>

#include "catalogue/radioprog.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "platform/boxes.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/screen.h"

namespace programmer {

using namespace radioprog_catalogue;

namespace {

namespace dos = platform::dos;

constexpr std::string_view DRIVE_NOT_READY_PROMPT = " Drive not ready! - Insert disk. \n Press a key to continue. \n";

}  // namespace

std::string parse_job_drive(int argc, char** argv) {
  // Exactly one argument is looked at; with more, none is used.
  if (argc != 2 || !argv[1]) return "";
  std::string arg = argv[1];
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF. After this "B", "b:", "/b" and "/B:" all give "b:".
  for (char& c : arg) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* drive : {"a", "b"}) {
    std::string d = drive;
    if (arg == d || arg == d + ":" || arg == "/" + d || arg == "/" + d + ":") return d + ":";
  }
  return "";
}

void describe_page_keys_unused() {
  for (uint8_t key : {platform::LK_FIRST_PAGE, platform::LK_LAST_PAGE}) forms::SetKeyTexts(key, KEY_NOT_USED);
}

void ignore_field_callback() {}

void show_status_line(int row, int alignment, int16_t message,
                      std::initializer_list<platform::MsgArg> args) {
  int former = platform::GetPalette();
  platform::SelectPalette(platform::PALETTE_PLAIN);
  const int cols = platform::SCREEN_COLS;
  // Left and right messages each clear only their own 38 columns, so one can change while the
  // other stays. On 80 columns these are columns 2 to 39 and 40 to 77.
  if (alignment == 0) {
    platform::FillScreenArea(row, 2, 1, 38, ' ', platform::CLASS_HIGHLIGHT);
  } else if (alignment == 2) {
    platform::FillScreenArea(row, cols - 40, 1, 38, ' ', platform::CLASS_HIGHLIGHT);
  } else if (message == -1) {
    platform::FillScreenAreaAttr(row, 0, 1, cols, platform::BackgroundChar(),
                                 platform::PaletteAttr(platform::CLASS_VALUE, platform::PALETTE_FORMS),
                                 platform::CLASS_VALUE);
  } else {
    platform::FillScreenArea(row, 0, 1, cols, ' ', platform::CLASS_HIGHLIGHT);
  }
  if (message == -1) {
    platform::SelectPalette(former);
    return;
  }
  std::string text;
  if (message == MSG_HELP_EXIT)
    text = platform::FormatText(forms::GetMessage(message),
                                {platform::KeyName(platform::LK_HELP), platform::KeyName(platform::LK_ESC)});
  else if (message == MSG_SELECT_HELP_EXIT)
    text = platform::FormatText(forms::GetMessage(message),
                                {platform::KeyName(platform::LK_ENTER), platform::KeyName(platform::LK_HELP),
                                 platform::KeyName(platform::LK_ESC)});
  else
    text = platform::FormatText(forms::GetMessage(message),
                                std::span<const platform::MsgArg>(args.begin(), args.size()));
  int len = static_cast<int>(text.size());
  // On 80 columns a text of 20 characters starts at column 2, 58 or 30 for left, right or centred.
  // The length is not cut to the cleared area.
  int col = alignment == 0 ? 2 : alignment == 2 ? cols - len - 2 : (cols - len) / 2;
  platform::PutScreenText(row, col, text, platform::CLASS_HIGHLIGHT);
  platform::SelectPalette(former);
}

void show_handler_message(int16_t message) {
  platform::HotKeys hot = platform::SaveHotKeys();
  platform::ClearHotKeys();
  platform::ShowMessage(message, 0, 0);
  platform::RestoreHotKeys(hot);
}

dos::CriticalReply handle_critical_error(const CriticalErrorMessages& messages, uint16_t device_error_word,
                                         uint16_t error_code) {
  const bool device = (device_error_word & dos::DEVICE_CHARACTER) != 0;
  // Tested before the lists, so an entry for this code in messages.disk is never reached. A
  // character device with the same code goes on to its own list.
  if (!device && error_code == dos::CRIT_DRIVE_NOT_READY) {
    platform::ConsolePrompt(DRIVE_NOT_READY_PROMPT);
    return {dos::CriticalAction::Fail, -1};
  }
  // The first entry with the code wins.
  for (const CriticalErrorMessage& listed : device ? messages.device : messages.disk) {
    if (listed.error_code == error_code) {
      show_handler_message(listed.message);
      return {dos::CriticalAction::Fail, -1};
    }
  }
  show_handler_message(device ? messages.other_device : messages.other_disk);
  // Reached only for codes the chosen list lacks: a device fault then gives 0, while a listed one
  // has already returned -1 above.
  return {dos::CriticalAction::Fail, device ? 0 : -1};
}

}  // namespace programmer
