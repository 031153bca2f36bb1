#include "personality/image_helpers.h"

#include <algorithm>
#include <cmath>

#include "catalogue/radioprog.h"
#include "forms/messages.h"
#include "personality/forms.h"
#include "platform/boxes.h"

namespace personality {

using namespace radioprog_catalogue;

EepromImage eeprom_image;
double channel_spacing_hz = 0.0;

namespace {

// Index = code.
constexpr std::string_view CTCSS_CHARS = " ABCDEFGHIJKLMNOPQRSTUVWXY0123456789*#=";
// Position is the code, so inserting or dropping a character would shift every later code. The
// size also marks where the raw characters take over, at code 39.
static_assert(CTCSS_CHARS.size() == 39);

// The switch flag's margin around a spur, per step: band E has its own.
constexpr double SWITCH_STEP = 25000.0;
constexpr double BAND_E_SWITCH_STEP = 7500.0, BAND_E_HALF_SWITCH_STEP = 9375.0;

// Holds the address of the form pointer rather than the form, so the table can be constant while
// the forms are built later.
struct IdentityField {
  forms::FormRecord* const* form;
  int field;
  size_t limit;  // characters looked at
};
constexpr IdentityField IDENTITY_FIELDS[] = {
    {&encode_form, encode_identity_field(0), 10},   {&encode_form, encode_identity_field(1), 10},
    {&encode_form, encode_identity_field(2), 10},   {&encode_form, encode_identity_field(3), 10},
    {&encode_form, encode_identity_field(4), 10},   {&encode_form, encode_identity_field(5), 10},
    {&encode_form, encode_identity_field(6), 10},   {&french_form, FrenchField::REPEATER_IDENTITY_1, 10},
    {&french_form, FrenchField::REPEATER_IDENTITY_2, 10}, {&decode_form, DecodeField::INDIVIDUAL_IDENTITY, 8},
    {&decode_form, DecodeField::GROUP_IDENTITY, 8}, {&decode_form, DecodeField::RESET_IDENTITY, 8},
};

// The remainder is compared on one side only: a distance slightly above a multiple passes, one
// slightly below leaves almost a full step and does not.
bool on_raster(double distance, double step) {
  return distance - std::floor(distance / step) * step < RASTER_TOLERANCE;
}

// Whole steps, or nothing when they do not fit 13 bits.
bool count_steps(double distance, double step, uint16_t& number) {
  const double n = std::floor(distance / step);
  // Tested before the cast, because converting a double that is out of range for the integer is
  // undefined. On failure number keeps its old value.
  if (n > SYNTH_NUMBER_MAX) return false;
  number = static_cast<uint16_t>(n);
  return true;
}

constexpr SynthNumber DOES_NOT_FIT{0, 0, false};

uint8_t upper_case(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

}  // namespace

// --- Channel spacing -----------------------------------------------------------------

void read_channel_spacing(const EepromImage& image) {
  // The code indexes the table unchecked, so the image has to hold one that the table covers.
  channel_spacing_hz = CHANNEL_SPACINGS_HZ[read_field(image, CHANNEL_SPACING_FIELD)];
}

void write_channel_spacing(EepromImage& image) {
  // Exact comparison works because the spacing is itself taken from this table. A value not in the
  // table leaves the image field as it was.
  for (size_t code = 0; code < CHANNEL_SPACINGS_HZ.size(); ++code)
    if (channel_spacing_hz == CHANNEL_SPACINGS_HZ[code]) write_field(image, CHANNEL_SPACING_FIELD, static_cast<unsigned>(code));
}

// --- Frequencies --------------------------------------------------------------------

uint8_t current_band() { return read_image_band(eeprom_image); }

double find_band_base_frequency(uint16_t band) {
  return band < BAND_COUNT ? static_cast<double>(BAND_TABLE[band].base_hz) : 0.0;
}

// The text counts tens of hertz, so 46191000 gives 461,910,000 Hz. Empty text gives 0. The
// characters have to be digits, as none is checked.
double parse_frequency(std::string_view text) {
  double v = 0.0;
  for (char c : text.substr(0, FREQUENCY_DIGITS)) v = 10.0 * v + (c - '0');
  return 10.0 * v;
}

SynthNumber convert_frequency_to_synth(std::string_view text, uint16_t band) {
  const double base = find_band_base_frequency(band);
  const double f = parse_frequency(text);
  // A blank frequency is not an error: it gets the default result, not DOES_NOT_FIT.
  if (f < NO_FREQUENCY_BELOW) return {};
  const double d = f - base;
  if (d < 0) return DOES_NOT_FIT;
  // The band's base decides the steps, not the frequency, so one band uses the same pair
  // throughout. format_frequency makes the same choice and has to stay in line with it.
  const bool high = base >= RASTER_SPLIT_FREQUENCY;
  const double whole = high ? HIGH_BAND_STEP : LOW_BAND_STEP;
  const double half = high ? HIGH_BAND_HALF_STEP : LOW_BAND_HALF_STEP;

  SynthNumber result;
  if (on_raster(d, whole)) {
    if (count_steps(d, whole, result.number)) return result;
    // Too far for whole steps (TM above 461.91 MHz): half-steps reach
    // further where the frequency lies on that raster too.
    if (!on_raster(d, half)) return DOES_NOT_FIT;
  }
  // Off the whole-step raster the frequency is taken to be on the other.
  result.half = 1;
  // A frequency on neither raster is rounded down to the half-step below, so formatting the result
  // can show less than was typed.
  if (!count_steps(d, half, result.number)) return DOES_NOT_FIT;
  return result;
}

void format_frequency(std::string& text, uint8_t half, uint16_t number, uint16_t band) {
  const double base = find_band_base_frequency(band);
  const bool high = base >= RASTER_SPLIT_FREQUENCY;
  const double step = high ? (half == 1 ? HIGH_BAND_HALF_STEP : HIGH_BAND_STEP)
                           : (half == 1 ? LOW_BAND_HALF_STEP : LOW_BAND_STEP);
  double f = number * step + base;
  // Only grows the text; anything after the frequency digits is kept.
  if (text.size() < FREQUENCY_DIGITS) text.resize(FREQUENCY_DIGITS, '0');
  // The first digit stands for hundreds of megahertz. For 461,910,000 Hz the loop writes 4, keeps
  // 61,910,000, then writes 6 and keeps 1,910,000, and so on. The frequency has to stay below 1
  // GHz to fit the first digit.
  double d = 100'000'000.0;
  for (size_t i = 0; i < FREQUENCY_DIGITS; ++i) {
    const double q = std::floor(f / d);
    text[i] = static_cast<char>('0' + static_cast<int>(q));
    f -= std::floor(q * d);
    d /= 10.0;
  }
}

// Gives 0 within two steps of a multiple of any spur period, on either side, and 1 otherwise. That
// is 50,000 Hz outside band E; in band E it is 15,000 Hz for whole steps and 18,750 Hz for
// half-steps.
uint8_t test_synth_switch(std::string_view text, uint16_t half, uint16_t band) {
  const double f = parse_frequency(text);
  const double step = band != BAND_E ? SWITCH_STEP : (half == 0 ? BAND_E_SWITCH_STEP : BAND_E_HALF_SWITCH_STEP);
  for (double period : SYNTH_SPUR_PERIODS) {
    const double m = std::fmod(f, period);
    if (m <= 2 * step || m >= period - 2 * step) return 0;
  }
  return 1;
}

// --- CTCSS ----------------------------------------------------------------------------

uint8_t convert_char_to_code(uint8_t c) {
  // Codes from 39 up have no character of their own and travel as base plus code. They are caught
  // before the search so that upper-casing cannot touch them.
  if (c >= RAW_CTCSS_CHAR_BASE + CTCSS_CHARS.size() && c < RAW_CTCSS_CHAR_BASE + CTCSS_CODE_COUNT)
    return static_cast<uint8_t>(c - RAW_CTCSS_CHAR_BASE);
  // Both a and A give 1. Characters outside the set, Z among them, give 0, the same as a space.
  const size_t code = CTCSS_CHARS.find(static_cast<char>(upper_case(c)));
  return code == std::string_view::npos ? 0 : static_cast<uint8_t>(code);
}

uint8_t convert_code_to_char(uint16_t code) {
  if (code < CTCSS_CHARS.size()) return static_cast<uint8_t>(CTCSS_CHARS[code]);
  if (code < CTCSS_CODE_COUNT) return static_cast<uint8_t>(RAW_CTCSS_CHAR_BASE + code);
  return ' ';
}

// --- Selcall identities -----------------------------------------------------------------

uint16_t find_highest_char_count(char c) {
  uint16_t highest = 0;
  for (const IdentityField& id : IDENTITY_FIELDS) {
    const std::string_view looked_at = text_of(*id.form, id.field).substr(0, id.limit);
    highest = std::max(highest, static_cast<uint16_t>(std::count(looked_at.begin(), looked_at.end(), c)));
  }
  return highest;
}

// --- Reference crystal --------------------------------------------------------------------

uint16_t count_crystal_conflicts(double crystal_hz) {
  const bool sixty_four = read_image_configuration(eeprom_image) == CONFIGURATION_64_CHANNEL;
  // The index is inclusive, so 9 means rows 0 to 9.
  const size_t last = sixty_four ? CHANNEL_ROW_COUNT - 1 : 9;
  const uint8_t band = current_band();
  const double margin = (band < BAND_COUNT ? CRYSTAL_MARGIN_SPACINGS[band] : 1) * channel_spacing_hz;
  uint16_t conflicts = 0;
  for (size_t k = 0; k <= last; ++k) {
    const ChannelRow& row = channel_rows[k];
    if (row.rx_valid != 1) continue;
    double m = std::fmod(parse_frequency(row.rx_frequency), crystal_hz);
    // Folds the remainder into the distance to the nearest harmonic. With a 10 MHz crystal,
    // 459,990,000 Hz leaves 9,990,000, which folds to 10,000; a margin of 25,000 makes that a
    // conflict.
    if (m > crystal_hz / 2) m = crystal_hz - m;
    if (margin >= m) ++conflicts;
  }
  return conflicts;
}

void choose_reference_crystal(std::span<const uint16_t, BAND_COUNT> choice_bands) {
  const uint8_t band = current_band();
  // The band is checked first because it indexes choice_bands. A zero entry leaves the crystal
  // code as it is.
  if (band >= BAND_COUNT || choice_bands[band] == 0) return;
  for (const CrystalCandidate& candidate : CRYSTAL_CANDIDATES) {
    // Candidates are tried in table order, so an earlier one wins even if later ones are also free
    // of conflicts.
    if (count_crystal_conflicts(candidate.hz) != 0) continue;
    write_field(eeprom_image, CRYSTAL_CODE_FIELD, candidate.code);
    if (candidate.message != NO_MESSAGE) {
      platform::ShowMessage(MSG_CRYSTAL_CHANGE, 0, 0, {forms::GetMessage(candidate.message)});
      platform::ShowWaitBox(0, 0);
    }
    return;
  }
  platform::ShowMessage(MSG_NO_CRYSTAL, 0, 0);
  // With no candidate left the 10 MHz code is written all the same, so the image never keeps the
  // previous crystal after a failed search.
  write_field(eeprom_image, CRYSTAL_CODE_FIELD, CRYSTAL_CODE_10_MHZ);
  platform::ShowWaitBox(0, 0);
}

}  // namespace personality
