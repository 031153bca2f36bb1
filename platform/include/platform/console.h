// DOS console I/O inside the live screen: a teletype writer that puts
// characters at the cursor into the screen cells, and a key read without echo.
#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

// Writes at the screen cursor: '\n' goes to the next row (column 0), '\r'
// to column 0, '\b' one back, '\a' beeps; the screen scrolls up at the bottom.
void ConsoleWrite(std::string_view text);
// Waits for a key and returns its character (logical keys give 0).
uint8_t ConsoleReadKey();
// True when a key is waiting.
bool ConsoleKeyAvailable();

}  // namespace platform
