// The printout of every stored code (feature level 5): each configuration
// of the code file with its hardware and technical codes.
#pragma once

namespace hwselect {

// Nothing when the code file cannot be opened; otherwise a printout as
// every selector printout goes (selector_printer.h).
void print_all_hardware_codes();

}  // namespace hwselect
