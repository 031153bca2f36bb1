// The serial port over a POSIX terminal device. The device is opened
// non-blocking and every wait is a poll() or a short sleep up to a
// deadline: a radio that never answers, or CTS held off, must end in a
// failed reply and never in a hang (tcdrain would wait for ever). A line
// that hangs up stays readable for poll() for good while read() gives end
// of file, so a hang-up is kept as the port's fault and ends every wait.
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "platform/serial.h"

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

std::string DescribeError(const std::string& device, int error) {
  return device + ": " + std::strerror(error);
}

bool SpeedFor(int baud, speed_t& speed) {
  switch (baud) {
    case 1200: speed = B1200; return true;
    case 2400: speed = B2400; return true;
    case 4800: speed = B4800; return true;
    case 9600: speed = B9600; return true;
    case 19200: speed = B19200; return true;
    case 38400: speed = B38400; return true;
    case 57600: speed = B57600; return true;
    case 115200: speed = B115200; return true;
    default: return false;
  }
}

bool SizeFor(int data_bits, tcflag_t& size) {
  switch (data_bits) {
    case 5: size = CS5; return true;
    case 6: size = CS6; return true;
    case 7: size = CS7; return true;
    case 8: size = CS8; return true;
    default: return false;
  }
}

// Raw input and output: a cooked terminal would turn 0x0D into 0x0A, take
// 0x11 and 0x13 as flow control and wait for whole lines. Line errors are
// marked in the input (PARMRK, INPCK) rather than silently passed on.
void MakeRaw(termios& tio) {
  cfmakeraw(&tio);
  tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | IGNPAR | ISTRIP | IXON | IXOFF | IXANY);
  tio.c_iflag |= PARMRK | INPCK;
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
}

void SleepMicroseconds(long us) {
  timespec ts{us / 1000000, (us % 1000000) * 1000};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

int RemainingMs(SteadyClock::time_point end) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(end - SteadyClock::now()).count();
  return static_cast<int>(std::max<decltype(left)>(left, 0));
}

class TermiosSerialPort : public SerialPort {
 public:
  TermiosSerialPort(int fd, std::string device) : fd_(fd), device_(std::move(device)) {
    serial_icounter_struct counts{};
    has_counts_ = ioctl(fd_, TIOCGICOUNT, &counts) == 0;
    if (has_counts_) overruns_ = counts.overrun + counts.buf_overrun;
  }
  ~TermiosSerialPort() override { Close(); }
  TermiosSerialPort(const TermiosSerialPort&) = delete;
  TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

  bool SetLine(const SerialLine& line) override {
    if (Failed()) return false;
    termios tio{};
    speed_t speed = B0;
    tcflag_t size = CS8;
    if (!SpeedFor(line.baud, speed) || !SizeFor(line.data_bits, size)) return false;
    if (line.stop_bits != 1 && line.stop_bits != 2) return false;
    if (tcgetattr(fd_, &tio) != 0) return false;
    MakeRaw(tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= size;
    if (line.parity != Parity::None) tio.c_cflag |= PARENB;
    if (line.parity == Parity::Odd) tio.c_cflag |= PARODD;
    if (line.stop_bits == 2) tio.c_cflag |= CSTOPB;
    if (line.cts_flow) tio.c_cflag |= CRTSCTS;
    if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0) return false;
    return tcsetattr(fd_, TCSANOW, &tio) == 0;
  }

  bool SendByte(uint8_t byte) override {
    if (Failed()) return false;
    for (;;) {
      ssize_t n = write(fd_, &byte, 1);
      if (n == 1) return true;
      if (n < 0 && errno == EINTR) continue;
      // A full output queue is no fault of the line; anything else is.
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
      NoteFailure("write", n < 0 ? errno : EIO);
      return false;
    }
  }

  int CountOutput() override {
    int queued = 0;
    if (Failed()) return -1;
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0) {
      // A device that cannot count is not a fault; a hung-up one is.
      if (IsHungUp()) NoteHangUp();
      return -1;
    }
    return queued;
  }

  bool WaitOutputSent(int deadline_ms) override {
    if (Failed()) return false;
    const auto end = SteadyClock::now() + std::chrono::milliseconds(deadline_ms);
    // There is no wakeup for an empty output queue: look at its count with
    // sleeps that start well below one byte time at 4800 baud.
    long sleep_us = 100;
    for (;;) {
      const int queued = CountOutput();
      if (queued == 0) return true;
      if (queued < 0) return false;
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(end - SteadyClock::now()).count();
      if (left <= 0) return false;
      SleepMicroseconds(std::min<long>(sleep_us, static_cast<long>(left)));
      sleep_us = std::min<long>(sleep_us * 2, 1000);
    }
  }

  SerialInputCount CountInput() override {
    ReadAvailable();
    return {static_cast<int>(input_.Size()), input_.LineErrors()};
  }

  // Bytes that arrived before a hang-up are still given; after them
  // nothing more will come, so the wait ends at once.
  bool WaitInput(int deadline_ms) override {
    if (fd_ < 0) return false;
    ReadAvailable();
    const auto end = SteadyClock::now() + std::chrono::milliseconds(deadline_ms);
    while (input_.Empty() && fault_.empty()) {
      pollfd pfd{fd_, POLLIN, 0};
      const int ready = poll(&pfd, 1, RemainingMs(end));
      if (ready < 0 && errno != EINTR) {
        NoteFailure("poll", errno);
        break;
      }
      if (ready > 0) {
        ReadAvailable();
        if (input_.Empty() && (pfd.revents & (POLLHUP | POLLERR)) != 0) NoteHangUp();
        if (input_.Empty() && (pfd.revents & POLLNVAL) != 0) NoteFailure("poll", EBADF);
      }
      // Whatever poll() said, the deadline holds: a readiness that brings
      // no byte must not turn the wait into a spin.
      if (SteadyClock::now() >= end) break;
    }
    return !input_.Empty();
  }

  SerialReceive ReceiveByte() override {
    if (input_.Empty()) ReadAvailable();
    return input_.Take();
  }

  void DiscardInput() override {
    if (Failed()) {
      input_.Clear();
      return;
    }
    tcflush(fd_, TCIFLUSH);
    input_.Clear();
  }

  void Close() override {
    if (fd_ < 0) return;
    tcflush(fd_, TCIOFLUSH);
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd_, TIOCMBIC, &lines);
    close(fd_);
    fd_ = -1;
    input_.Clear();
  }

  std::string Fault() const override { return fault_; }

 private:
  bool Failed() const { return fd_ < 0 || !fault_.empty(); }

  // The terminal driver shows a hang-up as POLLHUP for good.
  bool IsHungUp() const {
    pollfd pfd{fd_, 0, 0};
    return poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR)) != 0;
  }

  // The first fault is the one the user is told about.
  void NoteHangUp() {
    if (fault_.empty()) fault_ = device_ + ": the line was hung up";
  }
  // A hung-up terminal fails reads and writes with EIO; that is still a
  // hang-up, and is said so.
  void NoteFailure(const char* operation, int error) {
    if (!fault_.empty()) return;
    if (IsHungUp()) {
      NoteHangUp();
    } else {
      fault_ = device_ + ": " + operation + " failed: " + std::strerror(error);
    }
  }

  void ReadAvailable() {
    if (Failed()) return;
    uint8_t buffer[256];
    for (;;) {
      ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n > 0) {
        input_.Feed(buffer, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      // End of file on a terminal is a hang-up: the far end is gone.
      if (n == 0) {
        NoteHangUp();
      } else {
        NoteFailure("read", errno);
      }
      return;
    }
    // The terminal driver only counts overruns; report them as the UART
    // would have, as an error on the input.
    if (has_counts_) {
      serial_icounter_struct counts{};
      if (ioctl(fd_, TIOCGICOUNT, &counts) == 0) {
        const long overruns = counts.overrun + counts.buf_overrun;
        if (overruns != overruns_) input_.AddLineError();
        overruns_ = overruns;
      }
    }
  }

  int fd_;
  std::string device_;
  std::string fault_;
  MarkedInputDecoder input_;
  bool has_counts_ = false;
  long overruns_ = 0;
};

// USB serial adapters hold received bytes back for up to 16 ms unless told
// otherwise; that would dwarf the byte time of every exchange.
void RequestLowLatency(int fd) {
  serial_struct serial{};
  if (ioctl(fd, TIOCGSERIAL, &serial) != 0) return;
  if ((serial.flags & ASYNC_LOW_LATENCY) != 0) return;
  serial.flags |= ASYNC_LOW_LATENCY;
  ioctl(fd, TIOCSSERIAL, &serial);
}

}  // namespace

SerialOpenResult OpenTermiosSerialPort(const std::string& device) {
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {nullptr, DescribeError(device, errno)};
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) {
    const int error = errno;
    close(fd);
    return {nullptr, DescribeError(device, error)};
  }
  // Raw before anything is read, so no byte is cooked on the way in.
  MakeRaw(tio);
  if (tcsetattr(fd, TCSANOW, &tio) != 0) {
    const int error = errno;
    close(fd);
    return {nullptr, DescribeError(device, error)};
  }
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd, TIOCMBIS, &lines);  // a pseudo-terminal has no modem lines
  RequestLowLatency(fd);
  tcflush(fd, TCIOFLUSH);  // a new port starts with empty queues
  return {std::make_unique<TermiosSerialPort>(fd, device), {}};
}

}  // namespace platform
