// Values the programs read and write in the PC's BIOS data area.
#pragma once
#include <cstdint>

namespace platform {

// LPT1 time-out byte (0040:0078): how long the printer driver waits.
uint8_t GetLpt1Timeout();
void SetLpt1Timeout(uint8_t value);

// Video mode 3: 80x25 colour text; the screen is cleared to blanks.
void SetVideoMode(int mode);
int GetVideoMode();

}  // namespace platform
