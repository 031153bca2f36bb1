// The selector's printouts on LPT1: the printer check they start with, and
// their end, which says once what the critical-error handler kept quiet
// about. Each printout runs in a programmer::PrintoutSession.
#pragma once
#include <cstdint>

#include "programmer/printer_check.h"

namespace hwselect {

// Probes LPT1 with one line feed, `printer_test_active` 1 meanwhile, so that
// the handler reports a printer that is not ready. The wait box goes up
// first and stays up for the caller to hide. 1 when the printer did not
// take the line, else 0.
int16_t check_selector_printer();
// The same check as a printout session runs it: true when the printer took
// the line.
bool selector_printer_ready();

// Ends a printout: the session ended and, when the printout failed after
// its check passed (`printed` false), a printer fault that the handler did
// not report said once.
void end_selector_printout(programmer::PrintoutSession& session, bool printed);

}  // namespace hwselect
