// Whether LPT1 takes a line, and the printout session every printout of
// both programs runs in: the check, the stream and its faults, and the
// LPT1 time-out byte, set at the start and put back on every path.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/dos.h"
#include "platform/printer.h"

namespace programmer {

// The LPT1 time-out byte while a printout runs, and between printouts.
constexpr uint8_t LPT1_TIMEOUT_WHILE_PRINTING = 1;
constexpr uint8_t LPT1_TIMEOUT_AT_REST = 20;

// Sends one line feed to LPT1. False when the printer is not ready (the
// critical-error handler has shown why), true when it took the line. With
// `show` the wait box goes up first and stays up: the caller hides it.
bool check_printer(bool show);

// The check of a printout: true when the printer took its line. The wait
// box it puts up stays up until the session ends or the caller hides it.
using PrinterCheck = bool (*)();
inline bool check_printer_with_wait_box() { return check_printer(true); }

// One printout on LPT1. From construction the time-out byte is short and
// the printer has been checked; End (or the destructor, whichever path
// leaves first) closes what is still open, takes the wait box down and puts
// the time-out byte back at rest, once.
class PrintoutSession {
 public:
  explicit PrintoutSession(PrinterCheck check = check_printer_with_wait_box);
  ~PrintoutSession() { End(); }
  PrintoutSession(const PrintoutSession&) = delete;
  PrintoutSession& operator=(const PrintoutSession&) = delete;

  // The check passed: the printout may go.
  bool Ready() const { return ready_; }

  // Opens the stream after a check that passed, runs `body` on it and
  // closes it. From the open to End the first printer fault that the
  // critical-error handler is told of is noted, and every fault still goes
  // to the handler. True when the stream opened, `body` gave true and all of
  // it reached the printer.
  bool Print(const std::function<bool(platform::PrinterStream&)>& body);

  void End();

  // The critical error code of the first printer fault noted; none when the
  // handler heard of none.
  std::optional<uint16_t> FirstFault() const { return first_fault_; }

 private:
  void WatchFaults();
  void StopWatching();

  bool ready_ = false;
  bool ended_ = false;
  bool watching_ = false;
  std::unique_ptr<platform::PrinterStream> stream_;
  platform::dos::CriticalErrorHandler previous_handler_;
  std::optional<uint16_t> first_fault_;
};

}  // namespace programmer
