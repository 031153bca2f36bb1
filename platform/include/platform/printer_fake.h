// A printer in memory for tests: it keeps what it was sent, job by job, and
// fails where a test tells it to, without a device or a spooler.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer.h"

namespace platform {

class FakePrinter {
 public:
  enum class Op { Open, Write, Close };

  FakePrinter();
  // Opens this printer every time LPT1 is opened.
  PrinterFactory Factory();

  // The nth operation of that kind from now on (1 the next one) fails with
  // `status`; a failed open leaves LPT1 unopened whatever the status.
  void FailAt(Op op, int nth, PrinterStatus status = PrinterStatus::NotReady);
  // A printer port (CP437 bytes, paced) unless told that it is a spooler
  // or a file, which reads UTF-8 and wants no pacing; for the jobs opened
  // after the call.
  void ActAsSpooler();
  // Runs on each write the printer takes, with its bytes.
  void OnWrite(std::function<void(std::string_view bytes)> observer);

  // Every byte taken, all jobs together.
  std::string Printed() const;
  // The bytes of each job, from open to close, in order.
  std::vector<std::string> Jobs() const;
  // The deadline of each write, in order.
  std::vector<int> Deadlines() const;
  int Opens() const;
  int Writes() const;  // writes offered, failed ones included
  int Closes() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace platform
