#include "hwselect/selector_printer.h"

#include <optional>

#include "catalogue/hwselect.h"
#include "hwselect/program_state.h"
#include "platform/boxes.h"
#include "platform/dos.h"

namespace hwselect {

using namespace hwselect_catalogue;

namespace {

namespace dos = platform::dos;

// After a printout that failed: the selector's handler reports every
// printer fault but a printer that is not ready, which it reports only
// during the probe; what it did not report, or never heard of, is said
// here, once.
void report_unreported_fault(std::optional<uint16_t> fault) {
  if (fault && *fault != dos::CRIT_DRIVE_NOT_READY) return;
  platform::ShowMessage(fault ? MSG_PRINTER_NOT_CONNECTED : MSG_NOT_ON_LINE, 0, 0);
}

}  // namespace

int16_t check_selector_printer() {
  printer_test_active = 1;
  const bool ready = programmer::check_printer(true);
  printer_test_active = 0;
  return ready ? 0 : 1;
}

bool selector_printer_ready() { return check_selector_printer() == 0; }

void end_selector_printout(programmer::PrintoutSession& session, bool printed) {
  const bool failed = session.Ready() && !printed;
  session.End();
  if (failed) report_unreported_fault(session.FirstFault());
}

}  // namespace hwselect
