// The layout of the configuration key in one table: the question each key
// byte or nibble holds, the value of its first option there, the values a
// key may hold, how a value reads in the TechCode, and which options the
// questionnaire offers. The key of the answers, the answers of a key, the
// TechCodes of both and the keys a code source may hold are read from it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "hwselect/question_fields.h"

namespace hwselect {

constexpr size_t CONFIG_KEY_SIZE = 11;
using ConfigKey = std::array<uint8_t, CONFIG_KEY_SIZE>;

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
  uint8_t options;         // how many options the question's list offers
  uint16_t not_available;  // the options that only hold their place open ("Not Available"), a bit each
};

// The bits of `not_available` for these options.
constexpr uint16_t option_set(std::initializer_list<int> options) {
  uint16_t bits = 0;
  for (int option : options) bits = static_cast<uint16_t>(bits | 1u << option);
  return bits;
}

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
    {QuestionField::COUNTRY, 0, KeyNibble::BOTH, 0, 6, TechCoding::TWO_DIGITS, 7, 0},
    {QuestionField::SPACING, 1, KeyNibble::BOTH, 1, 4, TechCoding::LETTER, 4, 0},
    {QuestionField::BAND, 2, KeyNibble::BOTH, 0, 9, TechCoding::BAND, 10, option_set({3, 4})},
    {QuestionField::STABILITY, 3, KeyNibble::HIGH, 1, 6, TechCoding::DIGIT, 6, 0},
    {QuestionField::RF_POWER, 3, KeyNibble::LOW, 1, 6, TechCoding::DIGIT, 6, option_set({3, 4})},
    {QuestionField::CONTROL_HEAD, 4, KeyNibble::HIGH, 1, 3, TechCoding::DIGIT, 1, 0},
    {QuestionField::VERSION, 4, KeyNibble::LOW, 1, 2, TechCoding::DIGIT, 2, 0},
    {QuestionField::CTCSS, 5, KeyNibble::HIGH, 0, 5, TechCoding::DIGIT, 5, option_set({1, 2})},
    {QuestionField::SELCALL, 5, KeyNibble::LOW, 0, 3, TechCoding::DIGIT, 3, option_set({1})},
    {QuestionField::INSTALLATION_KIT, 6, KeyNibble::HIGH, 0, 5, TechCoding::DIGIT, 2, 0},
    {QuestionField::MICROPHONE, 6, KeyNibble::LOW, 0, 6, TechCoding::DIGIT, 2, 0},
    {QuestionField::SPEAKER, 7, KeyNibble::HIGH, 0, 3, TechCoding::DIGIT, 2, 0},
    {QuestionField::NOISE_BLANKER, 7, KeyNibble::LOW, 0, 1, TechCoding::DIGIT, 2, 0},
    {QuestionField::EQUIPMENT_LABEL, 8, KeyNibble::HIGH, 0, 2, TechCoding::DIGIT, 1, 0},
    {QuestionField::POWER_SWITCH, 8, KeyNibble::LOW, 0, 1, TechCoding::DIGIT, 1, 0},
    {QuestionField::SYSTEMS, 9, KeyNibble::HIGH, 0, 1, TechCoding::DIGIT, 2, 0},
    {QuestionField::MUTE, 9, KeyNibble::LOW, 0, 1, TechCoding::DIGIT, 2, 0},
};

// How many options a row has values for: base..high (for the band, one
// per band code).
constexpr size_t value_count(const KeyRow& row) { return static_cast<size_t>(row.high - row.base + 1); }

// The row of a question; null for a field the key does not hold.
constexpr const KeyRow* key_row_of(QuestionField f) {
  for (const KeyRow& row : CONFIG_KEY_ROWS)
    if (row.field == f) return &row;
  return nullptr;
}

// How many TechCode characters a row's value takes.
constexpr size_t tech_width(const KeyRow& row) {
  return row.coding == TechCoding::TWO_DIGITS || row.coding == TechCoding::BAND ? 2 : 1;
}

// Where a question's characters stand in the TechCode; none (the end,
// width 0) for a field the key does not hold.
struct TechPlace {
  size_t at;
  size_t width;
};
constexpr TechPlace tech_place(QuestionField f) {
  size_t at = 0;
  for (const KeyRow& row : CONFIG_KEY_ROWS) {
    if (row.field == f) return {at, tech_width(row)};
    at += tech_width(row);
  }
  return {TECH_CODE_LENGTH, 0};
}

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
// The option of a question whose characters stand at its place in a
// TechCode; none where they are no option's ('?', '-', past the end).
std::optional<uint8_t> option_in_tech_code(std::string_view tech_code, QuestionField f);

// The first key byte that holds what no answers give: a value of no
// option the question offers, or of one that only holds its place open;
// byte 10 not 0. None for a key the questionnaire can give.
std::optional<size_t> find_byte_no_answer_gives(const ConfigKey& key);

}  // namespace hwselect
