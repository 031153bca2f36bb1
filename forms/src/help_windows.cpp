// The small windows of the help screens: a centred window for the no-help
// and wrong-key texts, and the three-second notices.
#include "forms/errors.h"
#include "forms/messages.h"
#include "help_internal.h"
#include "platform/boxes.h"
#include "platform/clock.h"
#include "platform/palette.h"
#include "platform/screen.h"

namespace forms::help_internal {

namespace {

constexpr int NOTICE_SECONDS = 3;

}  // namespace

// The cast carries library message numbers from 0x8000 up into the negative half of int16_t, which
// GetMessage looks up in the message file.
const char* Msg(int message) { return GetMessage(static_cast<int16_t>(message)); }

platform::Key ReadHelpKey() { return platform::GetKey(); }

// Holds the caller until WaitSeconds returns. No key is read here, and the handle never leaves the
// function.
void SaySeconds(int message) {
  platform::WindowHandle box = platform::OpenMessageBoxText("", 0, 0, platform::GetPalette(), Msg(message));
  platform::Beep();
  platform::WaitSeconds(NOTICE_SECONDS);
  platform::CloseMessageBox(box);
}

// Height and width count the border, so 10 by 40 leaves 8 by 38 inside. On success the window is
// already selected, and closing it is up to the caller.
platform::WindowHandle OpenCentred(int height, int width, uint8_t border) {
  int top = 0, left = 0;
  int r = platform::PlaceWindow(0, 0, height, width, top, left);
  if (r != 0) {
    ReportError(platform::ERROR_CLASS_WINDOW_PLACEMENT, r, SEVERITY_ERROR, {height, width});
    return platform::NO_WINDOW;
  }
  platform::WindowHandle w = platform::OpenWindow(
      platform::MakeWindowSpec(top, left, height, width, height - 2, width - 2, border, platform::CLASS_HIGHLIGHT));
  // The negative code goes into the report; callers only ever see NO_WINDOW.
  if (w < 0) {
    ReportError(platform::ERROR_CLASS_WINDOW, w, SEVERITY_ERROR, {height, width});
    return platform::NO_WINDOW;
  }
  platform::SelectWindow(w);
  return w;
}

}  // namespace forms::help_internal
