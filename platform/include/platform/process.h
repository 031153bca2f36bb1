// Ending the process: every exit of the programs goes through ExitProcess,
// which restores the terminal first and then writes what the program printed
// on standard output while the screen was live.
#pragma once
#include <functional>
#include <string_view>

namespace platform {

[[noreturn]] void ExitProcess(int status);
// Fuzz targets and tests that run a whole reader in one process: instead
// of ending, ExitProcess calls this, which must throw.
void SetExitInterceptor(std::function<void(int)> interceptor);

// Run by ExitProcess (and on fatal signals) before anything else: the
// terminal layer registers its restore here.
void SetTerminalRestore(std::function<void()> restore);
void RestoreTerminal();

// Standard output of the programs. While a live terminal screen is up the
// text is kept and written after the terminal is restored; it also appears
// on the screen at the cursor, as DOS console output did.
void PrintStdout(std::string_view text);
// Holds standard output back (the terminal layer turns this on).
void SetStdoutHeld(bool held);
// What is held back, and writes it out.
std::string_view HeldStdout();
void FlushHeldStdout();

}  // namespace platform
