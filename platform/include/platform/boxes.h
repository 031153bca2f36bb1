// Boxes of the screen library: message boxes, choice boxes, the wait box,
// the title bar with its clock, and the exit question. Texts are message
// numbers, looked up through the message hook (format.h).
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/format.h"
#include "platform/library_messages.h"
#include "platform/window.h"

namespace platform {

// A library text, or the fallback when the lookup gives none.
std::string LibraryText(int16_t number, const char* fallback);

// Waits for logical key 0 (enabled meanwhile); other keys are passed over.
void WaitContinueKey();
// Puts `prompt` centred on content row `row` of window w (its text `cols`
// wide), shows the window, beeps and waits for logical key 0.
void ShowAndWaitContinue(WindowHandle w, int row, int cols, const std::string& prompt);

// A word-wrapped box; row and column 0 centre it (each on its own). It
// beeps and waits for logical key 0, then closes.
void ShowMessage(int16_t number, int row, int col, std::initializer_list<MsgArg> args = {});
void ShowMessageText(const std::string& text, int row, int col);

// A box that stays up until CloseMessageBox; title -1 for none.
WindowHandle OpenMessageBox(int16_t title, int row, int col, int palette, int16_t number,
                            std::initializer_list<MsgArg> args = {});
WindowHandle OpenMessageBoxText(const std::string& title, int row, int col, int palette,
                                const std::string& text);
void CloseMessageBox(WindowHandle box);

// Choice box over the current list: AddChoice appends an item with its
// value; ShowChoiceBox lets the user pick one and returns its value, or -1
// when left with logical key 0.
void AddChoice(int16_t number, int value);
int ShowChoiceBox(int16_t title, int row, int col);

// The wait box; any box, pick list or menu that opens closes it.
void ShowWaitBox(int row = 0, int col = 0);
void HideWaitBox();
bool WaitBoxShown();

// The title bar: full width at the top, its height by type (0: 3 rows,
// 4: 5, 5: 6, any other: 4). It shows the title and version and a clock,
// redrawn once a second while a key is awaited, until StopIdleCall.
WindowHandle OpenTitleBar(int16_t title, int16_t version, int type);
WindowHandle TitleBarWindow();
int TitleBarHeight(int type);
void CloseTitleBar();
// Redraws the clock now (the idle call does it each second).
void DrawTitleBarClock();

// The exit question: yes or no. BindExitKey makes logical key 1 a hot key
// that asks it and runs on_yes when the answer is yes.
bool ConfirmExit(int16_t question);
void BindExitKey(int16_t question, std::function<void()> on_yes);

// Back to the start state (no wait box, no title bar).
void ResetBoxes();

}  // namespace platform
