#include "hwselect/program_state.h"

#include "platform/screen.h"

namespace hwselect {

int16_t active_feature_level = FEATURE_LEVEL;
std::string job_drive;
forms::FormRecord* questionnaire_form = nullptr;
uint8_t status_row = platform::SCREEN_ROWS - 1;
int16_t printer_test_active = 0;

}  // namespace hwselect
