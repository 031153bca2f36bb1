// hwselect's program-wide values: what every part of the selector reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "forms/forms.h"

namespace hwselect {

// The built-in catalogue (data/catalogue/hwselect.txt).
extern const char* const HWSELECT_MESSAGES[];
extern const size_t HWSELECT_MESSAGES_COUNT;

// Build constants: they tell builds apart, not users. Levels 3 and 4 send
// the hardware image with F4; level 5 prints every code and stores codes.
constexpr const char* SELECTOR_CODE_NUMBER = "7741 509 21924";
constexpr int16_t FEATURE_LEVEL = 3;
constexpr const char* SELECTOR_HELP_FILE = "HWAREHLP.HLP";
constexpr const char* SELECTOR_MESSAGE_FILE = "SYS$MSG.HWE";

// The level of this run: FEATURE_LEVEL, or what a test starts it with.
extern int16_t active_feature_level;
// "a:", "b:" or empty: the drive prefix of every job path.
extern std::string job_drive;
// The questionnaire; the answers live only in its fields.
extern forms::FormRecord* questionnaire_form;
// The last screen row once the title bar is gone.
extern uint8_t status_row;
// 1 while the printer probe runs; read by the critical-error handler.
extern int16_t printer_test_active;

}  // namespace hwselect
