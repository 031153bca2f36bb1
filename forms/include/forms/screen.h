// Start-up and shut-down of the screen library, in one fixed order:
// message file, driver overlay, keyboard, screen and start screen, error
// file, title bar, help. A failed start-up takes down what it started,
// prints why and ends the program with status 1.
#pragma once
#include <cstdint>

namespace forms {

constexpr const char* INIT_FAILURE_LINE = "\r\nProgram Initialization Failure - Execution Terminated.\r\n";

// The title bar type both programs start with: a bar of four rows (the
// heights by type are platform::OpenTitleBar's).
constexpr int FOUR_ROW_BAR = 3;

// Returns only when every step succeeded.
void InitScreen(int16_t title, int16_t version, int16_t exit_question, int title_bar_type,
                const char* help_file);
// Does nothing unless the screen was started.
void ExitScreen();
bool ScreenStarted();

// The whole of the form and message services back to the start state (tests).
void ResetFormsServices();

}  // namespace forms
