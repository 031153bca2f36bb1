#include "programmer/radioprog.h"

#include <string>

#include "platform/boxes.h"
#include "platform/format.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "programmer/edition.h"

namespace programmer {
namespace {

// Until the message services are in, the title bar takes its two texts from
// here.
std::string EarlyText(int16_t number) {
  switch (number) {
    case 2: return "ZLP WQ530";
    case 3: return Edition().version;
    case 4: return "ZLP WQ530?";
    default: return "";
  }
}

}  // namespace

int radioprog_main(int, char**) {
  platform::SetMessageLookup(EarlyText);
  platform::SelectPalette(1);
  platform::FillScreenArea(0, 0, platform::SCREEN_ROWS, platform::SCREEN_COLS,
                           platform::BackgroundChar(), 0);
  platform::WindowHandle bar = platform::OpenTitleBar(2, 3, 3);
  platform::SelectWindow(bar);
  platform::PutText(1, 1, Edition().code_number, 2);
  platform::UpdateWindow(bar);
  platform::BindExitKey(4, [] { platform::ExitProcess(0); });
  while (!platform::GetKey().Is(platform::LK_ESC)) {
  }
  return 0;
}

}  // namespace programmer
