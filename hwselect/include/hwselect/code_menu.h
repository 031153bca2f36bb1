// The Code menu (F2): a typed hardware code sets every answer; at feature
// level 5 the answers can also be stored under a new code.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace hwselect {

// The serial of a typed twelve-digit code: the five digits after the
// seven of the prefix. None when they name no serial the code files can
// hold (above 65535).
std::optional<uint16_t> serial_of_typed_code(std::string_view digits);
// Whether typed digits begin with the seven of the hardware code prefix
// (8470 003): a code with any other is no hardware code, whatever its
// serial.
bool has_hardware_code_prefix(std::string_view digits);

// The pick list of the menu until Esc: "Enter a Hardware Code", and at
// level 5 also "Save a Configuration". Each item asks for a code in a
// dialog of its own; the answers and field 1 follow what was found or
// stored.
void run_code_menu(int16_t feature_level);

}  // namespace hwselect
