// Signalling plans: the two read-only files "signal.ndx" (index) and
// "signal.dta" (plans) in the current directory.
#pragma once
#include <cstdint>

namespace personality {

constexpr const char* SIGNAL_INDEX_FILE = "signal.ndx";
constexpr const char* SIGNAL_DATA_FILE = "signal.dta";

// 0 both files there and the data match the sum in the index; 1 the sum
// differs (or the index is too short to hold one); -1 "signal.ndx" cannot
// be opened; -2 "signal.dta" cannot be opened (tested first).
int16_t check_signal_files();

// Clears every plan mark, then writes the plan of the Factory form's
// application code into the page forms and marks each field it sets.
void apply_signalling_plan();

}  // namespace personality
