// What the image codec and the configuration rules share: frequency texts
// and the radio's synthesizer numbers, the synthesizer-switch flag, CTCSS
// codes, the count of variable selcall digits and the reference crystal.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/radioprog.h"
#include "personality/image.h"

namespace personality {

// The catalogue's texts by name.
using namespace radioprog_catalogue;

// The programmer's image, all 0 at start; the frequency routines take their
// band from its byte 4 unless given one.
extern EepromImage eeprom_image;

// The channel spacing in Hz (12500, 20000, 25000 or 30000; 0 at start):
// set when an image is decoded, written back when one is encoded, edited by
// no form.
extern double channel_spacing_hz;
constexpr std::array<double, 4> CHANNEL_SPACINGS_HZ = {12500.0, 20000.0, 25000.0, 30000.0};  // by code
void read_channel_spacing(const EepromImage& image);
// Only one of the four spacings is written; any other leaves the bits.
void write_channel_spacing(EepromImage& image);

// --- Frequencies -------------------------------------------------------------------

// Texts of 8 digits in 10 Hz units ("46800000" is 468 MHz); arithmetic in Hz.
constexpr double RASTER_SPLIT_FREQUENCY = 380e6;  // bases from here on use 10/12.5 kHz
constexpr double RASTER_TOLERANCE = 1.0;
constexpr double LOW_BAND_STEP = 5000.0, LOW_BAND_HALF_STEP = 6250.0;
constexpr double HIGH_BAND_STEP = 10000.0, HIGH_BAND_HALF_STEP = 12500.0;
constexpr double NO_FREQUENCY_BELOW = 5000.0;

uint8_t current_band();  // the band of eeprom_image
// 0 for a band outside 0..9.
double find_band_base_frequency(uint16_t band);
double parse_frequency(std::string_view text);

struct SynthNumber {
  uint16_t number = 0;  // 0: no frequency
  uint8_t half = 0;     // 1: counted in 6.25 or 12.5 kHz steps
  // False when the frequency lies below the base or more than 13 bits of
  // steps above it on every raster it lies on; number and half are then 0.
  bool fits = true;
};
// The distance from the band's base in steps of the raster the frequency
// lies on. A frequency on both rasters whose whole steps need more than 13
// bits is counted in half-steps when that fits.
SynthNumber convert_frequency_to_synth(std::string_view text, uint16_t band = current_band());
// The 8 digits of step number n; characters after them are left.
void format_frequency(std::string& text, uint8_t half, uint16_t number, uint16_t band = current_band());

// 0 when the receive frequency lies within two steps of a multiple of a
// synthesizer spur period, else 1.
constexpr std::array<double, 2> SYNTH_SPUR_PERIODS = {250000.0, 1333333.0};
uint8_t test_synth_switch(std::string_view text, uint16_t half, uint16_t band = current_band());

// --- CTCSS ---------------------------------------------------------------------------

// Codes: blank 0, 'A'..'Y' 1..25, '0'..'9' 26..35, '*' 36, '#' 37, '=' 38.
// A radio may hold 39..63 too: those come back as the CP437 characters 0x80
// + code, which no CTCSS character uses, so that they write back as they
// were read; every other character has code 0.
constexpr uint8_t RAW_CTCSS_CHAR_BASE = 0x80;
constexpr uint8_t CTCSS_CODE_COUNT = 64;
uint8_t convert_char_to_code(uint8_t c);
uint8_t convert_code_to_char(uint16_t code);

// --- Selcall identities --------------------------------------------------------------

// The most characters equal to c in one selcall identity (the seven encode
// identities and two French repeater identities up to 10 characters, the
// three decode identities up to 8); forms not built count as empty.
uint16_t find_highest_char_count(char c);

// --- Reference crystal ----------------------------------------------------------------

struct CrystalCandidate {
  double hz;
  uint8_t code;     // image byte 5, bits 0-2
  int16_t message;  // names it in MSG_CRYSTAL_CHANGE; none for 10 MHz
};
constexpr int16_t NO_MESSAGE = -1;
constexpr uint8_t CRYSTAL_CODE_10_MHZ = 5;
constexpr std::array<CrystalCandidate, 6> CRYSTAL_CANDIDATES = {{
    {10.0e6, 5, NO_MESSAGE},
    {9.5e6, 4, MSG_N9_5},
    {9.0e6, 3, MSG_N9_0},
    {7.8e6, 2, MSG_N7_8},
    {7.2e6, 1, MSG_N7_2},
    {8.4e6, 0, MSG_N8_4},
}};
// No band of this system lets the programmer choose: the crystal code stays
// what the last image read (or the selector) put there.
constexpr std::array<uint16_t, BAND_COUNT> CRYSTAL_CHOICE_BANDS = {};
constexpr std::array<uint16_t, BAND_COUNT> CRYSTAL_MARGIN_SPACINGS = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// Receive channels of eeprom_image's configuration lying within the margin
// of a multiple of the crystal frequency.
uint16_t count_crystal_conflicts(double crystal_hz);
// Runs under the encoder's wait box, which it opens again after a message.
void choose_reference_crystal(std::span<const uint16_t, BAND_COUNT> choice_bands = CRYSTAL_CHOICE_BANDS);

}  // namespace personality
