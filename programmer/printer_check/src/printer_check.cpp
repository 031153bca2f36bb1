/*
 * Opens the printer, writes one line feed and closes it, and counts a failure at any of those
 * steps as not ready.
 */
#include "programmer/printer_check.h"

#include "platform/boxes.h"
#include "platform/printer.h"

namespace programmer {

int16_t check_printer(int16_t show) {
  if (show == 1) platform::ShowWaitBox();
  std::unique_ptr<platform::PrinterStream> stream = platform::PrinterStream::Open();
  if (!stream) return 1;
  const bool wrote = stream->Write("\n");
  const bool closed = stream->Close();
  return wrote && closed ? 0 : 1;
}

}  // namespace programmer
