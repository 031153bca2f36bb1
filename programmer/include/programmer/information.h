// The form editor's Information Menu (F10): the program's information
// page, the control-program code read from the radio, and a summary of the
// radio hardware as the forms describe it; and the application-code dialog
// (F2), which chooses the signalling plan.
#pragma once
#include <cstdint>
#include <string>

namespace programmer {

void run_information_menu();
// Reads the control-program code from the radio on COM1 and shows it;
// MSG_NO_REPLY when the radio does not answer.
void show_radio_software_version();
void show_hardware_info();
// Asks for the application code; an accepted one is stored in the Factory
// form and its plan applied, then the rules, then the plan again.
void enter_application_code();

// The frequency range beside a band's letter as the Factory form shows it
// ("E" gives "(68-88 MHz)"); empty for a text that is no band's letter.
std::string band_range_text(const std::string& band_letter);

// The code read from the radio as it is shown: "7741 509 21600" for the
// codes of the 7741 509 control programs, "6120 801 " before any other.
std::string shown_control_code(uint8_t b1, uint8_t b2, uint8_t b3);

}  // namespace programmer
