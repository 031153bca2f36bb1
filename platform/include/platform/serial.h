// The serial port: COM1 of the PC, as the programming lead sees it. A port
// is opened on a device, given its line, and then sends and receives single
// bytes; every wait has a deadline, so a silent or blocked line ends in a
// failure and never in a hang.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class Parity { None, Odd, Even };

struct SerialLine {
  int baud = 4800;
  int data_bits = 8;
  Parity parity = Parity::None;
  int stop_bits = 2;
  // Sends only while CTS is on.
  bool cts_flow = true;
  bool operator==(const SerialLine&) const = default;
};

enum class ReceiveStatus {
  Byte,       // a byte was taken
  Nothing,    // none was waiting
  LineError,  // the byte taken arrived with a framing, parity or overrun error
};

struct SerialReceive {
  ReceiveStatus status = ReceiveStatus::Nothing;
  uint8_t byte = 0;
};

struct SerialInputCount {
  int bytes = 0;        // received and waiting, line errors included
  int line_errors = 0;  // of those, how many arrived with a line error
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Speed, frame and flow control; false when the device refused them.
  virtual bool SetLine(const SerialLine& line) = 0;
  // Queues one byte for sending; false when it could not be queued.
  virtual bool SendByte(uint8_t byte) = 0;
  // Bytes queued and not yet sent; -1 when the device cannot tell.
  virtual int CountOutput() = 0;
  // Waits until every queued byte has gone, at most deadline_ms. False at
  // the deadline: CTS is off or the line is stuck.
  virtual bool WaitOutputSent(int deadline_ms) = 0;
  virtual SerialInputCount CountInput() = 0;
  // Waits until something has been received, at most deadline_ms.
  virtual bool WaitInput(int deadline_ms) = 0;
  // Takes one received byte, without waiting.
  virtual SerialReceive ReceiveByte() = 0;
  // Drops everything received and not yet taken.
  virtual void DiscardInput() = 0;
  // Flushes both directions, drops DTR and RTS and closes the device. Later
  // calls fail; the destructor closes too.
  virtual void Close() = 0;
  // Why the line has failed for good, in words for the user and naming the
  // device: hung up (the lead pulled, the far end gone) or a read or write
  // error. Empty while the line works; once it is set, every send and wait
  // fails at once.
  virtual std::string Fault() const = 0;
};

struct SerialOpenResult {
  std::unique_ptr<SerialPort> port;  // empty when the open failed
  std::string error;                 // why, in words for the user
  explicit operator bool() const { return port != nullptr; }
};

// COM1's device: the machine setting ZLP_COM1, else /dev/ttyS0.
std::string Com1DevicePath();

// The POSIX terminal port: raw mode, CLOCAL, DTR and RTS on, low latency
// where the driver offers it. Line errors are marked by the terminal driver
// and reported by ReceiveByte.
SerialOpenResult OpenTermiosSerialPort(const std::string& device);

// How ports are opened. Tests install a fake; an empty factory brings back
// the termios port.
using SerialPortFactory = std::function<SerialOpenResult(const std::string& device)>;
void SetSerialPortFactory(SerialPortFactory factory);
SerialOpenResult OpenSerialPort(const std::string& device);

// Installs a factory for the life of a scope.
class ScopedSerialPortFactory {
 public:
  explicit ScopedSerialPortFactory(SerialPortFactory factory) { SetSerialPortFactory(std::move(factory)); }
  ~ScopedSerialPortFactory() { SetSerialPortFactory(nullptr); }
  ScopedSerialPortFactory(const ScopedSerialPortFactory&) = delete;
  ScopedSerialPortFactory& operator=(const ScopedSerialPortFactory&) = delete;
};

// Input of a terminal with PARMRK set: a data byte 0xFF arrives doubled and
// a byte with a line error x arrives as 0xFF 0x00 x (a break as 0xFF 0x00
// 0x00). This turns the raw stream, in chunks as read, back into bytes and
// error entries.
class MarkedInputDecoder {
 public:
  void Feed(const uint8_t* data, size_t size);
  bool Empty() const { return entries_.empty(); }
  size_t Size() const { return entries_.size(); }
  int LineErrors() const { return line_errors_; }
  SerialReceive Take();
  // Adds an error entry for an error the driver counted but did not mark
  // (an overrun).
  void AddLineError();
  void Clear();

 private:
  enum class State { Plain, Escape, Marker };
  State state_ = State::Plain;
  std::deque<SerialReceive> entries_;
  int line_errors_ = 0;
};

}  // namespace platform
