// A WQ530 radio as the programming lead sees it: a 512-byte EEPROM, the
// control program's part number at 0x7E01..0x7E03, and the four-byte
// command protocol, with faults to order. It answers one byte at a time;
// it runs in-process as the far end of a fake serial device, or behind the
// pseudo-terminal server (pty_server.h).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class FakeSerialDevice;
}

namespace testradio {

constexpr int EEPROM_SIZE = 512;
constexpr uint16_t CONTROL_CODE_FIRST = 0x7E01;
constexpr uint8_t ESC_BYTE = 0x1B;
constexpr uint8_t ACK_BYTE = 0x06;
constexpr uint8_t WRITE_FLAG = 0x80;
constexpr uint8_t DEFAULT_WRONG_ACK = 0x15;

using Eeprom = std::array<uint8_t, EEPROM_SIZE>;
using ControlCode = std::array<uint8_t, 3>;

// Exchanges (one byte received, at most one answered) and commands (from a
// 0x1B on) count from 1; 0 switches a fault off.
struct RadioFaults {
  long silent_from_exchange = 0;  // answers nothing from this exchange on
  long wrong_ack_exchange = 0;    // this exchange's acknowledgement is wrong
  int wrong_ack_position = 0;     // 1..4: the acknowledgement at this byte of a command is wrong
  long wrong_ack_command = 0;     // ... only in this command (0: in every command)
  uint8_t wrong_ack_byte = DEFAULT_WRONG_ACK;
  int changed_address = -1;       // a read of this address answers changed_value
  uint8_t changed_value = 0;
  long reply_delay_us = 0;        // waited before each reply (on a pseudo-terminal)
  // The lead pulled: this exchange's byte is taken, nothing is answered and
  // the radio hangs up (on a pseudo-terminal its side is closed).
  long hang_up_at_exchange = 0;
};

// The faults tests meet most: a radio that falls silent from an exchange
// on, and a lead pulled at one.
inline RadioFaults silent_from(long exchange) {
  RadioFaults faults;
  faults.silent_from_exchange = exchange;
  return faults;
}
inline RadioFaults hang_up_at(long exchange) {
  RadioFaults faults;
  faults.hang_up_at_exchange = exchange;
  return faults;
}

struct WireByte {
  bool to_radio;  // sent by the programmer, else answered by the radio
  uint8_t byte;
  bool operator==(const WireByte&) const = default;
};

class SimulatedRadio {
 public:
  SimulatedRadio();

  Eeprom& Memory() { return eeprom_; }
  const Eeprom& Memory() const { return eeprom_; }
  ControlCode& Code() { return control_code_; }
  RadioFaults& Faults() { return faults_; }
  // What a read of the address answers, faults aside.
  uint8_t Peek(uint16_t address) const;

  // One byte from the programmer; the radio's answer, if any. A radio that
  // refuses a byte (a wrong acknowledgement) drops the command.
  std::optional<uint8_t> Receive(uint8_t byte);
  // The programmer gave up on a command half-way: wait for a new one.
  void AbandonCommand() { step_ = Step::Escape; }
  bool InCommand() const { return step_ != Step::Escape; }
  long Exchanges() const { return exchanges_; }
  long Commands() const { return commands_; }
  bool HungUp() const { return hung_up_; }

  void KeepTrace(bool keep) { keep_trace_ = keep; }
  const std::vector<WireByte>& Trace() const { return trace_; }
  void ClearTrace() { trace_.clear(); }

 private:
  enum class Step { Escape, High, Low, Data };
  bool IsWrongAck(int position) const;
  void Record(bool to_radio, uint8_t byte);

  Eeprom eeprom_;
  ControlCode control_code_;
  RadioFaults faults_;
  Step step_ = Step::Escape;
  bool writing_ = false;
  uint16_t address_ = 0;
  long exchanges_ = 0;
  long commands_ = 0;
  bool hung_up_ = false;
  bool keep_trace_ = true;
  std::vector<WireByte> trace_;
};

// The radio answers what leaves the fake device's port.
void attach_radio_to_fake_device(SimulatedRadio& radio, platform::FakeSerialDevice& device);

// Five hex digits as the programmer prints the code ("88021": 88 02 x1),
// or six for the three bytes in full ("880201").
bool parse_control_code(std::string_view text, ControlCode& code);
// "> 1B" for a byte to the radio, "< 06" for its answer.
std::string format_wire_byte(const WireByte& wire);

}  // namespace testradio
