#include "hwselect/hardware_image.h"

#include <algorithm>

#include "personality/radio_link.h"

namespace hwselect {

using namespace personality;

namespace {

constexpr ChannelEntry first_channel(uint16_t rx_number) {
  ChannelEntry entry;
  entry.rx_invalid = false;
  entry.rx_half = 1;
  entry.rx_number = rx_number;
  return entry;
}

// Byte 2 of a channel entry: the transmit number's high bits and flags.
constexpr uint16_t ENTRY_TRANSMIT_BYTE = 2;

constexpr uint8_t LEAD_IN_COUNT = 3;
constexpr uint8_t LEAD_IN_STEP_MS = 200;
constexpr uint8_t LEAD_OUT_DELAY_MS = 100;
constexpr uint8_t REPEAT_TONE = 0xE;
constexpr uint8_t GROUP_TONE = 0xA;
constexpr uint8_t POWER_ON_CHANNEL = 1;

void write_hardware_bits(EepromImage& image, const HardwareImageAnswers& answers) {
  using A = HardwareImageAnswers;
  if (answers.selcall != A::SELCALL_NOT_FITTED) {
    write_field(image, SELCALL_HARDWARE_BIT, 1);
    write_field(image, answers.selcall == A::SELCALL_ENCODE ? SELCALL_MODE_ENCODE_BIT : SELCALL_MODE_ENC_DEC_BIT, 1);
  }
  if (answers.ctcss != A::CTCSS_NOT_FITTED) {
    write_field(image, CTCSS_HARDWARE_BIT, 1);
    if (answers.ctcss == A::CTCSS_ENC_DEC_180_RTB || answers.ctcss == A::CTCSS_ENC_DEC_120_RTB)
      write_field(image, RTB_BIT, 1);
    if (answers.ctcss == A::CTCSS_ENC_DEC_120_RTB) write_field(image, RTB_HARDWARE_BIT, 1);
  }
  write_field(image, CRYSTAL_CODE_FIELD, SELECTOR_CRYSTAL_CODE);
}

void write_signalling_defaults(EepromImage& image) {
  image[LEAD_IN_COUNT_ADDRESS] = LEAD_IN_COUNT;
  image[LEAD_IN_STEP_ADDRESS] = LEAD_IN_STEP_MS;
  image[LEAD_OUT_DELAY_ADDRESS] = LEAD_OUT_DELAY_MS;
  write_field(image, REPEAT_TONE_FIELD, REPEAT_TONE);
  write_field(image, GROUP_TONE_FIELD, GROUP_TONE);
  // The three microphone operations: no ANI on PTT on, PTT off and cradle removed.
  write_field(image, PTT_ON_ANI_FIELD, ANI_DISABLED_OPTION);
  write_field(image, PTT_OFF_ANI_FIELD, ANI_DISABLED_OPTION);
  write_field(image, REMOVE_CRADLE_ANI_FIELD, ANI_DISABLED_OPTION);
}

// The selector's channel has no transmit at all: byte 2 is 0, without the
// lockout bit the programmer's encoder sets for a channel that does not
// transmit.
void write_first_channel(EepromImage& image, uint8_t band) {
  if (band >= BAND_COUNT) return;
  write_channel_entry(image, CHANNEL_ENTRIES_ADDRESS, FIRST_CHANNEL_ENTRIES[band]);
  image[CHANNEL_ENTRIES_ADDRESS + ENTRY_TRANSMIT_BYTE] = 0;
}

}  // namespace

const std::array<ChannelEntry, BAND_COUNT> FIRST_CHANNEL_ENTRIES = {
    first_channel(1600), first_channel(1920), first_channel(960),  first_channel(480),  first_channel(640),
    first_channel(1600), first_channel(2000), first_channel(2000), first_channel(2400), first_channel(2000),
};

void fill_hardware_image(EepromImage& image, const HardwareImageAnswers& answers, uint16_t serial,
                         uint32_t version_number) {
  image.bytes.fill(0);
  const EncodeIdentity encode{.digits = {}, .length = 0, .tone_period = SELECTOR_TONE_PERIOD};
  for (size_t i = 0; i < ENCODE_IDENTITY_COUNT; ++i)
    write_encode_identity(image, encode_identity_address(static_cast<int>(i)), encode);
  const DecodeIdentity decode{.digits = {}, .length = 0, .tone_period = SELECTOR_TONE_PERIOD};
  for (size_t i = 0; i < DECODE_IDENTITY_COUNT; ++i)
    write_decode_identity(image, decode_identity_address(static_cast<int>(i)), decode);

  write_field(image, BAND_FIELD, answers.band);
  write_field(image, CHANNEL_CONFIGURATION_FIELD, answers.version);
  write_hardware_bits(image, answers);
  write_signalling_defaults(image);
  write_field(image, CHANNEL_SPACING_FIELD, answers.spacing);
  write_big_endian(image, HARDWARE_CODE_ADDRESS, serial);
  write_first_channel(image, answers.band);

  // The version number stands where a radio's serial number goes (plant 0).
  write_serial_number(image, version_number);
  set_header_checksum(image);

  image[POWER_ON_CHANNEL_ADDRESS] = POWER_ON_CHANNEL;
  // Only the first channel receives.
  for (uint16_t address = CHANNEL_ENTRIES_ADDRESS + CHANNEL_ENTRY_SIZE; address < IMAGE_SIZE;
       address = static_cast<uint16_t>(address + CHANNEL_ENTRY_SIZE))
    write_field(image, channel_rx_invalid_bit(address), 1);
  // Bytes 6..9 by band, and the fixed pair at 0x68.
  write_band_constants(image);
}

EepromImage& selector_image() {
  static EepromImage image;
  return image;
}

int16_t send_eeprom_image(int16_t first) {
  // A failed open or line set-up is not reported by itself: the first byte
  // then goes unacknowledged.
  open_radio_port();
  discard_radio_input();
  const int16_t status = write_image_bytes(selector_image(), static_cast<uint16_t>(std::max<int16_t>(first, 0)));
  close_radio_port();
  return status;
}

}  // namespace hwselect
