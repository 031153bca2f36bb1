#include "hwselect/order_information.h"

namespace hwselect {

int16_t write_order_text_file(std::string_view, std::string_view, uint32_t) { return 0; }
void print_order_information() {}
void print_all_hardware_codes() {}

}  // namespace hwselect
