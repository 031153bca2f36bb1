// The image of the questionnaire's answers, and F4, which sends it.
#include <string>

#include "catalogue/hwselect.h"
#include "forms/messages.h"
#include "hwselect/code_files.h"
#include "hwselect/hardware_image.h"
#include "hwselect/program_state.h"
#include "hwselect/questionnaire.h"
#include "personality/field_values.h"
#include "personality/radio_link.h"
#include "platform/boxes.h"

namespace hwselect {

using namespace hwselect_catalogue;

namespace {

uint8_t answer(QuestionField f) {
  return static_cast<uint8_t>(personality::option_of(questionnaire_form, field_index(f)));
}

// No answer from the radio; when the lead itself failed (a device that
// does not open, a line hung up) the reason goes with it. A send that
// stopped after the radio took a byte has left it with a broken checksum:
// the technician must know before it is used.
void show_no_data_from_mobile() {
  const std::string details = personality::link_failure_details();
  if (details.empty()) platform::ShowMessage(MSG_NO_DATA_FROM_MOBILE, 0, 0);
  else platform::ShowMessageText(forms::GetMessage(MSG_NO_DATA_FROM_MOBILE) + details, 0, 0);
}

}  // namespace

void build_eeprom_image(uint16_t serial) {
  HardwareImageAnswers answers;
  answers.band = get_eeprom_band();
  answers.spacing = answer(QuestionField::SPACING);
  answers.ctcss = answer(QuestionField::CTCSS);
  answers.selcall = answer(QuestionField::SELCALL);
  answers.version = answer(QuestionField::VERSION);
  fill_hardware_image(selector_image(), answers, serial,
                      personality::version_number_of(forms::GetMessage(MSG_VERSION)));
}

void transfer_hardware_image() {
  if (refuse_unanswered()) return;
  platform::ShowWaitBox(0, 0);
  ConfigKey key{};
  uint32_t serial = 0;
  if (!look_up_answers(key, serial)) {
    platform::HideWaitBox();
    return;
  }
  build_eeprom_image(static_cast<uint16_t>(serial));
  personality::set_radio_checksum(selector_image());
  const int16_t result = send_eeprom_image(0);
  platform::HideWaitBox();
  if (result != 0) show_no_data_from_mobile();
}

}  // namespace hwselect
