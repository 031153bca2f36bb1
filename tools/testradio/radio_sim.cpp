/*
 * Imitates a radio at the far end of a serial line, answering its read and write commands one byte
 * at a time from an in-memory EEPROM. SimulatedRadio is the protocol state machine and does no I/O
 * of its own; bytes reach it either through a fake serial device or through PtyRadio, which serves
 * a pseudo-terminal from its own thread. PtyRadio is used in the order Open, Start, Stop. The
 * serving thread holds mutex_ while it touches the radio, and other threads reach it through a
 * control pipe.
 */
#include "radio_sim.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/serial_fake.h"

namespace testradio {

// The EEPROM starts as all 0xFF, the same filler load_eeprom_file uses for bytes a file does not
// cover.
SimulatedRadio::SimulatedRadio() : control_code_{0x88, 0x02, 0x01} { eeprom_.fill(0xFF); }

uint8_t SimulatedRadio::Peek(uint16_t address) const {
  if (address < EEPROM_SIZE) return eeprom_[address];
  if (address >= CONTROL_CODE_FIRST && address < CONTROL_CODE_FIRST + control_code_.size()) {
    return control_code_[address - CONTROL_CODE_FIRST];
  }
  return 0xFF;  // nothing there: the bus floats high
}

// Two independent triggers: a count of bytes received since the start, or a place within a command
// (1 to 4), where command number 0 means every command.
bool SimulatedRadio::IsWrongAck(int position) const {
  if (faults_.wrong_ack_exchange != 0 && faults_.wrong_ack_exchange == exchanges_) return true;
  return faults_.wrong_ack_position == position &&
         (faults_.wrong_ack_command == 0 || faults_.wrong_ack_command == commands_);
}

void SimulatedRadio::Record(bool to_radio, uint8_t byte) {
  if (keep_trace_) trace_.push_back({to_radio, byte});
}

// A read takes three bytes and the third is answered with the data instead of an acknowledgement;
// a write takes four, each acknowledged. No value means the radio stays quiet.
std::optional<uint8_t> SimulatedRadio::Receive(uint8_t byte) {
  ++exchanges_;
  Record(true, byte);
  if (faults_.hang_up_at_exchange != 0 && exchanges_ >= faults_.hang_up_at_exchange) hung_up_ = true;
  if (hung_up_) return std::nullopt;
  // Returns before the state machine, so bytes sent into the silence do not move step_ on.
  if (faults_.silent_from_exchange != 0 && exchanges_ >= faults_.silent_from_exchange) return std::nullopt;

  int position = 0;
  std::optional<uint8_t> data;
  switch (step_) {
    case Step::Escape:
      if (byte != ESC_BYTE) return std::nullopt;  // line noise between commands
      ++commands_;
      position = 1;
      step_ = Step::High;
      break;
    case Step::High:
      writing_ = (byte & WRITE_FLAG) != 0;
      // The top bit chose read or write, so only seven bits reach the address: 0x01 then 0x23
      // gives 0x0100, then 0x0123.
      address_ = static_cast<uint16_t>((byte & 0x7F) << 8);
      position = 2;
      step_ = Step::Low;
      break;
    case Step::Low:
      address_ = static_cast<uint16_t>(address_ | byte);
      position = 3;
      if (writing_) {
        step_ = Step::Data;
      } else {
        step_ = Step::Escape;
        data = faults_.changed_address == address_ ? faults_.changed_value : Peek(address_);
      }
      break;
    case Step::Data:
      position = 4;
      step_ = Step::Escape;
      break;
  }

  uint8_t reply = ACK_BYTE;
  // Data goes first, so a wrong acknowledgement never replaces the answer to a read.
  if (data) {
    reply = *data;
  } else if (IsWrongAck(position)) {
    reply = faults_.wrong_ack_byte;
    // The command is dropped here, and as the store is in the next branch, a write refused at its
    // fourth byte leaves the EEPROM unchanged.
    step_ = Step::Escape;
  } else if (position == 4 && address_ < EEPROM_SIZE) {
    eeprom_[address_] = byte;  // the control program's bytes are not writable
  }
  Record(false, reply);
  return reply;
}

// The callback keeps a reference, so the radio must outlive the device's use of it.
void attach_radio_to_fake_device(SimulatedRadio& radio, platform::FakeSerialDevice& device) {
  device.SetPeer([&radio](uint8_t byte, platform::FakeSerialDevice& far_end) {
    if (std::optional<uint8_t> reply = radio.Receive(byte)) far_end.QueueInput(*reply);
    if (radio.HungUp()) far_end.HangUp();
  });
}

bool load_eeprom_file(const std::string& path, Eeprom& eeprom, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = path + ": read error";
    return false;
  }
  if (bytes.size() > eeprom.size()) {
    error = path + ": more than " + std::to_string(eeprom.size()) + " bytes";
    return false;
  }
  // Reached only after every check, so a failed load leaves the caller's EEPROM as it was. A short
  // file leaves the rest at 0xFF.
  eeprom.fill(0xFF);
  for (size_t i = 0; i < bytes.size(); ++i) eeprom[i] = static_cast<uint8_t>(bytes[i]);
  return true;
}

// Writes a temporary file beside the target, syncs it and renames it over the target, so a failure
// on the way leaves the old file in place.
bool save_eeprom_file(const std::string& path, const Eeprom& eeprom, std::string& error) {
  const std::string temporary = path + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = temporary + ": " + std::strerror(errno);
    return false;
  }
  const ssize_t written = write(fd, eeprom.data(), eeprom.size());
  const bool ok = written == static_cast<ssize_t>(eeprom.size()) && fsync(fd) == 0;
  // Kept because close may overwrite errno before the message is built.
  const int write_error = errno;
  if (close(fd) != 0 || !ok) {
    error = temporary + ": " + std::strerror(ok ? errno : write_error);
    unlink(temporary.c_str());
    return false;
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    error = path + ": " + std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A steady clock, so setting the system time cannot disturb the command timeout.
int64_t monotonic_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool write_all(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// Leaves code untouched unless every character is a hex digit.
bool parse_control_code(std::string_view text, ControlCode& code) {
  if (text.size() != 5 && text.size() != 6) return false;
  int digits[6] = {0, 0, 0, 0, 0, 0};
  // Five digits give the third byte's low nibble only.
  const size_t skip = 6 - text.size();
  for (size_t i = 0; i < text.size(); ++i) {
    const int digit = hex_digit(text[i]);
    if (digit < 0) return false;
    // "88021" fills places 0 to 3 and then 5, leaving place 4 at zero, which gives 0x88 0x02 0x01,
    // the same as "880201".
    digits[i < 4 ? i : i + skip] = digit;
  }
  for (size_t i = 0; i < code.size(); ++i) code[i] = static_cast<uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
  return true;
}

std::string format_wire_byte(const WireByte& wire) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string line = wire.to_radio ? "> " : "< ";
  line += HEX[wire.byte >> 4];
  line += HEX[wire.byte & 0x0F];
  return line;
}

PtyRadio::PtyRadio(SimulatedRadio radio, PtyRadioOptions options)
    : radio_(std::move(radio)), options_(std::move(options)) {}

PtyRadio::~PtyRadio() {
  // The thread must have ended before the descriptors and the trace it uses are closed.
  Stop();
  for (int fd : {master_, slave_, control_[0], control_[1]}) {
    if (fd >= 0) close(fd);
  }
  if (trace_ != nullptr) std::fclose(trace_);
}

bool PtyRadio::Open(std::string& error) {
  // Reads errno, so it must be called straight after the call that failed. Whatever was opened by
  // then is left to the destructor.
  auto fail = [&error](const std::string& what) {
    error = what + ": " + std::strerror(errno);
    return false;
  };
  if (pipe2(control_, O_CLOEXEC) != 0) return fail("pipe");
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return fail("posix_openpt");
  if (grantpt(master_) != 0 || unlockpt(master_) != 0) return fail("unlockpt");
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0) return fail("ptsname");
  device_path_ = name;
  // Held open for the object's life, so that a program closing its end does not look like a
  // hang-up to the master.
  slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) return fail(device_path_);
  // Raw from the start: a cooked line discipline would echo the commands
  // back and turn 0x0D into 0x0A before any program set the line up.
  termios tio{};
  if (tcgetattr(slave_, &tio) != 0) return fail(device_path_);
  cfmakeraw(&tio);
  if (tcsetattr(slave_, TCSANOW, &tio) != 0) return fail(device_path_);
  if (!options_.trace_path.empty()) {
    trace_ = std::fopen(options_.trace_path.c_str(), "w");
    if (trace_ == nullptr) return fail(options_.trace_path);
  }
  return true;
}

// Runs on the serving thread; false means stop.
bool PtyRadio::HandleControl() {
  char requests[16];
  const ssize_t n = read(control_[0], requests, sizeof requests);
  for (ssize_t i = 0; i < n; ++i) {
    if (requests[i] == 'q') return false;
    if (requests[i] == 's' && save_) {
      std::lock_guard<std::mutex> lock(mutex_);
      // Called with mutex_ held, so the callback must not lock it again.
      save_(radio_);
    }
  }
  return true;
}

// Answers one chunk of bytes; false when asked to stop during a delay, or
// when the radio hung up.
bool PtyRadio::Answer(const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    std::optional<uint8_t> reply;
    long delay_us = 0;
    bool hung_up = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // A gap longer than the timeout drops a half-sent command, so the next byte is taken as the
      // start of a new one.
      if (radio_.InCommand() && monotonic_us() - last_activity_us_ > options_.command_timeout_ms * 1000LL) {
        radio_.AbandonCommand();
      }
      reply = radio_.Receive(data[i]);
      delay_us = radio_.Faults().reply_delay_us;
      hung_up = radio_.HungUp();
    }
    if (trace_ != nullptr) std::fprintf(trace_, "%s\n", format_wire_byte({true, data[i]}).c_str());
    if (hung_up) {
      // Closing the master hangs up the slave for every program that has
      // it open, as pulling the lead out does.
      if (trace_ != nullptr) std::fflush(trace_);
      close(master_);
      // Marks it closed so that the destructor does not close it again.
      master_ = -1;
      return false;
    }
    if (reply) {
      if (delay_us > 0) {
        pollfd control{control_[0], POLLIN, 0};
        // Splits microseconds into seconds and nanoseconds: 1500000 becomes 1 s and 500000000 ns.
        timespec delay{delay_us / 1000000, (delay_us % 1000000) * 1000};
        // Waits on the control pipe instead of sleeping, so Stop need not sit out a long delay.
        if (ppoll(&control, 1, &delay, nullptr) > 0 && !HandleControl()) return false;
      }
      if (!write_all(master_, &*reply, 1)) return false;
      if (trace_ != nullptr) std::fprintf(trace_, "%s\n", format_wire_byte({false, *reply}).c_str());
    }
    // Taken after the reply, so the radio's own delay does not count towards the command timeout.
    last_activity_us_ = monotonic_us();
  }
  if (trace_ != nullptr) std::fflush(trace_);
  return true;
}

void PtyRadio::Serve() {
  last_activity_us_ = monotonic_us();
  pollfd fds[2] = {{master_, POLLIN, 0}, {control_[0], POLLIN, 0}};
  for (;;) {
    // No time limit is needed, as a byte in the control pipe also wakes it.
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if ((fds[1].revents & POLLIN) != 0 && !HandleControl()) return;
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    uint8_t buffer[256];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;  // the slave side is held open here, so this is the end
    if (!Answer(buffer, static_cast<size_t>(n))) return;
  }
}

void PtyRadio::Start() {
  // A thread that ended by itself stays joinable, so Start does nothing until Stop has joined it.
  if (!thread_.joinable()) thread_ = std::thread([this] { Serve(); });
}

void PtyRadio::Stop() {
  if (!thread_.joinable()) return;
  const char quit = 'q';
  // The byte wakes the thread from either poll; only an interrupted write is tried again.
  while (write(control_[1], &quit, 1) < 0 && errno == EINTR) {
  }
  thread_.join();
}

}  // namespace testradio
