// The selector's EEPROM image: a starting personality for a radio of the
// chosen hardware. It holds the hardware bytes of the answers, a few fixed
// signalling defaults and one receive channel on a frequency fixed per
// band; every other channel is marked as not receiving and every byte not
// named here stays 0. Write Job stores it as a job and F4 sends it to the
// radio.
#pragma once
#include <array>
#include <cstdint>

#include "personality/image.h"

namespace hwselect {

// The first channel of every configuration, by EEPROM band: receive only,
// with the half-step flag, no CTCSS, high power.
extern const std::array<personality::ChannelEntry, personality::BAND_COUNT> FIRST_CHANNEL_ENTRIES;

// What the image needs of the questionnaire: option indexes as the fields
// list them ("Not Available" positions count), the band already turned
// into the EEPROM band.
struct HardwareImageAnswers {
  static constexpr uint8_t SPACING_12_5_KHZ = 0;
  static constexpr uint8_t SPACING_20_KHZ = 1;
  static constexpr uint8_t SPACING_25_KHZ = 2;
  static constexpr uint8_t SPACING_30_KHZ = 3;
  static constexpr uint8_t CTCSS_NOT_FITTED = 0;
  static constexpr uint8_t CTCSS_ENC_DEC_180_RTB = 3;
  static constexpr uint8_t CTCSS_ENC_DEC_120_RTB = 4;
  static constexpr uint8_t SELCALL_NOT_FITTED = 0;
  static constexpr uint8_t SELCALL_ENCODE = 1;  // never offered
  static constexpr uint8_t SELCALL_ENCODE_DECODE = 2;
  static constexpr uint8_t VERSION_WQ53010 = 0;  // nine channels, 256 bytes
  static constexpr uint8_t VERSION_WQ53020 = 1;  // sixty-four channels, 512 bytes

  uint8_t band = 0;  // EEPROM band 0..9
  uint8_t spacing = SPACING_12_5_KHZ;
  uint8_t ctcss = CTCSS_NOT_FITTED;
  uint8_t selcall = SELCALL_NOT_FITTED;
  uint8_t version = VERSION_WQ53010;
};

// The reference crystal of every selector image: code 5, 10.0 MHz.
constexpr uint8_t SELECTOR_CRYSTAL_CODE = 5;
// Tone-period option of every selcall identity, each of length 0.
constexpr uint8_t SELECTOR_TONE_PERIOD = 2;

// Clears all 512 bytes and fills the image from the answers, the 16-bit
// hardware serial and the program's version number. The body checksum
// (byte 0x6F) stays 0: a job and a radio balance different byte ranges, so
// each caller sets its own.
void fill_hardware_image(personality::EepromImage& image, const HardwareImageAnswers& answers, uint16_t serial,
                         uint32_t version_number);

// The selector's one image, kept for the whole run.
personality::EepromImage& selector_image();

// The selector's image of the current answers and the serial their
// configuration has in "hware20.dta". Callers make sure every question is
// answered and set the body checksum.
void build_eeprom_image(uint16_t serial);

// F4: the image of the answers, with the radio's checksum, to the radio.
// Unanswered questions, or a configuration the code file does not hold,
// say so and send nothing; a radio that does not take every byte gives
// MSG_NO_DATA_FROM_MOBILE.
void transfer_hardware_image();

// Sends bytes first..N-1 of the selector's image to the radio on COM1 and
// closes the port again in every case. The selector never reads the radio;
// a port that cannot be opened shows as the first byte not acknowledged.
// 0 when every byte was acknowledged, 2 at the first that was not (the
// radio keeps the bytes before it).
int16_t send_eeprom_image(int16_t first);

}  // namespace hwselect
