// Whether LPT1 takes a line: the check every printout starts with.
#pragma once
#include <cstdint>

namespace programmer {

// Sends one line feed to LPT1. 1 when the printer is not ready (the
// critical-error handler has shown why), 0 when it took the line. With
// show 1 the wait box goes up first and stays up: the caller hides it.
int16_t check_printer(int16_t show);

}  // namespace programmer
