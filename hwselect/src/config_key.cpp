#include "hwselect/config_key.h"

#include <iterator>
#include <string_view>

namespace hwselect {

namespace {

constexpr uint8_t NO_VALUE = 0xFF;

// --- What makes a wrong row fail the build ------------------------------------------

// The nibbles of bytes 0 to 9 in order, each held by one row: a row in the
// wrong place or a byte held twice does not fit.
constexpr bool rows_fill_the_key_in_order() {
  size_t nibble = 0;
  for (const KeyRow& row : CONFIG_KEY_ROWS) {
    const size_t first = row.byte * 2u + (row.nibble == KeyNibble::LOW ? 1u : 0u);
    if (first != nibble) return false;
    nibble += row.nibble == KeyNibble::BOTH ? 2 : 1;
  }
  return nibble == 2 * (CONFIG_KEY_SIZE - 1);
}

// Every question but the Manufacturer, once; never a display field.
constexpr bool rows_hold_each_question_once() {
  for (size_t i = 0; i < std::size(CONFIG_KEY_ROWS); ++i) {
    const QuestionField f = CONFIG_KEY_ROWS[i].field;
    if (f == QuestionField::MANUFACTURER || f == QuestionField::HARDWARE_CODE || f == QuestionField::TECH_CODE ||
        f >= QuestionField::COUNT)
      return false;
    for (size_t j = 0; j < i; ++j)
      if (CONFIG_KEY_ROWS[j].field == f) return false;
  }
  return std::size(CONFIG_KEY_ROWS) == QUESTION_FIELD_COUNT - 3;
}

// Each row's values fit its place in the key and its characters.
constexpr bool values_fit(const KeyRow& row) {
  if (row.base > row.high || row.high == NO_VALUE) return false;
  switch (row.coding) {
    case TechCoding::DIGIT: return row.nibble != KeyNibble::BOTH && row.high <= 9;
    case TechCoding::TWO_DIGITS: return row.nibble == KeyNibble::BOTH;
    case TechCoding::LETTER:
      return row.nibble == KeyNibble::BOTH && value_count(row) == std::string_view(SPACING_LETTERS).size();
    case TechCoding::BAND:
      return row.nibble == KeyNibble::BOTH && row.base == 0 && value_count(row) == std::size(BAND_CODES);
  }
  return false;
}

constexpr bool rows_values_fit() {
  for (const KeyRow& row : CONFIG_KEY_ROWS)
    if (!values_fit(row)) return false;
  return true;
}

// Every option offered has its value, and one at least is more than a
// place held open.
constexpr bool options_fit(const KeyRow& row) {
  const unsigned all = (1u << row.options) - 1;
  return row.options >= 1 && row.options <= value_count(row) && (row.not_available & ~all) == 0 &&
         row.not_available != all;
}

constexpr bool rows_options_fit() {
  for (const KeyRow& row : CONFIG_KEY_ROWS)
    if (!options_fit(row)) return false;
  return true;
}

// A band byte names one band, and none is the byte of no band.
constexpr bool band_bytes_distinct() {
  for (size_t i = 0; i < std::size(BAND_CODES); ++i) {
    if (BAND_CODES[i].byte == NO_VALUE) return false;
    for (size_t j = 0; j < i; ++j)
      if (BAND_CODES[j].byte == BAND_CODES[i].byte) return false;
  }
  return true;
}

constexpr bool rows_fill_the_tech_code() {
  size_t width = 0;
  for (const KeyRow& row : CONFIG_KEY_ROWS) width += tech_width(row);
  return width == TECH_CODE_LENGTH - 1;
}

static_assert(rows_fill_the_key_in_order(), "the rows hold bytes 0 to 9, nibble by nibble, in key order");
static_assert(rows_hold_each_question_once());
static_assert(rows_values_fit());
static_assert(rows_options_fit(), "a row offers options it has values for");
static_assert(band_bytes_distinct());
static_assert(rows_fill_the_tech_code(), "the rows fill every place of the TechCode but its last");

// --- A row's value ---------------------------------------------------------------------

uint8_t value_in(const ConfigKey& key, const KeyRow& row) {
  const uint8_t byte = key[row.byte];
  switch (row.nibble) {
    case KeyNibble::HIGH: return static_cast<uint8_t>(byte >> 4);
    case KeyNibble::LOW: return static_cast<uint8_t>(byte & 0x0F);
    case KeyNibble::BOTH: break;
  }
  return byte;
}

void put_value(ConfigKey& key, const KeyRow& row, uint8_t value) {
  uint8_t& byte = key[row.byte];
  switch (row.nibble) {
    case KeyNibble::HIGH: byte = static_cast<uint8_t>((byte & 0x0F) | (value & 0x0F) << 4); return;
    case KeyNibble::LOW: byte = static_cast<uint8_t>((byte & 0xF0) | (value & 0x0F)); return;
    case KeyNibble::BOTH: byte = value; return;
  }
}

uint8_t value_of_option(const KeyRow& row, std::optional<uint8_t> option) {
  if (!option || *option >= value_count(row)) return NO_VALUE;
  if (row.coding == TechCoding::BAND) return BAND_CODES[*option].byte;
  return static_cast<uint8_t>(row.base + *option);
}

// None for a value outside the row's.
std::optional<uint8_t> option_of_value(const KeyRow& row, uint8_t value) {
  if (row.coding == TechCoding::BAND) {
    for (size_t band = 0; band < std::size(BAND_CODES); ++band)
      if (BAND_CODES[band].byte == value) return static_cast<uint8_t>(band);
    return std::nullopt;
  }
  if (value < row.base || value > row.high) return std::nullopt;
  return static_cast<uint8_t>(value - row.base);
}

// An option the questionnaire offers, not one that holds its place open.
bool is_offered(const KeyRow& row, std::optional<uint8_t> option) {
  return option && *option < row.options && (row.not_available >> *option & 1u) == 0;
}

std::optional<uint8_t> digit_value(char c) {
  if (c < '0' || c > '9') return std::nullopt;
  return static_cast<uint8_t>(c - '0');
}

// The row's characters at `at`; a value outside the row's leaves them '?'.
void put_tech_characters(std::string& code, size_t at, const KeyRow& row, uint8_t value) {
  if (row.coding == TechCoding::TWO_DIGITS) {
    code[at] = static_cast<char>('0' + (value >> 4));
    code[at + 1] = static_cast<char>('0' + (value & 0x0F));
    return;
  }
  const std::optional<uint8_t> option = option_of_value(row, value);
  if (!option) return;
  switch (row.coding) {
    case TechCoding::DIGIT: code[at] = static_cast<char>('0' + value); break;
    case TechCoding::LETTER: code[at] = SPACING_LETTERS[*option]; break;
    case TechCoding::BAND: code.replace(at, 2, BAND_CODES[*option].code); break;
    case TechCoding::TWO_DIGITS: break;
  }
}

}  // namespace

ConfigKey encode_config_key(const KeyOptions& options) {
  ConfigKey key{};
  for (const KeyRow& row : CONFIG_KEY_ROWS) put_value(key, row, value_of_option(row, options[field_index(row.field)]));
  return key;
}

KeyOptions decode_config_key(const ConfigKey& key) {
  KeyOptions options{};
  for (const KeyRow& row : CONFIG_KEY_ROWS)
    options[field_index(row.field)] = option_of_value(row, value_in(key, row)).value_or(0);
  return options;
}

bool key_values_in_range(const ConfigKey& key) {
  for (const KeyRow& row : CONFIG_KEY_ROWS)
    if (!option_of_value(row, value_in(key, row))) return false;
  return true;
}

std::string tech_code_of_key(const ConfigKey& key, const std::function<bool(QuestionField)>& unanswered) {
  std::string code(TECH_CODE_LENGTH, '?');
  size_t at = 0;
  for (const KeyRow& row : CONFIG_KEY_ROWS) {
    if (unanswered && unanswered(row.field)) code.replace(at, tech_width(row), tech_width(row), '-');
    else put_tech_characters(code, at, row, value_in(key, row));
    at += tech_width(row);
  }
  code[TECH_CODE_LENGTH - 1] = '0';
  return code;
}

std::optional<uint8_t> option_in_tech_code(std::string_view tech_code, QuestionField f) {
  const KeyRow* row = key_row_of(f);
  const TechPlace place = tech_place(f);
  if (!row || place.at + place.width > tech_code.size()) return std::nullopt;
  const std::string_view characters = tech_code.substr(place.at, place.width);
  switch (row->coding) {
    case TechCoding::DIGIT:
      if (const std::optional<uint8_t> value = digit_value(characters[0])) return option_of_value(*row, *value);
      return std::nullopt;
    case TechCoding::TWO_DIGITS: {
      const std::optional<uint8_t> high = digit_value(characters[0]), low = digit_value(characters[1]);
      if (!high || !low) return std::nullopt;
      return option_of_value(*row, static_cast<uint8_t>(*high << 4 | *low));
    }
    case TechCoding::LETTER: {
      const size_t letter = std::string_view(SPACING_LETTERS).find(characters[0]);
      if (letter == std::string_view::npos) return std::nullopt;
      return static_cast<uint8_t>(letter);
    }
    case TechCoding::BAND:
      for (size_t band = 0; band < std::size(BAND_CODES); ++band)
        if (characters == BAND_CODES[band].code) return static_cast<uint8_t>(band);
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<size_t> find_byte_no_answer_gives(const ConfigKey& key) {
  for (const KeyRow& row : CONFIG_KEY_ROWS)
    if (!is_offered(row, option_of_value(row, value_in(key, row)))) return row.byte;
  if (key[CONFIG_KEY_SIZE - 1] != 0) return CONFIG_KEY_SIZE - 1;
  return std::nullopt;
}

}  // namespace hwselect
