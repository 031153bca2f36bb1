// DOS console I/O. Inside the live screen: a teletype writer that puts
// characters at the cursor into the screen cells, and a key read without
// echo. Without a screen, the plain console: standard output and standard
// input as they are.
#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

// Writes at the screen cursor: '\n' goes to the next row (column 0), '\r'
// to column 0, '\b' one back, '\a' beeps; the screen scrolls up at the bottom.
void ConsoleWrite(std::string_view text);
// Waits for a key and returns its character (logical keys give 0).
uint8_t ConsoleReadKey();
// A prompt over the screen: the text written as ConsoleWrite writes it, a
// key read as ConsoleReadKey reads it, and then the cells the text changed
// (every row, when it scrolled the screen) and the cursor as they were
// before, shown at once.
uint8_t ConsolePrompt(std::string_view text);
// True when a key is waiting.
bool ConsoleKeyAvailable();

// --- Plain console -----------------------------------------------------------
// Writes the text to standard output at once.
void PlainConsoleWrite(std::string_view text);

// What PlainConsoleReadKey returns when standard input has ended.
constexpr int END_OF_INPUT = -1;
// Waits for one key and echoes it when it is a printable character. From a
// terminal the key comes without waiting for Enter (the terminal's mode is
// put back through RestoreTerminal, which every exit runs, and on fatal
// signals); a key that sends a sequence of bytes (an arrow, a character
// outside ASCII) is one key. Otherwise standard input gives one byte a key.
// END_OF_INPUT at the end of the input or when the terminal is gone.
int PlainConsoleReadKey();

}  // namespace platform
