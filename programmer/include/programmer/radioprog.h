// radioprog's entry: start-up, the Initial Menu, the main loop over the
// form chain, the status line and the critical-error handler.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "platform/dos.h"
#include "platform/format.h"
#include "platform/list.h"
#include "programmer/program_frame.h"

namespace programmer {

// Build constants: they tell builds apart, not users.
constexpr int16_t FEATURE_LEVEL = 3;
constexpr uint16_t PROGRAMMER_SERIAL_NUMBER = 4001;
constexpr uint16_t PORTABLE_BUILD = 0;
constexpr const char* HELP_FILE_NAME = "WQ530HLP.HLP";
// The programmer's own code number (edition data).
const char* program_code_number();

// Program-wide state set at start-up.
extern std::string job_drive;  // "a:", "b:" or empty

// The hardware code's fixed part as the programmer shows and prints it.
std::string hardware_code_prefix();
extern uint8_t status_row;
extern platform::ListState form_chain;

int radioprog_main(int argc, char** argv);
void run_personality_editor();
// 1 when left with Esc, 0 when a radio or job read succeeded.
int16_t run_initial_menu();
platform::dos::CriticalReply on_critical_error(uint16_t device_error_word, uint16_t error_code,
                                               const std::string& device);
// MSG_NO_REPLY, no reply from the radio, with the lead's reason when the
// link gave one.
void show_no_reply();

// Builds the 13 personality forms (each exactly once), sets the program-wide
// form pointers and `form_chain`: the forms the editor pages through, in
// order; below level 2 four of them are built but not chained.
void build_personality_forms(int feature_level);
// The forms of `form_chain`, in order.
std::vector<forms::FormRecord*> chain_forms();

// Fills in what the personality code needs of the programmer.
void connect_personality();

// The help file the screen library opens: none in a portable build.
const char* help_file_for_build(uint16_t portable_build);

// The start-up's radio read and job read; tests may put their own in
// place of the real ones (an empty radio read is the real one).
struct StartupParts {
  std::function<int(int)> transfer_radio_image;
  std::function<int()> read_job;
};
StartupParts& startup_parts();

}  // namespace programmer
