// The wrong-key window: which keys help takes, shown when another is
// pressed, until Esc.
#include <algorithm>

#include "forms/errors.h"
#include "forms/help.h"
#include "help_internal.h"
#include "platform/boxes.h"
#include "platform/library_messages.h"
#include "platform/palette.h"
#include "platform/window.h"

namespace forms {
namespace {

// Two rows more with the help key's line.
constexpr int ROWS_WITH_HELP_LINE = 13, ROWS_WITHOUT = 11;
constexpr int WINDOW_COLS = 50, TEXT_COLS = WINDOW_COLS - 2;
// The columns of a key line's two texts.
constexpr int KEY_COL = 2, MEANING_COL = 15;

}  // namespace

void ShowWrongKey(bool with_help_key_line) {
  using help_internal::Msg;
  int height = with_help_key_line ? ROWS_WITH_HELP_LINE : ROWS_WITHOUT;
  platform::WindowHandle w = help_internal::OpenCentred(height, WINDOW_COLS, platform::BORDER_SINGLE);
  if (w < 0) return;
  int rows = height - 2;
  platform::FillArea(0, 0, rows, TEXT_COLS, ' ', platform::CLASS_HIGHLIGHT);
  int er = 0, ec = 0;
  bool ok = platform::WriteWrapped(0, 0, Msg(platform::LIB_WRONG_KEY), platform::CLASS_HIGHLIGHT, er, ec);
  int row = er + 2;
  const auto& lines = platform::LIBRARY_HELP_KEY_LINES;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i == platform::HELP_KEY_LINE_OF_HELP && !with_help_key_line) continue;
    const auto [first, second] = lines[i];
    if (!ok) break;
    int e1 = row, e2 = row;
    ok = platform::WriteWrapped(row, KEY_COL, Msg(first), platform::CLASS_HIGHLIGHT, e1, ec) &&
         platform::WriteWrapped(row, MEANING_COL, Msg(second), platform::CLASS_HIGHLIGHT, e2, ec);
    row = std::max(e1, e2) + 1;
  }
  if (!ok) ReportError(platform::ERROR_CLASS_TEXT_TOO_LONG, 0, SEVERITY_WARNING, {});
  platform::ShowAndWaitContinue(w, rows - 1, TEXT_COLS, Msg(platform::LIB_CONTINUE));
  platform::CloseWindow(w);
}

}  // namespace forms
