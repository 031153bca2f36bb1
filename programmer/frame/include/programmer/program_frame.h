// The frame of the programs around their forms: the status line, the job
// drive of the command line, and the critical-error handler's message box.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "platform/dos.h"
#include "platform/format.h"
#include "platform/library_messages.h"

namespace programmer {

// Alignment 0 left, 2 right, other centred; message -1 only clears.
// MSG_HELP_EXIT and MSG_SELECT_HELP_EXIT name the help and exit keys (and
// the second the select key) in their place, whatever the arguments.
void show_status_line(int row, int alignment, int16_t message,
                      std::initializer_list<platform::MsgArg> args = {});

// The job drive of the command line: "a:" or "b:" for one argument that
// names it, else the current drive (empty).
std::string parse_job_drive(int argc, char** argv);

// The keys list's line of a key that does nothing in the program.
inline constexpr platform::KeyTexts KEY_NOT_USED{platform::LIB_KEY_NOT_USED, platform::LIB_KEY_NO_FUNCTION};
// The keys list says so of the first-page and last-page keys: no screen of
// either program turns to a first or a last page.
void describe_page_keys_unused();

// A field callback that does nothing.
void ignore_field_callback();

// A centred message box shown from the critical-error handler, with the
// hot keys put aside: nothing may open a file while DOS waits for the
// handler.
void show_handler_message(int16_t message);

// The message a critical-error handler shows for one DOS error code
// (platform::dos::CRIT_*).
struct CriticalErrorMessage {
  uint16_t error_code;
  int16_t message;
};
// A program's messages for disk and device faults, each list with the
// message of the codes it does not name.
struct CriticalErrorMessages {
  std::span<const CriticalErrorMessage> disk;
  int16_t other_disk;
  std::span<const CriticalErrorMessage> device;
  int16_t other_device;
};
// The critical-error handlers' one shape: a drive that is not ready asks
// on the console for its disk and a key; any other fault shows its message.
// Every fault fails the call, with code -1 (0 for a device fault of no
// listed code): an abort would end the program at once and lose the work
// on screen.
platform::dos::CriticalReply handle_critical_error(const CriticalErrorMessages& messages,
                                                   uint16_t device_error_word, uint16_t error_code);

}  // namespace programmer
