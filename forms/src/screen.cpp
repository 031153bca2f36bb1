#include "forms/screen.h"

#include <string>

#include "forms/errors.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "platform/boxes.h"
#include "platform/driver.h"
#include "platform/format.h"
#include "platform/keys.h"
#include "platform/list.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace forms {
namespace {

bool g_started = false;

std::string LibraryLookup(int16_t number) { return GetMessage(number); }

void Print(const std::string& text) { platform::PrintStdout(text); }

// Never returns, so the cases that call it need no break.
[[noreturn]] void FailStartUp() {
  CloseMessageFile();
  Print(INIT_FAILURE_LINE);
  platform::ExitProcess(1);
}

void BlankScreen() {
  platform::SelectPalette(platform::PALETTE_PLAIN);
  platform::FillScreenArea(0, 0, platform::SCREEN_ROWS, platform::SCREEN_COLS, ' ', platform::CLASS_VALUE);
  platform::SetScreenCursor(0, 0);
}

}  // namespace

void InitScreen(int16_t title, int16_t version, int16_t exit_question, int title_bar_type,
                const char* help_file) {
  platform::SetMessageLookup(LibraryLookup);
  switch (OpenMessageFile()) {
    case 0: break;
    case -1:
      Print(platform::FormatText(
          "A Read error occurred while attempting to initialize\nthe system message library file \"%s\".",
          {MessageFileName()}));
      FailStartUp();
    case -2:
      Print(platform::FormatText("The system message library file \"%s\" could not be opened.",
                                 {MessageFileName()}));
      FailStartUp();
    default:
      Print(platform::FormatText(
          "The system message library file \"%s\" is the wrong\nversion for this utility.",
          {MessageFileName()}));
      FailStartUp();
  }

  std::string loader_text;
  int overlay = platform::LoadDriverOverlay(loader_text);
  if (overlay != 0) {
    const int16_t message = overlay == -1   ? platform::LIB_DRIVER_READ_ERROR
                            : overlay == -2 ? platform::LIB_DRIVER_NOT_OPENED
                                            : platform::LIB_DRIVER_WRONG_VERSION;
    Print(platform::FormatText(GetMessage(message), {loader_text}));
    FailStartUp();
  }

  platform::InitKeyboard();
  platform::BindExitKey(exit_question, [] {
    ExitScreen();
    platform::ExitProcess(0);
  });
  platform::StartDriver();
  platform::PushPalette(platform::PALETTE_FORMS);
  platform::SetScreenCursor(0, 0);
  platform::HideScreenCursor();
  platform::SelectPalette(platform::PALETTE_FORMS);
  platform::InitWindows(GetMessage(title), GetMessage(version));

  int err = OpenErrorFile();
  if (err < 0) {
    BlankScreen();
    Print(platform::FormatText(GetMessage(err == -1 ? platform::LIB_ERROR_FILE_MISSING : platform::LIB_ERROR_WINDOW_FAILED),
                               {ERROR_FILE_NAME}));
    platform::ExitKeyboard();
    platform::StopDriver();
    FailStartUp();
  }

  platform::SelectPalette(platform::PALETTE_FORMS);
  platform::WindowHandle bar = platform::OpenTitleBar(title, version, title_bar_type);
  if (bar < 0) {
    ReportError(platform::ERROR_CLASS_TITLE_BAR, bar, SEVERITY_ERROR, {});
    BlankScreen();
    CloseErrorFile();
    platform::ExitKeyboard();
    platform::StopDriver();
    FailStartUp();
  }
  platform::SetWorkAreaTop(platform::TitleBarHeight(title_bar_type));

  OpenHelpFiles(help_file);

  platform::NewList();
  platform::PopPalette();
  g_started = true;
}

void ExitScreen() {
  if (!g_started) return;
  // Cleared first: a failure while shutting down must not shut down again.
  g_started = false;
  // Needs the running driver, so it comes before StopDriver; the message file is closed last.
  BlankScreen();
  CloseHelpFiles();
  CloseErrorFile();
  platform::StopDriver();
  platform::ExitKeyboard();
  CloseMessageFile();
}

bool ScreenStarted() { return g_started; }

// Only forgets the state: neither the driver nor the keyboard is stopped here, and a later
// ExitScreen returns at once.
void ResetFormsServices() {
  g_started = false;
  ResetHelp();
  ResetErrors();
  ResetMessages();
}

}  // namespace forms
