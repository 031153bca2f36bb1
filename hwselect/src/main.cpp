#include "hwselect/main_loop.h"
#include "platform/process.h"
#include "platform/terminal.h"

// The live terminal is set up here, so that tests can run the program on a
// display of their own.
int main(int argc, char** argv) {
  platform::StartTerminalOrExit();
  platform::ExitProcess(hwselect::hardware_selector_main(argc, argv));
}
