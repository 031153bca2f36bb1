// The order information of the answers, as a job's text file and on the
// printer, and the printout of every stored code (feature level 5).
#pragma once
#include <cstdint>
#include <string_view>

namespace hwselect {

// The ".SA" file of a job: 0 written, 1 the file cannot be created.
int16_t write_order_text_file(std::string_view path, std::string_view tech_code, uint32_t serial);

// F8 and the all-codes key.
void print_order_information();
void print_all_hardware_codes();

}  // namespace hwselect
