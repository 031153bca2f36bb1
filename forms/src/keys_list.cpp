// The keys list: every logical key with what it does here, its name and a
// description, over the whole work area, in as many pages as it takes.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "forms/errors.h"
#include "forms/help.h"
#include "help_internal.h"
#include "platform/boxes.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace forms {
namespace {

using help_internal::Msg;
using help_internal::SaySeconds;
using platform::WindowHandle;

static_assert(platform::LIBRARY_KEY_TEXTS.size() == platform::LK_F10 + 1,
              "the keys list names logical keys 0..F10");
// The keys list as the program describes its keys.
std::array<platform::KeyTexts, platform::LIBRARY_KEY_TEXTS.size()> g_key_texts = platform::LIBRARY_KEY_TEXTS;
const auto& KEY_TEXTS = g_key_texts;
constexpr int KEY_COUNT = static_cast<int>(platform::LIBRARY_KEY_TEXTS.size());

constexpr int TEXT_COLS = platform::SCREEN_COLS - 2;
// The columns of a key's function, name and description.
constexpr int FUNCTION_COL = 0, NAME_COL = 20, DESCRIPTION_COL = 40;
constexpr size_t MAX_PAGES = 6;

// The pages of the list: each starts at a key; where a page ends is found
// by drawing it.
struct KeysList {
  WindowHandle w = platform::NO_WINDOW;
  int rows = 0;
  std::vector<int> starts = {0};
  size_t page = 0;
  int last_shown = -1;

  bool AtEnd() const { return last_shown >= KEY_COUNT - 1 || page + 1 >= starts.size(); }

  // Writes one key's line from `row`; false when it did not fit. `end` is
  // the last row it took.
  static bool WriteKey(int k, int row, int& end) {
    int er = 0, ec = 0;
    bool ok = true;
    end = row;
    for (auto [col, text] : {std::pair<int, std::string>{FUNCTION_COL, Msg(KEY_TEXTS[k].function)},
                             std::pair<int, std::string>{NAME_COL, platform::KeyName(k)},
                             std::pair<int, std::string>{DESCRIPTION_COL, Msg(KEY_TEXTS[k].description)}}) {
      ok = ok && platform::WriteWrapped(row, col, text, platform::CLASS_HIGHLIGHT, er, ec);
      end = std::max(end, er);
    }
    return ok;
  }

  void Draw(size_t p) {
    platform::ShowWaitBox();
    platform::SelectWindow(w);
    platform::FillArea(0, 0, rows, TEXT_COLS, ' ', platform::CLASS_HIGHLIGHT);
    int row = 0, er = 0, ec = 0;
    platform::WriteWrapped(row, 0, Msg(platform::LIB_KEYS_HEADING), platform::CLASS_HIGHLIGHT, er, ec);
    row = er + 2;
    int k = starts[p];
    for (; k < KEY_COUNT; ++k) {
      int end = row;
      if (!WriteKey(k, row, end)) {
        platform::FillArea(row, 0, rows - row, TEXT_COLS, ' ', platform::CLASS_HIGHLIGHT);
        break;
      }
      row = end + 1;
    }
    if (k == starts[p] && k < KEY_COUNT) ++k;  // never an empty page
    if (p + 1 >= starts.size() && k < KEY_COUNT && starts.size() < MAX_PAGES) starts.push_back(k);
    last_shown = k - 1;
    platform::HideWaitBox();
    platform::ExplodeWindow(w, false, platform::CLASS_HIGHLIGHT);
    platform::UpdateWindow(w);
  }
};

}  // namespace

void ShowKeysHelp() {
  int top = platform::WorkAreaFirstRow();
  int height = platform::SCREEN_ROWS - top;
  KeysList list;
  list.rows = height - 2;
  list.w = platform::OpenWindow(platform::MakeWindowSpec(top, 0, height, platform::SCREEN_COLS, list.rows, TEXT_COLS,
                                                         platform::BORDER_DOUBLE, platform::CLASS_HIGHLIGHT));
  if (list.w < 0) {
    ReportError(platform::ERROR_CLASS_WINDOW, list.w, SEVERITY_ERROR, {height, platform::SCREEN_COLS});
    return;
  }
  platform::SelectWindow(list.w);
  list.Draw(0);
  for (;;) {
    platform::Key k = help_internal::ReadHelpKey();
    platform::SelectWindow(list.w);
    if (k.Is(platform::LK_ESC)) break;
    if (k.Is(platform::LK_HELP)) {
      SaySeconds(platform::LIB_KEYS_LIST_HELP);
    } else if (k.Is(platform::LK_FLIP)) {
      list.page = list.AtEnd() ? 0 : list.page + 1;
      list.Draw(list.page);
    } else if (k.Is(platform::LK_PGUP)) {
      if (list.page == 0) SaySeconds(platform::LIB_FIRST_PAGE);
      else list.Draw(--list.page);
    } else if (k.Is(platform::LK_PGDN)) {
      if (list.AtEnd()) SaySeconds(platform::LIB_LAST_PAGE);
      else list.Draw(++list.page);
    } else {
      ShowWrongKey(false);
    }
  }
  platform::CloseWindow(list.w);
}

void SetKeyTexts(int key, const platform::KeyTexts& texts) {
  if (key >= 0 && key < KEY_COUNT) g_key_texts[static_cast<size_t>(key)] = texts;
}

namespace help_internal {

void ResetKeyTexts() { g_key_texts = platform::LIBRARY_KEY_TEXTS; }

}  // namespace help_internal
}  // namespace forms
