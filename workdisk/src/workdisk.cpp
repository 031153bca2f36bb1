/*
 * Runs a console dialogue that picks a drive and asks for consent, then formats the disk and
 * builds a directory tree through command lines. The show_ functions only print; ask_for reads the
 * keys, and its answers steer run_workdisk. Commands go through the runner handed in, so a caller
 * can substitute its own, while the closing directory check asks platform::dos directly. No drive
 * command runs before the second answer is Y or y.
 */
#include "workdisk/workdisk.h"

#include <string>

#include "platform/command.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/process.h"

namespace workdisk {
namespace {

using platform::PlainConsoleWrite;

constexpr int LINE_WIDTH = 67;
const std::string INDENT(9, ' ');

// Nine blanks, the text, and blanks up to the line's width.
std::string format_banner_line(std::string_view text) {
  std::string line = INDENT + std::string(text);
  // "for WQ530 Zalpartos" is 19 characters, so 9 + 19 = 28 and 39 blanks follow. The test also
  // guards the unsigned subtraction, which would wrap to a huge count for a longer line.
  if (line.size() < LINE_WIDTH) line.append(LINE_WIDTH - line.size(), ' ');
  return line + "\n";
}

// Asks until one of `accepted` is typed; END_OF_INPUT when the input ends
// first, so that a closed input cannot keep the question going.
int ask_for(std::string_view prompt, std::string_view accepted) {
  while (true) {
    PlainConsoleWrite("\n" + INDENT + std::string(prompt) + " ");
    int key = platform::PlainConsoleReadKey();
    if (key == platform::END_OF_INPUT) return key;
    if (accepted.find(static_cast<char>(key)) != std::string_view::npos) return key;
  }
}

void show_banner() {
  PlainConsoleWrite(format_banner_line("Workdisk utility version 1.0") + format_banner_line("for WQ530 Zalpartos") +
                    "\n");
}

void show_drive_choices() {
  PlainConsoleWrite(INDENT + "Choose the drive to be used with the workdisk:    ");
  const std::string choice_indent(20, ' ');
  const std::string trailing(13, ' ');
  PlainConsoleWrite("\n" + choice_indent + "\"A\"  will choose drive A" + trailing);
  PlainConsoleWrite("\n" + choice_indent + "\"B\"  will choose drive B" + trailing);
}

// The trailing blanks bring each text to 42 characters (32 + 10, 21 + 21, 40 + 2), so a changed
// wording needs a changed count.
void show_warning() {
  PlainConsoleWrite("\n");
  PlainConsoleWrite("\n" + INDENT + "Workdisk is about to be created." + std::string(10, ' '));
  PlainConsoleWrite("\n" + INDENT + "Insert disk in drive." + std::string(21, ' '));
  PlainConsoleWrite("\n" + INDENT + "The contents of the disk will be erased." + std::string(2, ' '));
}

void show_created() {
  const std::string dashes = "  " + std::string(17, '-') + " ";
  PlainConsoleWrite("\n\n" + dashes + "\n  Workdisk created. \n" + dashes + "\n");
}

}  // namespace

int run_workdisk(const CommandRunner& run_command) {
  run_command("cls");
  show_banner();
  show_drive_choices();
  int drive = ask_for("Selection:", "AaBb");
  if (drive == platform::END_OF_INPUT) {
    PlainConsoleWrite("\n\n");
    return 0;
  }
  show_warning();
  int answer = ask_for("Do you want to continue? (Yes <Y> , No <N>):", "YyNn");
  PlainConsoleWrite("\n\n");
  // The end of the input is no consent.
  if (answer != 'Y' && answer != 'y') return 0;

  // The letter as typed.
  const std::string x(1, static_cast<char>(drive));
  run_command("format " + x + ":");
  // Parents come first, so that each md finds the directory above it.
  run_command("md " + x + ":\\zlp");
  run_command("md " + x + ":\\zlp\\wq530");
  run_command("md " + x + ":\\zlp\\wq530\\jobs");
  platform::dos::FileStatus status;
  // is_directory is read only after ERR_NONE. When the check fails no message appears, and the
  // status is still 0.
  if (platform::dos::GetFileStatus(x + ":\\zlp\\wq530\\jobs", status) == platform::dos::ERR_NONE &&
      status.is_directory) {
    show_created();
  }
  return 0;
}

void mkworkdisk_main() {
  platform::ExitProcess(run_workdisk(platform::RunCommand));
}

}  // namespace workdisk
