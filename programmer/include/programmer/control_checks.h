// The radio's control program and what it can take: which option set it
// has (Mask 4 or Mask 6), whether the personality uses Mask 6 options, and
// the checks made before a personality is written to a radio.
#pragma once
#include <cstdint>
#include <string>

namespace programmer {

// "7741 509 " and the three code bytes of the radio as "%02x%02x%01x".
std::string control_program_code(uint8_t b1, uint8_t b2, uint8_t b3);
bool is_supported_control_code(const std::string& code);

// 0 the radio may be programmed; -1 no valid receive channel (message
// shown, status -1) or a code read failed (status 2); -2 refused (the
// reasons shown). The port must be open. `empty_reset_identity` is set
// when the Reset Decode Identity is to be emptied once the write goes on.
int16_t check_before_programming(int16_t& status, bool& empty_reset_identity);
// Empties the Reset Decode Identity (when the write goes ahead).
void empty_reset_decode_identity();
// 6 or 4; -1 when a code read failed (status = the link status).
int16_t read_radio_mask_type(int16_t& status);
bool are_mask6_options_used();
void clear_mask6_options();

}  // namespace programmer
