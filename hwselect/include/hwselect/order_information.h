// The order information of the answers, as a job's text file and on the
// printer. The printout goes to LPT1 as every selector printout goes
// (selector_printer.h): after the printer probe, and a printer fault that
// the critical-error handler did not report is reported once when it ends.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hwselect {

// The ".SA" file of a job, lines ending in CR LF: 0 written, 1 the file
// cannot be created or written.
int16_t write_order_text_file(std::string_view path, std::string_view tech_code, uint32_t serial);
// The bytes of that file.
std::vector<uint8_t> order_text_file(std::string_view tech_code, uint32_t serial);

// F8: the order information of the current answers; MSG_UNANSWERED_QUESTIONS
// and nothing printed while questions are unanswered.
void print_order_information();

}  // namespace hwselect
