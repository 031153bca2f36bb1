// The printer "LPT1": by the machine setting ZLP_LPT1 a file (appended to,
// as a printer prints on), a device, or "|command", a spooler that gets each
// print job on its standard input. The programs write to it through a text
// stream as DOS gave them one: "\n" goes out as CR LF, every other byte as
// CP437 text. A printer port takes those bytes as they are; a spooler or a
// file reads UTF-8, so for them the stream sends the text through the
// screen's CP437 map, CR, LF and form feed kept. A printer that cannot be
// opened or takes no data within the LPT1 time-out byte's seconds is not
// ready; a write, flush or close that fails is a write fault. Either goes to
// the critical-error handler as a device error on "LPT1" and fails the call.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class PrinterStatus {
  Ok,
  NotReady,    // off line, absent, no data taken in time, a spooler that failed
  WriteFault,  // the device or file refused the data
};

// The device under the stream: it takes bytes as they are to be printed.
class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Waits at most deadline_ms for the device to take all of `bytes`.
  virtual PrinterStatus Write(std::string_view bytes, int deadline_ms) = 0;
  // Ends the job.
  virtual PrinterStatus Close() = 0;
  // A printer port (a character device) takes CP437 bytes, and its small
  // buffer overflows unless a long printout pauses between lines. Anything
  // else (a spooler, a regular file, a FIFO) reads UTF-8 and takes the
  // whole job at once.
  virtual bool IsPort() const = 0;
};

// LPT1's setting: ZLP_LPT1, else "|lp".
std::string Lpt1Setting();

// The host's printer for a setting; null when it cannot be opened (a
// missing file's directory, a device that refuses, an empty spooler
// command). A path that is a character device is a printer port. A
// spooler's command is a shell command line, run by /bin/sh -c as the
// machine's own setting (redirections, quotes and variables as its user
// writes them); its output is dropped and it is given SPOOLER_EXIT_LIMIT_MS
// to finish after the job's last byte; an exit status other than 0 (127
// for a command that is not found) is a printer that is not ready.
constexpr int SPOOLER_EXIT_LIMIT_MS = 30'000;
std::unique_ptr<PrinterDevice> OpenHostPrinter(const std::string& setting);

// How LPT1 is opened. Tests install a fake; an empty factory brings back
// the host printer of Lpt1Setting().
using PrinterFactory = std::function<std::unique_ptr<PrinterDevice>()>;
void SetPrinterFactory(PrinterFactory factory);

class ScopedPrinterFactory {
 public:
  explicit ScopedPrinterFactory(PrinterFactory factory) { SetPrinterFactory(std::move(factory)); }
  ~ScopedPrinterFactory() { SetPrinterFactory(nullptr); }
  ScopedPrinterFactory(const ScopedPrinterFactory&) = delete;
  ScopedPrinterFactory& operator=(const ScopedPrinterFactory&) = delete;
};

// The critical error code of a printer fault: 2 not ready, 10 write fault.
uint16_t PrinterCriticalCode(PrinterStatus status);

// A text stream on LPT1, open from Open to Close.
class PrinterStream {
 public:
  // Bytes a buffered stream keeps before it writes them to the device.
  static constexpr size_t BUFFER_SIZE = 512;

  // Null when LPT1 could not be opened: the handler has been told that the
  // printer is not ready.
  static std::unique_ptr<PrinterStream> Open();
  ~PrinterStream();
  PrinterStream(const PrinterStream&) = delete;
  PrinterStream& operator=(const PrinterStream&) = delete;

  // Every write goes to the device at once.
  void SetUnbuffered() { buffered_ = false; }
  // False when the text, or what was buffered before it, did not reach the
  // printer. The first fault goes to the handler; after it the stream has
  // failed, drops what it is given and raises nothing more.
  bool Write(std::string_view text);
  bool Flush();
  // Flushes and ends the job; false when that failed or the stream had.
  bool Close();
  bool Failed() const { return failed_; }
  // Whether the printer wants its lines paced: a printer port does, a
  // spooler or a file does not.
  bool WantsPacing() const { return device_ && device_->IsPort(); }

 private:
  explicit PrinterStream(std::unique_ptr<PrinterDevice> device)
      : device_(std::move(device)), utf8_(!device_->IsPort()) {}
  bool Fail(PrinterStatus status);

  std::unique_ptr<PrinterDevice> device_;
  bool utf8_;
  // What the device is sent, whole characters only.
  std::string buffer_;
  bool buffered_ = true;
  bool failed_ = false;
};

// Forgets a spooler's held line feeds and the installed factory.
void ResetPrinter();

}  // namespace platform
