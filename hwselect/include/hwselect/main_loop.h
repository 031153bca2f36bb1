// hwselect's start-up and its checks of the code files, the main loop
// that keeps the questionnaire on screen until the exit is confirmed, the
// selector's form editor and its critical-error handler.
#pragma once
#include <cstdint>
#include <string>

#include "platform/dos.h"
#include "platform/list.h"
#include "hwselect/program_state.h"
#include "programmer/form_editing.h"

namespace hwselect {

// `level` is the build's FEATURE_LEVEL; tests run other levels.
int hardware_selector_main(int argc, char** argv, int16_t level = FEATURE_LEVEL);
// Builds the questionnaire and runs it until the exit is confirmed.
void run_questionnaire();

// The form editor with the selector's keys: its function keys open the
// selector's commands, and after each edit the codes are rebuilt.
const programmer::EditorConfig& selector_editor_config();
uint16_t edit_selector_form(forms::FormRecord& form, uint16_t run_flags);
int run_selector_form_chain(const platform::ListState& chain, platform::ListItem* start, uint16_t run_flags,
                            const programmer::ChainCallback& callback = nullptr);

// "EEPROM" where F4 sends the image (levels 3 and 4), else six blanks.
const char* status_label(int16_t feature_level);

// Every disk and printer fault shows its message (a printer that is not
// ready only while the printer probe runs) and fails the call.
platform::dos::CriticalReply on_selector_critical_error(uint16_t device_error_word, uint16_t error_code,
                                                        const std::string& device);

// Waits n seconds (n > 0) or -n hundredths (n < 0) by the hundredths of
// the time of day, counting each change of second; the keyboard is not
// read. It sleeps between looks at the clock.
void wait_by_clock(int16_t n);

}  // namespace hwselect
