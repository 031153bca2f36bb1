// The live screen in a terminal (ncursesw): shows the screen buffer and
// reads keys through the binding table. While it runs, standard output is
// held back; every way out of the process (ExitProcess, return from main,
// SIGINT, SIGTERM, SIGHUP, SIGQUIT) restores the terminal first.
#pragma once
#include <string>

namespace platform {

constexpr int MIN_TERMINAL_ROWS = 25;
constexpr int MIN_TERMINAL_COLS = 80;

// Sets up the terminal and installs the display and the key source. On
// failure (no terminal, or one smaller than 80x25) nothing has been drawn,
// the terminal is as it was, and *error says why.
bool StartTerminal(std::string* error);

// As StartTerminal; on failure writes the reason to standard error and
// ends the process with status 1.
void StartTerminalOrExit();

// Gives the terminal back (idempotent); the display and key source are
// removed and held standard output is written.
void StopTerminal();

bool TerminalRunning();

}  // namespace platform
