#include "hwselect/code_menu.h"

#include <string>
#include <vector>

#include "catalogue/hwselect.h"
#include "forms/fields.h"
#include "forms/forms.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "hwselect/code_files.h"
#include "hwselect/program_state.h"
#include "hwselect/questionnaire.h"
#include "personality/field_values.h"
#include "personality/image.h"
#include "platform/boxes.h"
#include "platform/library_messages.h"
#include "platform/list.h"
#include "platform/window.h"
#include "programmer/dialog_form.h"
#include "programmer/pick_menu.h"

namespace hwselect {

using namespace hwselect_catalogue;

namespace {

constexpr int16_t NONE = -1;
constexpr int16_t HELP_CODE_MENU = 20;
constexpr int16_t SAVING_LEVEL = 5;

constexpr int MENU_ROWS = 4, MENU_WIDTH = 23;
constexpr forms::DialogPlacement ENTRY_PLACEMENT{.row = 6, .col = 0, .width = 30};
constexpr uint8_t VALUE_WIDTH = 15;
const std::string CODE_MASK = "NNNNLNNNLNNNNN";
const std::string CODE_TEMPLATE = "0000 000 00000";

constexpr size_t PREFIX_DIGITS = 7, SERIAL_DIGITS = 5;
constexpr uint32_t LARGEST_SERIAL = 0xFFFF;

// The entry dialog, built for one question: the twelve digits as typed,
// or none when it was left.
std::optional<std::string> ask_hardware_code() {
  const forms::DialogField code{forms::FIELD_MASKED, NONE, VALUE_WIDTH, [](forms::FieldRecord& field) {
    return forms::DefineMaskedField(field, nullptr, CODE_MASK, CODE_TEMPLATE, NONE);
  }};
  forms::FormRecord* form = forms::CreateOneFieldDialog(MSG_ENTRY_TITLE, MSG_ENTRY_LABEL, code, ENTRY_PLACEMENT);
  if (!form) return std::nullopt;
  std::optional<std::string> typed;
  forms::FieldRecord& field = form->fields[0];
  if (programmer::run_dialog_form(*form, 0) == programmer::DIALOG_ACCEPTED && field.TextValue())
    typed = *field.TextValue();
  forms::DestroyForm(form);
  return typed;
}

// Field 1 shows the code as it was typed.
void show_typed_code(const std::string& digits) {
  personality::set_text(questionnaire_form, field_index(QuestionField::HARDWARE_CODE), digits);
  redraw_questionnaire();
}

void enter_hardware_code() {
  const std::optional<std::string> typed = ask_hardware_code();
  if (!typed) return;
  // A serial no record can hold, or another prefix, is an unknown code,
  // not another code's configuration.
  const std::optional<uint16_t> serial =
      has_hardware_code_prefix(*typed) ? serial_of_typed_code(*typed) : std::nullopt;
  ConfigKey key{};
  const int16_t found = serial ? find_config_by_code(HardwareCode::FromSerial(*serial), key) : 0;
  if (found < 0) {
    platform::ShowMessage(MSG_NO_CODE_FILE, 0, 0);
    return;
  }
  if (found == 0) {
    platform::ShowMessage(MSG_UNKNOWN_CODE, 0, 0);
    return;
  }
  apply_config_key(key);
  rebuild_tech_code();
  show_typed_code(*typed);
}

void save_configuration() {
  if (const int unanswered = count_unanswered(); unanswered != 0) {
    platform::ShowMessage(MSG_UNANSWERED_QUESTIONS, 0, 0, {unanswered});
    return;
  }
  const std::optional<std::string> typed = ask_hardware_code();
  if (!typed) return;
  if (!has_hardware_code_prefix(*typed)) {
    platform::ShowMessage(MSG_UNKNOWN_CODE, 0, 0);
    return;
  }
  const std::optional<uint16_t> serial = serial_of_typed_code(*typed);
  if (!serial) {
    platform::ShowMessage(platform::LIB_CODE_SERIAL_TOO_LARGE, 0, 0);
    return;
  }
  const HardwareCode code = HardwareCode::FromSerial(*serial);
  ConfigKey key{};
  if (find_config_by_code(code, key) == 1) {
    platform::ShowMessage(MSG_CODE_EXISTS, 0, 0);
    return;
  }
  HardwareCode stored;
  if (find_code_by_config(stored, key, build_config_key) == 1) {
    const auto& p = personality::HARDWARE_CODE_PREFIX;
    platform::ShowMessage(MSG_CONFIGURATION_STORED, 0, 0, {p[0], p[1], p[2], p[3], stored.Serial()});
    return;
  }
  // A missing configuration file leaves the key unbuilt by the lookup.
  build_config_key(key);
  if (store_hardware_code(code, key) != 0) {
    platform::ShowMessage(platform::LIB_CODES_NOT_STORED, 0, 0);
    return;
  }
  show_typed_code(*typed);
}

}  // namespace

std::optional<uint16_t> serial_of_typed_code(std::string_view digits) {
  uint32_t serial = 0;
  for (size_t i = PREFIX_DIGITS; i < digits.size() && i < PREFIX_DIGITS + SERIAL_DIGITS; ++i) {
    if (digits[i] < '0' || digits[i] > '9') break;
    serial = serial * 10 + static_cast<uint32_t>(digits[i] - '0');
  }
  if (serial > LARGEST_SERIAL) return std::nullopt;
  return static_cast<uint16_t>(serial);
}

bool has_hardware_code_prefix(std::string_view digits) {
  const std::string prefix = hardware_code_text(0).substr(0, PREFIX_DIGITS);
  return digits.substr(0, PREFIX_DIGITS) == prefix;
}

void run_code_menu(int16_t feature_level) {
  std::vector<int16_t> items = {MSG_ENTER_CODE};
  if (feature_level == SAVING_LEVEL) items.push_back(MSG_SAVE_CONFIGURATION);

  const programmer::PickMenu menu{MSG_MENU_TITLE, HELP_CODE_MENU, items, MENU_ROWS, MENU_WIDTH};
  programmer::run_pick_menu(menu, [](int16_t item) {
    if (item == MSG_ENTER_CODE) enter_hardware_code();
    else if (item == MSG_SAVE_CONFIGURATION) save_configuration();
    return true;
  });
}

}  // namespace hwselect
