// The command interpreter's built-in commands on the drive map.
#include "platform/command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "dos_internal.h"
#include "platform/process.h"
#include "wrap.h"

namespace platform {
namespace {

namespace dos = platform::dos;
using dos::internal::Access;

// The command word and the rest of the line, both trimmed.
struct CommandLine {
  std::string word;
  std::string argument;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(std::string_view text) {
  size_t start = 0, end = text.size();
  while (start < end && IsBlank(text[start])) ++start;
  while (end > start && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(start, end - start));
}

CommandLine ParseCommandLine(std::string_view line) {
  std::string text = Trim(line);
  size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  CommandLine parsed;
  parsed.word = text.substr(0, end);
  parsed.argument = Trim(std::string_view(text).substr(end));
  for (char& c : parsed.word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return parsed;
}

void Say(std::string_view text) {
  PrintStdout(text);
  std::fflush(stdout);
}

// A text of the layer's own on the 80-column console: lines broken at
// blanks, never inside a word (a host path may be long).
void SayWrapped(const std::string& text) {
  constexpr int CONSOLE_LINE = 79;  // a full 80th column would wrap by itself
  bool cut = false;
  std::string lines;
  for (const WrappedLine& line : WrapText(text, CONSOLE_LINE, cut)) lines += text.substr(line.start, line.length) + "\n";
  Say(lines);
}

int ClearScreen() {
  // Into a file or a pipe a clear is only noise.
  if (isatty(STDOUT_FILENO)) Say("\x1b[H\x1b[2J");
  return dos::ERR_NONE;
}

// A directory named zlp, itself no link.
bool IsZlpTree(const std::string& host, const std::string& name) {
  if (!dos::internal::SameNameIgnoringCase(name, "zlp")) return false;
  struct stat st {};
  return ::lstat((host + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int FormatDrive(const std::string& argument) {
  if (argument.empty()) {
    Say("Required parameter missing\n");
    return dos::ERR_INVALID_FUNCTION;
  }
  std::string drive_name = argument.substr(0, argument.find_first_of(" \t/"));
  const char letter = drive_name.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(drive_name[0])));
  if (drive_name.size() != 2 || drive_name[1] != ':' || (letter != 'A' && letter != 'B')) {
    Say(drive_name.size() == 2 && drive_name[1] == ':' && letter == 'C'
            ? "Format works on drives A: and B: only\n"
            : "Invalid drive\n");
    return dos::ERR_INVALID_DRIVE;
  }
  const int drive = letter == 'A' ? dos::DRIVE_A : dos::DRIVE_B;
  dos::internal::Target target;
  if (int result = dos::internal::Resolve(drive_name, Access::Write, target); result != dos::ERR_NONE) {
    // Only a drive without its directory fails here. A formatter says why
    // it cannot go on, and which setting would give the drive one.
    SayWrapped(std::string("Drive ") + letter + ": is not ready: set " + dos::internal::DriveSetting(drive) +
               " to the directory of drive " + letter + ".");
    return result;
  }
  const std::string& host = target.host;
  std::vector<std::string> names;
  // Links and names DOS could not show included: emptying a disk on the
  // directory search's word would miss them.
  if (int err = dos::internal::ListHostDirectory(host, names); err != 0) {
    return dos::internal::HostError(err, target.drive, Access::Read, host);
  }
  if (names.empty()) return dos::ERR_NONE;
  if (names.size() != 1 || !IsZlpTree(host, names[0])) {
    SayWrapped(std::string("Drive ") + letter + ": is not formatted: " + host +
               " holds files other than a zlp tree, and they are kept.");
    return dos::ERR_ACCESS_DENIED;
  }
  // remove_all removes a link itself and never what it leads to.
  std::error_code error;
  std::filesystem::remove_all(host + "/" + names[0], error);
  if (error) return dos::internal::HostError(error.value(), target.drive, Access::Write, host);
  return dos::ERR_NONE;
}

}  // namespace

int RunCommand(std::string_view command_line) {
  CommandLine line = ParseCommandLine(command_line);
  if (line.word.empty()) return dos::ERR_NONE;
  if (line.word == "cls") return ClearScreen();
  if (line.word == "format") return FormatDrive(line.argument);
  if (line.word == "md") {
    if (line.argument.empty()) {
      Say("Required parameter missing\n");
      return dos::ERR_INVALID_FUNCTION;
    }
    return dos::MakeDirectory(line.argument);
  }
  Say("Bad command or file name\n");
  return dos::ERR_FILE_NOT_FOUND;
}

}  // namespace platform
