// The hardware questionnaire: eighteen questions and two display fields
// (the hardware code and the technical reference code) in one form, the
// configuration key and the TechCode built from the answers, the F10
// check, and the reverse step that sets every answer from a key. The
// answers live only in the fields of `questionnaire_form`; every routine
// here reads and writes them there, and does nothing while it is not built.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/hwselect.h"
#include "forms/forms.h"
#include "hwselect/code_files.h"
#include "hwselect/question_fields.h"

namespace hwselect {

// The catalogue's texts by name.
using namespace hwselect_catalogue;

// A field of the questionnaire; null while it is not built.
forms::FieldRecord* question_field(QuestionField f);

// A new questionnaire, every question unanswered; null when out of memory.
forms::FormRecord* build_questionnaire_form();
// The message of an option's text in its question's list; none past the
// list or for a display field.
std::optional<int16_t> option_message(QuestionField f, size_t option);

// The configuration key of the current answers (the Manufacturer is not
// part of it), laid out by the key table (config_key.h). Callers count the
// unanswered questions first.
void build_config_key(ConfigKey& key);
// The 20 TechCode characters of the current answers, '-' in the places of
// an unanswered question; `out` may be field 3's value.
void build_tech_code(std::string& out);
// The TechCode of the current answers into field 3.
void rebuild_tech_code();
// The twelve-digit hardware code of a serial: "8470003" and five digits.
std::string hardware_code_text(uint32_t serial);

// Questions (fields 0 to 19) still blank.
int count_unanswered();
// True, after MSG_UNANSWERED_QUESTIONS with their number, while questions
// are unanswered.
bool refuse_unanswered();
// The key of the answers and the serial "hware20.dta" holds for it: false,
// after the lookup's message (MSG_CONFIG_FILE_MISSING or
// MSG_INVALID_CONFIGURATION), when it holds none.
bool look_up_answers(ConfigKey& key, uint32_t& serial);
// F10: MSG_UNANSWERED_QUESTIONS while questions are unanswered; otherwise
// the code of the answers into field 1, or the lookup's message when there
// is none.
// A refusal leaves field 1 blank.
void check_answers();
// Field 1 blank: the answers have no code, or not the one shown.
void clear_hardware_code();
// After an answer may have changed: the TechCode rebuilt and, when the
// answers are no longer those of the code shown (the TechCode changed),
// field 1 blank until a lookup finds theirs; then refresh_answers.
void follow_answers();
// After every answer: once all are answered the code field shows and the
// Manufacturer is no longer required. Redraws the form.
void refresh_answers();
// Draws every field of the questionnaire with a screen update when its
// window is open, whichever form the editor holds.
void redraw_questionnaire();
// Every answer from a key (a byte that fits no option selects the first),
// all questions answered. The caller rebuilds the TechCode.
void apply_config_key(const ConfigKey& key);
// The EEPROM image's band number (0 to 9) of the Frequency Band answer.
uint8_t get_eeprom_band();

}  // namespace hwselect
