// The pages of a help topic, each in the window its head describes, turned
// with the page keys; and the no-help window of a screen without help.
#include "forms/errors.h"
#include "forms/help.h"
#include "help_internal.h"
#include "platform/boxes.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/window.h"

namespace forms {
namespace {

using help_internal::Msg;
using help_internal::Page;
using help_internal::ReadHelpKey;
using help_internal::SaySeconds;
using platform::Key;
using platform::WindowHandle;

constexpr int NO_HELP_ROWS = 7, NO_HELP_COLS = 40;

// The window description comes from the file: it must fit the screen and
// hold its text area. NO_WINDOW (reported) when it does not.
WindowHandle OpenPageWindow(const Page& page) {
  int top = 0, left = 0;
  int r = platform::PlaceWindow(0, 0, page.height, page.width, top, left);
  if (r != 0) {
    ReportError(platform::ERROR_CLASS_WINDOW_PLACEMENT, r, SEVERITY_ERROR, {page.height, page.width});
    return platform::NO_WINDOW;
  }
  int b = page.border ? 2 : 0;
  if (page.border > platform::BORDER_DOUBLE || page.rows + b > page.height || page.cols + b > page.width) {
    ReportError(platform::ERROR_CLASS_HELP_WINDOW, platform::WINDOW_ERR_SIZE, SEVERITY_ERROR, {});
    return platform::NO_WINDOW;
  }
  platform::WindowSpec spec = platform::MakeWindowSpec(top, left, page.height, page.width, page.rows, page.cols,
                                                       page.border, page.border_class);
  spec.cursor = page.cursor != 0;
  spec.save_under = page.save != 0;
  spec.direct = page.direct != 0;
  spec.title_class = page.title_class;
  WindowHandle w = platform::OpenWindow(spec);
  if (w < 0) {
    ReportError(platform::ERROR_CLASS_HELP_WINDOW, w, SEVERITY_ERROR, {});
    return platform::NO_WINDOW;
  }
  return w;
}

void ShowPage(WindowHandle w, const Page& page) {
  platform::SelectWindow(w);
  platform::FillArea(0, 0, page.rows, page.cols, ' ', platform::CLASS_HIGHLIGHT);
  // The text starts one column in, so it keeps off the frame.
  if (!platform::WriteWrapped(0, 1, page.text, platform::CLASS_HIGHLIGHT))
    ReportError(platform::ERROR_CLASS_TEXT_TOO_LONG, 0, SEVERITY_WARNING, {});
  platform::ExplodeWindow(w, false, platform::CLASS_HIGHLIGHT);
  platform::UpdateWindow(w);
}

// Turns to a neighbour page: true with its offset in `next`, or false after
// the notice that there is none.
bool TurnTo(uint32_t neighbour, int notice, uint32_t& next) {
  if (!neighbour) {
    SaySeconds(notice);
    return false;
  }
  next = neighbour;
  return true;
}

// A key inside a help window: true when it leaves the page (with the next
// page's offset, 0 to end the help).
bool PageKey(const Key& k, const Page& page, uint32_t first, uint32_t& next) {
  if (!k.logical) {
    ShowWrongKey(true);
    return false;
  }
  switch (k.code) {
    case platform::LK_ESC: next = 0; return true;
    case platform::LK_HELP: ShowKeysHelp(); return false;
    case platform::LK_FLIP: next = page.next ? page.next : first; return true;
    case platform::LK_PGUP: return TurnTo(page.previous, platform::LIB_FIRST_PAGE, next);
    case platform::LK_PGDN: return TurnTo(page.next, platform::LIB_LAST_PAGE, next);
    default: ShowWrongKey(true); return false;
  }
}

}  // namespace

void ShowHelpTopic(uint32_t first_offset) {
  uint32_t offset = first_offset;
  while (offset != 0) {
    Page page;
    if (!help_internal::ReadHelpPage(offset, page)) return;
    WindowHandle w = OpenPageWindow(page);
    if (w < 0) return;
    ShowPage(w, page);
    uint32_t next = 0;
    while (!PageKey(ReadHelpKey(), page, first_offset, next)) platform::SelectWindow(w);
    platform::CloseWindow(w);
    offset = next;
  }
}

void ShowNoHelp() {
  WindowHandle w = help_internal::OpenCentred(NO_HELP_ROWS, NO_HELP_COLS, platform::BORDER_SINGLE);
  if (w < 0) return;
  platform::FillArea(0, 0, NO_HELP_ROWS - 2, NO_HELP_COLS - 2, ' ', platform::CLASS_HIGHLIGHT);
  if (!platform::WriteWrapped(0, 1, Msg(platform::LIB_NO_HELP), platform::CLASS_HIGHLIGHT))
    ReportError(platform::ERROR_CLASS_TEXT_TOO_LONG, 0, SEVERITY_WARNING, {});
  platform::ExplodeWindow(w, false, platform::CLASS_HIGHLIGHT);
  platform::UpdateWindow(w);
  for (;;) {
    Key k = ReadHelpKey();
    if (k.Is(platform::LK_ESC)) break;
    if (k.Is(platform::LK_HELP)) ShowKeysHelp();
    else if (k.Is(platform::LK_FLIP)) {
    } else if (k.Is(platform::LK_PGUP)) SaySeconds(platform::LIB_FIRST_PAGE);
    else if (k.Is(platform::LK_PGDN)) SaySeconds(platform::LIB_LAST_PAGE);
    else ShowWrongKey(true);
    platform::SelectWindow(w);
  }
  platform::CloseWindow(w);
}

}  // namespace forms
