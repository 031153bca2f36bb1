// Shows what the terminal layer makes of each key: a CP437 box to check the
// glyphs, then the last key (logical number or character code) and a count.
// Ctrl-X ends it. The end-to-end tests drive it in tmux.
#include <cstdio>
#include <string>

#include "platform/keys.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "platform/terminal.h"

namespace {

constexpr uint8_t PLAIN = 0x07;
constexpr uint8_t BOX = 0x1F;      // white on blue
constexpr uint8_t READING = 0x1E;  // yellow on blue
constexpr int BOX_TOP = 2, BOX_LEFT = 20, BOX_ROWS = 6, BOX_COLS = 40;
constexpr int KEY_ROW = 10, COUNT_ROW = 11;

void Put(int row, int col, const std::string& text, uint8_t attr) {
  platform::PutScreenTextAttr(row, col, text, attr, platform::CLASS_UNKNOWN);
}

void DrawBox() {
  const int inner = BOX_COLS - 2;
  const int bottom = BOX_TOP + BOX_ROWS - 1;
  Put(BOX_TOP, BOX_LEFT, "\xC9" + std::string(inner, '\xCD') + "\xBB", BOX);
  for (int r = BOX_TOP + 1; r < bottom; ++r) {
    Put(r, BOX_LEFT, "\xBA", BOX);
    Put(r, BOX_LEFT + BOX_COLS - 1, "\xBA", BOX);
  }
  Put(bottom, BOX_LEFT, "\xC8" + std::string(inner, '\xCD') + "\xBC", BOX);
  platform::FillScreenAreaAttr(BOX_TOP + 1, BOX_LEFT + 1, BOX_ROWS - 2, inner, ' ', BOX,
                               platform::CLASS_UNKNOWN);
  const std::string title = "KEY PROBE";
  Put(BOX_TOP + 1, BOX_LEFT + 1 + (inner - static_cast<int>(title.size())) / 2, title, BOX);
  Put(BOX_TOP + 3, BOX_LEFT + 3, "Reading 21\xF8" "C", READING);
}

void ShowLine(int row, const std::string& text) {
  std::string line = text;
  line.resize(platform::SCREEN_COLS, ' ');
  Put(row, 0, line, PLAIN);
}

std::string Describe(platform::Key key) {
  char text[32];
  if (key.logical) {
    std::snprintf(text, sizeof text, "LOGICAL %d", key.code);
  } else {
    std::snprintf(text, sizeof text, "CHAR %02X", key.code);
  }
  return text;
}

}  // namespace

int main() {
  platform::StartTerminalOrExit();
  // Held while the screen is up; the tests look for it after the end.
  platform::PrintStdout("keyprobe: started\n");
  platform::FillScreenAreaAttr(0, 0, platform::SCREEN_ROWS, platform::SCREEN_COLS, ' ', PLAIN,
                               platform::CLASS_UNKNOWN);
  DrawBox();
  ShowLine(KEY_ROW, "NO KEY YET");
  ShowLine(COUNT_ROW, "COUNT 0");
  ShowLine(13, "Press keys; Ctrl-X ends.");
  int count = 0;
  for (;;) {
    platform::Key key = platform::GetKey();
    if (key.Is(platform::LK_EXIT)) {
      platform::PrintStdout("keyprobe: ended after " + std::to_string(count) + " keys\n");
      platform::ExitProcess(0);
    }
    ++count;
    ShowLine(KEY_ROW, Describe(key));
    ShowLine(COUNT_ROW, "COUNT " + std::to_string(count));
  }
}
