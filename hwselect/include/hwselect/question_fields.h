// The fields of the hardware questionnaire by name: the eighteen questions
// and the two display fields. Apart from the questionnaire itself, so that
// the layout of the configuration key can name them without the form
// services or the catalogue.
#pragma once
#include <cstdint>

namespace hwselect {

// The fields in index order, which is also the order the cursor visits
// them; HARDWARE_CODE and TECH_CODE are display fields it passes over.
enum class QuestionField : uint8_t {
  COUNTRY = 0,
  HARDWARE_CODE = 1,
  MANUFACTURER = 2,
  TECH_CODE = 3,
  BAND = 4,
  SPACING = 5,
  STABILITY = 6,
  RF_POWER = 7,
  CTCSS = 8,
  SELCALL = 9,
  NOISE_BLANKER = 10,
  POWER_SWITCH = 11,
  CONTROL_HEAD = 12,
  VERSION = 13,
  INSTALLATION_KIT = 14,
  MICROPHONE = 15,
  SPEAKER = 16,
  EQUIPMENT_LABEL = 17,
  SYSTEMS = 18,
  MUTE = 19,
  COUNT = 20,
};
constexpr int field_index(QuestionField f) { return static_cast<int>(f); }
constexpr int QUESTION_FIELD_COUNT = field_index(QuestionField::COUNT);

}  // namespace hwselect
