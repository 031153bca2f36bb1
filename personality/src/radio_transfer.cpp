#include "personality/radio_transfer.h"

#include "catalogue/radioprog.h"
#include "personality/codec.h"
#include "personality/image_helpers.h"
#include "personality/programmer_interface.h"
#include "personality/radio_link.h"
#include "platform/boxes.h"

namespace personality {

using namespace radioprog_catalogue;

namespace {

constexpr uint16_t SIZE_ADDRESS = 4;

// Only the upper four bits count: 0x1F gives 512, 0x2F gives 256.
size_t image_size_from(uint8_t byte4) { return (byte4 >> 4) == 1 ? 512 : 256; }

// Every way out of a transfer closes the port.
struct PortOpen {
  PortOpen() {
    open_radio_port();
    // A late reply of an earlier exchange would shift every reply after it.
    discard_radio_input();
  }
  ~PortOpen() { close_radio_port(); }
  // A copy would close the port a second time.
  PortOpen(const PortOpen&) = delete;
  PortOpen& operator=(const PortOpen&) = delete;
};

int16_t read_transfer() {
  PortOpen port;
  // The radio's bytes go into a scratch image: the program's image and the
  // forms keep the old personality unless every check passes.
  EepromImage scratch = eeprom_image;
  int16_t status = read_radio_image(scratch);
  if (status != LINK_OK) return status;
  if (!check_header_checksum(scratch) || !check_radio_checksum(scratch)) return TRANSFER_BAD_CHECKSUM;
  ProgrammerInterface& calls = programmer_interface();
  int16_t mask = IMAGE_MASK_4;
  // Without the hook the radio counts as mask 4. An answer of -1 ends the read with the hook's
  // link status while eeprom_image is still untouched.
  if (calls.read_radio_mask_type) {
    int16_t link = LINK_OK;
    mask = calls.read_radio_mask_type(link);
    if (mask == -1) return link;
  }
  const size_t n = image_size_from(scratch[SIZE_ADDRESS]);
  // For a 256-byte radio, bytes from 256 up keep their old values.
  for (size_t i = 0; i < n; ++i) eeprom_image[i] = scratch[i];
  decode_image(static_cast<uint16_t>(mask));
  if (calls.apply_option_rules) calls.apply_option_rules(1);
  return TRANSFER_DONE;
}

int16_t write_transfer() {
  PortOpen port;
  ProgrammerInterface& calls = programmer_interface();
  int16_t status = LINK_OK;
  if (calls.check_before_programming) {
    int16_t r = calls.check_before_programming(status);
    if (r == -1) return status;
    if (r == -2) return -2;
  }
  int16_t mask = IMAGE_MASK_4;
  if (calls.read_radio_mask_type) {
    mask = calls.read_radio_mask_type(status);
    if (mask == -1) return status;
  }
  // Must come before encode_image, so that a refused write leaves the image as it was.
  if (mask == IMAGE_MASK_4 && calls.are_mask6_options_used && calls.are_mask6_options_used())
    return TRANSFER_MASK6_ON_MASK4;
  if (calls.before_radio_write) calls.before_radio_write();
  encode_image(static_cast<uint16_t>(mask));
  uint8_t high = 0, low = 0;
  if (read_radio_byte(HARDWARE_CODE_ADDRESS, high) != LINK_OK ||
      read_radio_byte(static_cast<uint16_t>(HARDWARE_CODE_ADDRESS + 1), low) != LINK_OK)
    return TRANSFER_NO_REPLY;
  const uint16_t radio_code = static_cast<uint16_t>(high << 8 | low);
  const uint16_t image_code = static_cast<uint16_t>(eeprom_image[HARDWARE_CODE_ADDRESS] << 8 |
                                                    eeprom_image[HARDWARE_CODE_ADDRESS + 1]);
  // At level 3 and above the codes may differ, yet the radio must still have answered both reads.
  if (calls.feature_level >= 3 || radio_code == image_code) return write_radio_image(eeprom_image, 0);
  platform::ShowMessage(MSG_OTHER_HARDWARE, 0, 0);
  return TRANSFER_DONE;
}

}  // namespace

// The size byte comes first because it sets the loop's end; it is then read again as address 4. On
// failure the image is left partly filled, so pass a scratch one.
int16_t read_radio_image(EepromImage& image) {
  uint8_t byte4 = 0;
  int16_t status = read_radio_byte(SIZE_ADDRESS, byte4);
  if (status != LINK_OK) return status;
  const size_t n = image_size_from(byte4);
  for (size_t address = 0; address < n; ++address) {
    uint8_t byte = 0;
    status = read_radio_byte(static_cast<uint16_t>(address), byte);
    if (status != LINK_OK) return status;
    image[address] = byte;
  }
  return LINK_OK;
}

int16_t write_radio_image(const EepromImage& image, uint16_t first) { return write_image_bytes(image, first); }

int16_t transfer_radio_image(int mode) {
  if (mode == TRANSFER_READ) return read_transfer();
  if (mode == TRANSFER_WRITE) return write_transfer();
  // Any other mode just opens the port, drops pending input and closes it.
  PortOpen port;
  return TRANSFER_DONE;
}

}  // namespace personality
