// The layout of the configuration key in one table: the question each key
// byte or nibble holds, the value of its first option there, the values a
// key may hold, and how a value reads in the TechCode. The key of the
// answers, the answers of a key and the TechCodes of both are read from it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "hwselect/code_files.h"
#include "hwselect/questionnaire.h"

namespace hwselect {

constexpr size_t TECH_CODE_LENGTH = 20;

// Where a question's value stands in its key byte.
enum class KeyNibble : uint8_t { BOTH, HIGH, LOW };

// How a value reads in the TechCode.
enum class TechCoding : uint8_t {
  DIGIT,       // one digit
  TWO_DIGITS,  // the byte's two nibbles as digits, whatever it holds: no country (0xFF) reads "??"
  LETTER,      // a spacing letter
  BAND,        // the band's two characters; the key byte is the band's
};

struct KeyRow {
  QuestionField field;
  uint8_t byte;
  KeyNibble nibble;
  uint8_t base;  // the value of the first option
  uint8_t high;  // the highest value a key may hold: the TechCode of a key reads '?' outside base..high
  TechCoding coding;
};

// The spacing letters, from the value `base` on.
inline constexpr char SPACING_LETTERS[] = "SRVX";
// Each band's key byte and TechCode characters, in Frequency Band order.
struct BandCode {
  uint8_t byte;
  char code[3];
};
inline constexpr BandCode BAND_CODES[] = {{0x20, "E0"}, {0x30, "B0"}, {0x49, "A9"}, {0x11, "K1"}, {0x12, "K2"},
                                          {0x50, "TM"}, {0x54, "T4"}, {0x60, "U0"}, {0x71, "W1"}, {0x74, "W4"}};

// In key order, which is also the order of the TechCode's places; byte 10
// is always 0 and the last place of the TechCode always '0'.
inline constexpr KeyRow CONFIG_KEY_ROWS[] = {
    {QuestionField::COUNTRY, 0, KeyNibble::BOTH, 0, 6, TechCoding::TWO_DIGITS},
    {QuestionField::SPACING, 1, KeyNibble::BOTH, 1, 4, TechCoding::LETTER},
    {QuestionField::BAND, 2, KeyNibble::BOTH, 0, 9, TechCoding::BAND},
    {QuestionField::STABILITY, 3, KeyNibble::HIGH, 1, 6, TechCoding::DIGIT},
    {QuestionField::RF_POWER, 3, KeyNibble::LOW, 1, 6, TechCoding::DIGIT},
    {QuestionField::CONTROL_HEAD, 4, KeyNibble::HIGH, 1, 3, TechCoding::DIGIT},
    {QuestionField::VERSION, 4, KeyNibble::LOW, 1, 2, TechCoding::DIGIT},
    {QuestionField::CTCSS, 5, KeyNibble::HIGH, 0, 5, TechCoding::DIGIT},
    {QuestionField::SELCALL, 5, KeyNibble::LOW, 0, 3, TechCoding::DIGIT},
    {QuestionField::INSTALLATION_KIT, 6, KeyNibble::HIGH, 0, 5, TechCoding::DIGIT},
    {QuestionField::MICROPHONE, 6, KeyNibble::LOW, 0, 6, TechCoding::DIGIT},
    {QuestionField::SPEAKER, 7, KeyNibble::HIGH, 0, 3, TechCoding::DIGIT},
    {QuestionField::NOISE_BLANKER, 7, KeyNibble::LOW, 0, 1, TechCoding::DIGIT},
    {QuestionField::EQUIPMENT_LABEL, 8, KeyNibble::HIGH, 0, 2, TechCoding::DIGIT},
    {QuestionField::POWER_SWITCH, 8, KeyNibble::LOW, 0, 1, TechCoding::DIGIT},
    {QuestionField::SYSTEMS, 9, KeyNibble::HIGH, 0, 1, TechCoding::DIGIT},
    {QuestionField::MUTE, 9, KeyNibble::LOW, 0, 1, TechCoding::DIGIT},
};

// How many options a row has values for: base..high (for the band, one
// per band code).
constexpr size_t value_count(const KeyRow& row) { return static_cast<size_t>(row.high - row.base + 1); }

// An option index per question field, by field index; none where the key
// holds no answer of that field.
using KeyOptions = std::array<std::optional<uint8_t>, QUESTION_FIELD_COUNT>;

// The key of options. A question without an option, or with one past its
// row's values, gets the byte 0xFF (0xF in a nibble); fields of no row are
// not part of the key.
ConfigKey encode_config_key(const KeyOptions& options);
// The option of every question the key holds; a value that fits no option
// gives the first.
KeyOptions decode_config_key(const ConfigKey& key);
// Whether every value the key holds lies in its row's values (for the band,
// is a band's byte).
bool key_values_in_range(const ConfigKey& key);

// The 20-character technical code of a configuration key, '?' where a
// value is outside its position's range. The places of the questions that
// `unanswered` names read '-', whatever the key holds for them: so the key
// of the answers gives the answers' TechCode.
std::string tech_code_of_key(const ConfigKey& key, const std::function<bool(QuestionField)>& unanswered = nullptr);

}  // namespace hwselect
