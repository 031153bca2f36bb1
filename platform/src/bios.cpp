/*
 * Keeps two machine settings in plain variables; setting the video mode also blanks the whole
 * screen in attribute 0x07 and homes the cursor.
 */
#include "platform/bios.h"

#include "platform/screen.h"

namespace platform {
namespace {
uint8_t g_lpt1_timeout = 20;
int g_video_mode = 3;
}  // namespace

uint8_t GetLpt1Timeout() { return g_lpt1_timeout; }
void SetLpt1Timeout(uint8_t value) { g_lpt1_timeout = value; }

void SetVideoMode(int mode) {
  g_video_mode = mode;
  FillScreenAreaAttr(0, 0, SCREEN_ROWS, SCREEN_COLS, ' ', 0x07, CLASS_UNKNOWN);
  SetScreenCursor(0, 0);
}
int GetVideoMode() { return g_video_mode; }

}  // namespace platform
