// The image codec: the one place where the personality (the form fields,
// the channel table and the channel spacing) meets the radio's bit layout.
// Both directions work on the program's image, eeprom_image.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "forms/forms.h"
#include "personality/image.h"
#include "personality/image_helpers.h"

namespace personality {

// Fills the forms, the channel table and channel_spacing_hz from
// eeprom_image as it was written for `mask` (IMAGE_MASK_4 or IMAGE_MASK_6).
// Values are stored without validation or redrawing; the callers run the
// option rules afterwards.
void decode_image(uint16_t mask);
// Resets all 65 rows, then fills the configuration's channels.
void decode_channels(uint16_t mask);

// Writes the personality into eeprom_image for `mask`; every bit the byte
// map does not name keeps its value. Ends with the header and the radio
// body checksums, and leaves the version number in the Serial Number field.
void encode_image(uint16_t mask);
// The channel entries of the configuration's range; the others are left.
void encode_channels(uint16_t mask);

// The toggle fields that are one bit of the image each, both ways; the
// group is the step of the codec that handles them.
enum class ToggleGroup : uint8_t {
  ALARM,
  CHANNEL_OPTIONS,
  DECODE_RESPONSES,
  ENCODE_OPTIONS,
  QUEUEING,
  FRENCH,
  HARDWARE,
  KEY_FUNCTIONS,
  MICROPHONE,
  SELCALL,
  SCAN_GROUP,
  TIMED_RESET,
};
struct ToggleBit {
  ToggleGroup group;
  forms::FormRecord* const* form;
  uint8_t field;
  ImageField bit;
  bool mask6_only;  // Mask 4 writes 0 there and decodes the field as 0
};
std::span<const ToggleBit> toggle_bits();

// version_number_of the program's version text: what the encoder writes as
// the serial number.
uint32_t read_version_number();

// A channel number as its field shows it: the decimal text, or the empty
// text when it does not fit the two characters of a channel field.
std::string format_channel_number(int number);
// A channel field's number as the run time reads a decimal text: leading
// blanks and a sign, then digits; no digits count as 0.
int parse_channel_number(std::string_view text);

}  // namespace personality
