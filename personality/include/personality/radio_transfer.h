// Whole images between the program and the radio.
#pragma once
#include <cstdint>

#include "personality/image.h"

namespace personality {

// Results of a transfer.
constexpr int16_t TRANSFER_DONE = 0;
constexpr int16_t TRANSFER_BAD_CHECKSUM = 1;
constexpr int16_t TRANSFER_NO_REPLY = 2;
constexpr int16_t TRANSFER_MASK6_ON_MASK4 = 430;

constexpr int TRANSFER_READ = 1;
constexpr int TRANSFER_WRITE = 2;

// Reads address 4 for the size, then bytes 0..N-1 into `image`.
int16_t read_radio_image(EepromImage& image);
// Writes bytes first..N-1 of `image`.
int16_t write_radio_image(const EepromImage& image, uint16_t first);
// Mode 1 reads the radio into the program's image and the forms; mode 2
// writes the forms to the radio. The port is open only inside.
int16_t transfer_radio_image(int mode);

}  // namespace personality
