/*
 * Tests LPT1 with a line feed and runs one printout between two settings of its time-out byte. The
 * constructor shortens the time-out and checks the printer, Print hooks the critical-error handler
 * and streams the body, and End undoes it all once, from whichever path comes first.
 */
#include "programmer/printer_check.h"

#include <string>
#include <utility>

#include "platform/bios.h"
#include "platform/boxes.h"
#include "platform/printer.h"

namespace programmer {

namespace dos = platform::dos;

bool check_printer(bool show) {
  if (show) platform::ShowWaitBox();
  std::unique_ptr<platform::PrinterStream> stream = platform::PrinterStream::Open();
  if (!stream) return false;
  // A failed write still goes on to Close, since both results are taken before they are joined.
  const bool wrote = stream->Write("\n");
  const bool closed = stream->Close();
  return wrote && closed;
}

PrintoutSession::PrintoutSession(PrinterCheck check) {
  // Set before the check, so that the check too runs under the short time-out.
  platform::SetLpt1Timeout(LPT1_TIMEOUT_WHILE_PRINTING);
  ready_ = check();
}

bool PrintoutSession::Print(const std::function<bool(platform::PrinterStream&)>& body) {
  if (!ready_ || ended_) return false;
  WatchFaults();
  stream_ = platform::PrinterStream::Open();
  if (!stream_) return false;
  const bool wrote = body(*stream_);
  const bool closed = stream_->Close();
  stream_.reset();
  return wrote && closed;
}

void PrintoutSession::End() {
  if (ended_) return;
  ended_ = true;
  // A printout cut short still ends its job, and its faults still reach
  // the handler.
  if (stream_) stream_->Close();
  stream_.reset();
  // Unhooked only after the close, so a fault raised while closing is still noted.
  StopWatching();
  platform::HideWaitBox();
  platform::SetLpt1Timeout(LPT1_TIMEOUT_AT_REST);
}

void PrintoutSession::WatchFaults() {
  if (watching_) return;
  watching_ = true;
  previous_handler_ = dos::InstalledCriticalErrorHandler();
  dos::InstallCriticalErrorHandler([this](uint16_t word, uint16_t code, const std::string& device) {
    if ((word & dos::DEVICE_CHARACTER) && !first_fault_) first_fault_ = code;
    return previous_handler_ ? previous_handler_(word, code, device) : dos::CriticalReply{};
  });
}

void PrintoutSession::StopWatching() {
  if (!watching_) return;
  watching_ = false;
  dos::InstallCriticalErrorHandler(std::move(previous_handler_));
}

}  // namespace programmer
