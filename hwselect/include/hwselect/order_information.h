// The order information of the answers, as a job's text file and on the
// printer, and the printout of every stored code (feature level 5). Both
// printouts go to LPT1 after the printer probe; a printer fault that the
// critical-error handler did not report is reported once when the
// printout ends.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "hwselect/code_files.h"

namespace hwselect {

// The ".SA" file of a job, lines ending in CR LF: 0 written, 1 the file
// cannot be created or written.
int16_t write_order_text_file(std::string_view path, std::string_view tech_code, uint32_t serial);
// The bytes of that file.
std::string order_text_file(std::string_view tech_code, uint32_t serial);

// Probes LPT1 with one line feed, `printer_test_active` 1 meanwhile, so that
// the handler reports a printer that is not ready. The wait box goes up
// first and stays up for the caller to hide. 1 when the printer did not
// take the line, else 0.
int16_t check_selector_printer();

// F8: the order information of the current answers; message 60 and nothing
// printed while questions are unanswered.
void print_order_information();
// Every configuration of the code file with its hardware and technical
// codes; nothing when the file cannot be opened.
void print_all_hardware_codes();

// The 20-character technical code of a configuration key, '?' where a
// value is outside its position's range. For the key of a fully answered
// questionnaire it is the TechCode of those answers.
std::string tech_code_of_key(const ConfigKey& key);

}  // namespace hwselect
