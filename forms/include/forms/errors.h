// The screen library's own failures, shown in one error window: by error
// class and code (the error file "SYS$ERR.DAT" gives the class name and
// the message) or directly by a message number.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/format.h"
#include "platform/window.h"

namespace forms {

constexpr const char* ERROR_FILE_NAME = "SYS$ERR.DAT";

// 0; -1 the file is missing, its header wrong, or it is cut short or
// damaged (a defined class's name or code table lies outside it); -2 the
// window cannot be opened. On failure both are closed again.
int OpenErrorFile();
void CloseErrorFile();

// Severities of a report, named in the error window.
constexpr int SEVERITY_ERROR = 2;
constexpr int SEVERITY_WARNING = 3;  // and any other value

// Shows the error window and waits for logical key 0. Nothing is shown
// while there is no error window (before start-up, after shut-down).
void ReportError(int error_class, int code, int severity,
                 std::initializer_list<platform::MsgArg> args = {});
void ReportMessage(int16_t message, int severity, std::initializer_list<platform::MsgArg> args = {});

// The class name (a copy) and the message to show for a class and code.
std::string GetError(int error_class, int code, int16_t& message);
platform::WindowHandle GetErrorWindow();

// Back to the start state (tests).
void ResetErrors();

}  // namespace forms
