/*
 * Puts the modules called here back to their starting state, with a 20-second printer time-out, a
 * blank screen buffer and a hidden cursor at the top left.
 */
#include "platform/reset.h"

#include "platform/bios.h"
#include "platform/boxes.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/list.h"
#include "platform/palette.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace platform {

void ResetPlatform() {
  ResetBoxes();
  ResetWindows();
  ResetLists();
  ResetKeyboard();
  ResetPalettes();
  dos::ResetDos();
  ResetPrinter();
  SetLpt1Timeout(20);
  for (Cell& c : Screen().Cells()) c = Cell{};
  SetScreenCursor(0, 0);
  HideScreenCursor();
}

}  // namespace platform
