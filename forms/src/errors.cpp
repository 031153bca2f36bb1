#include "forms/errors.h"

#include <algorithm>
#include <vector>

#include "forms/help.h"
#include "forms/messages.h"
#include "forms/screen.h"
#include "library_files.h"
#include "platform/boxes.h"
#include "platform/dos.h"
#include "platform/driver.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "platform/screen.h"

namespace forms {
namespace {

namespace dos = platform::dos;
using platform::MsgArg;

// The frame takes two rows and two columns and the title two more rows, so 18 by 70 leaves 14 by
// 68 for text. A change to one pair must be carried over to the other.
constexpr int WIN_ROW = 5, WIN_COL = 5, WIN_ROWS = 18, WIN_COLS = 70;
constexpr int TEXT_ROWS = 14, TEXT_COLS = 68;
constexpr size_t CLASS_LINE_LIMIT = 79;
constexpr size_t ERROR_TEXT_LIMIT = 403, MESSAGE_TEXT_LIMIT = 399;

int16_t g_handle = -1;
uint32_t g_base = 0;
platform::WindowHandle g_window = platform::NO_WINDOW;
// Reports under way, one inside the other. Below 2, a failing error file is itself reported; from
// 2 on, GetError ends the program instead, since the failure would only repeat itself.
int g_nesting = 0;
platform::SavedArea g_saved;

// The error file ends the program when it fails while a report is nested.
[[noreturn]] void FatalErrorFile() {
  ExitScreen();
  platform::PrintStdout(platform::FormatText(
      "GetError unable to access the system error file \"%s\".\r\n", {ERROR_FILE_NAME}));
  platform::PrintStdout("The system error file is probably not the most current version.\r\n");
  platform::ExitProcess(1);
}

// Positions the error file; a position beyond its end is not reached.
bool SeekErrorFile(int64_t target) {
  int64_t reached = -1, length = 0;
  bool ok = dos::Seek(g_handle, target, dos::SEEK_FROM_START, reached) == 0 && reached == target;
  if (ok && dos::FileLength(g_handle, length) == 0 && target >= length) {
    ok = false;
    reached = length;
  }
  if (!ok && g_nesting < 2)
    ReportError(platform::ERROR_CLASS_FILE_POSITION, static_cast<int>(reached), SEVERITY_ERROR, {ERROR_FILE_NAME});
  return ok;
}

bool ReadErrorFile(void* buf, size_t need, size_t want, size_t& got) {
  got = 0;
  if (dos::Read(g_handle, buf, want, got) != 0) got = 0;
  if (got >= need) return true;
  if (g_nesting < 2)
    ReportError(platform::ERROR_CLASS_FILE_READ, static_cast<int>(got), SEVERITY_ERROR,
                {ERROR_FILE_NAME, static_cast<int>(need)});
  return false;
}

using library_files::I16;
using library_files::U32;

// The class table: two offsets (name, code table) for each class
// 0x8000 + k; a class is defined when both are non-zero.
constexpr size_t CLASS_ENTRY_SIZE = 8;
constexpr size_t CLASS_COUNT = 0x8000;
// A class name is at least one character and its NUL, or an empty name
// and anything after it.
constexpr size_t NAME_MIN_BYTES = 2;
// A code table: entries of a code and a message number, up to an end mark
// that matches every code.
constexpr size_t CODE_ENTRY_SIZE = 4;
constexpr int16_t ANY_CODE_GENERIC = -1;  // gives the generic message
constexpr int16_t ANY_CODE_OWN = -2;      // gives the message in its code field

// A class's code table reaches its end mark within the file.
bool CodeTableEnds(int16_t handle, uint32_t base, int64_t offset) {
  // Read some entries at a time: a table is a few entries long, one
  // without its end mark runs to the end of the file.
  constexpr size_t CHUNK = 64 * CODE_ENTRY_SIZE;
  std::vector<uint8_t> entries;
  for (;; offset += static_cast<int64_t>(CHUNK)) {
    if (!library_files::ReadData(handle, base, offset, CHUNK, entries)) return false;
    for (size_t at = 0; at + CODE_ENTRY_SIZE <= entries.size(); at += CODE_ENTRY_SIZE) {
      const int16_t message = I16(entries.data() + at + 2);
      if (message == ANY_CODE_GENERIC || message == ANY_CODE_OWN) return true;
    }
    if (entries.size() < CHUNK) return false;  // the file ended first
  }
}

// Every defined class's name and code table lie within the file, so that
// no report fails later for want of them: inside a report that failure
// ends the program.
bool ClassesLieInFile(int16_t handle, uint32_t base) {
  return library_files::CheckOffsetTable(
      handle, base, CLASS_ENTRY_SIZE, CLASS_COUNT, [&](const uint8_t* entry, int64_t data_length, int64_t& lowest) {
        const int64_t name = U32(entry), codes = U32(entry + 4);
        if (name == 0 || codes == 0) return true;  // not defined: never read
        lowest = std::min(name, codes);
        return name + static_cast<int64_t>(NAME_MIN_BYTES) <= data_length && CodeTableEnds(handle, base, codes);
      });
}

// Writes one labelled part; false when it ran out of rows.
bool WritePart(int& row, int16_t label, const std::string& text) {
  if (row >= TEXT_ROWS) return false;
  int er = row, ec = 0;
  if (!platform::WriteWrapped(row, 1, GetMessage(label), platform::CLASS_HIGHLIGHT, er, ec)) return false;
  row = er + 1;
  if (row >= TEXT_ROWS) return false;
  if (!platform::WriteWrapped(row, 4, text, platform::CLASS_HIGHLIGHT, er, ec)) return false;
  row = er + 1;
  return true;
}

void ShowErrorWindow(const std::string* class_line, const std::string& text, int severity) {
  PushHelp(-1);
  platform::SuspendWindow();
  platform::SelectWindow(g_window);
  platform::DrawWindowFrame(g_window, true);
  platform::FillArea(0, 0, TEXT_ROWS, TEXT_COLS, ' ', platform::CLASS_HIGHLIGHT);
  int row = 0;
  bool fitted = true;
  if (class_line) {
    fitted = WritePart(row, platform::LIB_CLASS_LABEL, *class_line);
    if (fitted) ++row;
  }
  if (fitted) {
    fitted = WritePart(row, platform::LIB_MESSAGE_LABEL, text);
    if (fitted) ++row;
  }
  if (fitted)
    WritePart(row, platform::LIB_SEVERITY_LABEL,
              GetMessage(severity == SEVERITY_ERROR ? platform::LIB_SEVERITY_ERROR : platform::LIB_SEVERITY_WARNING));
  platform::ShowAndWaitContinue(g_window, TEXT_ROWS - 1, TEXT_COLS, GetMessage(platform::LIB_CONTINUE));
  platform::RestoreScreenArea(g_saved);
  platform::HideWindow(g_window);
  platform::ResumeWindow();
  PopHelp();
}

// Runs one report around `show`: the screen under the window is saved by
// the outermost report, the user hot keys are set aside meanwhile.
template <class Show>
void RunReport(Show show) {
  if (g_window < 0) return;
  ++g_nesting;
  bool switched = false;
  // g_saved has room for one picture, which the outer report still has to restore, so a nested
  // report must not save over it.
  if (g_nesting == 1) {
    platform::HideWaitBox();
    g_saved = platform::SaveScreenArea(WIN_ROW, WIN_COL, WIN_ROWS, WIN_COLS);
    if (platform::GetHotKeySet() == 1) {
      platform::SelectNormalHotKeys();
      switched = true;
    }
  }
  show();
  if (switched) platform::SelectUserHotKeys();
  --g_nesting;
}

}  // namespace

int OpenErrorFile() {
  g_handle = OpenOnPath(ERROR_FILE_NAME, dos::OPEN_READ);
  if (g_handle < 0) return -1;
  if (CheckFileHeader(g_handle, platform::KIT_TYPE_ERRORS, 1, 0, g_base) != 0 ||
      !ClassesLieInFile(g_handle, g_base)) {
    CloseErrorFile();
    return -1;
  }
  platform::PushPalette(platform::PALETTE_ERROR);
  platform::WindowSpec spec = platform::MakeWindowSpec(WIN_ROW, WIN_COL, WIN_ROWS, WIN_COLS, TEXT_ROWS, TEXT_COLS,
                                                       platform::BORDER_DOUBLE, platform::CLASS_HIGHLIGHT);
  spec.save_under = false;
  spec.title = GetMessage(platform::LIB_ERROR_TITLE);
  spec.title_class = platform::CLASS_HIGHLIGHT;
  spec.hidden = true;
  g_window = platform::OpenWindow(spec);
  platform::PopPalette();
  if (g_window < 0) {
    g_window = platform::NO_WINDOW;
    CloseErrorFile();
    return -2;
  }
  platform::SetUnsuspendedWindow(g_window);
  return 0;
}

// Each part is tested by itself, so this also serves for a half-finished OpenErrorFile and for a
// second call.
void CloseErrorFile() {
  if (g_window >= 0) platform::CloseWindow(g_window);
  g_window = platform::NO_WINDOW;
  if (g_handle >= 0) dos::Close(g_handle);
  g_handle = -1;
}

platform::WindowHandle GetErrorWindow() { return g_window; }

std::string GetError(int error_class, int code, int16_t& message) {
  auto tail = [&]() -> std::string {
    if (g_nesting >= 2) FatalErrorFile();
    message = platform::LIB_LIBRARY_ERROR;
    return GetMessage(platform::LIB_UNDEFINED_CLASS);
  };
  if (g_handle < 0) return tail();
  int k = error_class & 0x7FFF;
  uint8_t b[41];
  size_t got = 0;
  if (!SeekErrorFile(static_cast<int64_t>(g_base) + static_cast<int64_t>(CLASS_ENTRY_SIZE) * k)) return tail();
  if (!ReadErrorFile(b, CLASS_ENTRY_SIZE, CLASS_ENTRY_SIZE, got)) return tail();
  uint32_t name_offset = U32(b), table_offset = U32(b + 4);
  if (name_offset == 0 || table_offset == 0) {
    if (g_nesting < 2) ReportMessage(platform::LIB_CLASS_NOT_DEFINED, SEVERITY_WARNING, {});
    return tail();
  }
  if (!SeekErrorFile(static_cast<int64_t>(g_base) + name_offset)) return tail();
  if (!ReadErrorFile(b, NAME_MIN_BYTES, sizeof b, got)) return tail();
  // The name ends at its NUL, or at what was read (at most 40 characters).
  size_t len = 0;
  while (len < got && len < 40 && b[len] != 0) ++len;
  std::string name(reinterpret_cast<const char*>(b), len);
  if (!SeekErrorFile(static_cast<int64_t>(g_base) + table_offset)) return tail();
  for (;;) {
    uint8_t e[CODE_ENTRY_SIZE];
    if (!ReadErrorFile(e, 2, 2, got) || !ReadErrorFile(e + 2, 2, 2, got)) return tail();
    int16_t entry_code = I16(e), entry_message = I16(e + 2);
    if (entry_message == ANY_CODE_GENERIC) {
      message = platform::LIB_LIBRARY_ERROR;
      return name;
    }
    if (entry_message == ANY_CODE_OWN) {
      message = entry_code;
      return name;
    }
    if (entry_code == code) {
      message = entry_message;
      return name;
    }
  }
}

void ReportError(int error_class, int code, int severity, std::initializer_list<MsgArg> args) {
  // Capturing by reference holds because RunReport calls the lambda before it returns, while the
  // argument list of the caller still exists.
  RunReport([&] {
    int16_t message = 0;
    std::string name = GetError(error_class, code, message);
    std::string class_line = platform::FormatText(GetMessage(platform::LIB_CLASS_LINE),
                                                  {name, code}, CLASS_LINE_LIMIT);
    std::string text = platform::FormatText(GetMessage(message),
                                            std::span<const MsgArg>(args.begin(), args.size()),
                                            ERROR_TEXT_LIMIT);
    ShowErrorWindow(&class_line, text, severity);
  });
}

void ReportMessage(int16_t message, int severity, std::initializer_list<MsgArg> args) {
  RunReport([&] {
    std::string text = platform::FormatText(GetMessage(message),
                                            std::span<const MsgArg>(args.begin(), args.size()),
                                            MESSAGE_TEXT_LIMIT);
    ShowErrorWindow(nullptr, text, severity);
  });
}

void ResetErrors() {
  CloseErrorFile();
  g_nesting = 0;
}

}  // namespace forms
