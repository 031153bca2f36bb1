/*
 * Plays the radio's end of a byte protocol as a step machine: an escape, the high and low address
 * bytes and, for a write, a data byte. Receive drives it and returns at most one reply a byte,
 * while the fault settings can make it hang up, fall silent or answer wrongly at a chosen point.
 * The remaining functions connect it to a fake serial device and convert control codes and trace
 * bytes.
 */
#include "simulated_radio.h"

#include "platform/serial_fake.h"

namespace testradio {

SimulatedRadio::SimulatedRadio() : control_code_{0x88, 0x02, 0x01} { eeprom_.fill(0xFF); }

uint8_t SimulatedRadio::Peek(uint16_t address) const {
  if (address < EEPROM_SIZE) return eeprom_[address];
  if (address >= CONTROL_CODE_FIRST && address < CONTROL_CODE_FIRST + control_code_.size()) {
    return control_code_[address - CONTROL_CODE_FIRST];
  }
  return 0xFF;  // nothing there: the bus floats high
}

// An exchange number matches whatever the position. Otherwise the position within the command must
// match, with command 0 standing for every command.
bool SimulatedRadio::IsWrongAck(int position) const {
  if (faults_.wrong_ack_exchange != 0 && faults_.wrong_ack_exchange == exchanges_) return true;
  return faults_.wrong_ack_position == position &&
         (faults_.wrong_ack_command == 0 || faults_.wrong_ack_command == commands_);
}

void SimulatedRadio::Record(bool to_radio, uint8_t byte) {
  if (keep_trace_) trace_.push_back({to_radio, byte});
}

std::optional<uint8_t> SimulatedRadio::Receive(uint8_t byte) {
  // Counts each byte received, noise and unanswered ones included, so the first byte is exchange
  // 1.
  ++exchanges_;
  Record(true, byte);
  if (faults_.hang_up_at_exchange != 0 && exchanges_ >= faults_.hang_up_at_exchange) hung_up_ = true;
  if (hung_up_) return std::nullopt;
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
      // The top bit is masked off, leaving 15 bits of address: 0x81 then 0x23 gives 0x0123.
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
        // A read is complete after the low byte, and its data takes the place of the
        // acknowledgement.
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
  // Data is tested first, so a wrong-acknowledgement fault never alters the value a read returns.
  if (data) {
    reply = *data;
  } else if (IsWrongAck(position)) {
    reply = faults_.wrong_ack_byte;
    // A wrong answer ends the command: a data byte refused here is not stored, and the next byte
    // must be an escape.
    step_ = Step::Escape;
  } else if (position == 4 && address_ < EEPROM_SIZE) {
    eeprom_[address_] = byte;  // the control program's bytes are not writable
  }
  Record(false, reply);
  return reply;
}

void attach_radio_to_fake_device(SimulatedRadio& radio, platform::FakeSerialDevice& device) {
  // The radio is held by reference and must outlive the device's use of this peer.
  device.SetPeer([&radio](uint8_t byte, platform::FakeSerialDevice& far_end) {
    if (std::optional<uint8_t> reply = radio.Receive(byte)) far_end.QueueInput(*reply);
    if (radio.HungUp()) far_end.HangUp();
  });
}

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool parse_control_code(std::string_view text, ControlCode& code) {
  if (text.size() != 5 && text.size() != 6) return false;
  int digits[6] = {0, 0, 0, 0, 0, 0};
  // Five digits give the third byte's low nibble only.
  const size_t skip = 6 - text.size();
  for (size_t i = 0; i < text.size(); ++i) {
    const int digit = hex_digit(text[i]);
    if (digit < 0) return false;
    // With five digits the last moves to index 5 and index 4 stays 0: "88021" gives 0x88, 0x02,
    // 0x01.
    digits[i < 4 ? i : i + skip] = digit;
  }
  // Written only after every digit has passed, so a failed parse leaves `code` unchanged.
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

}  // namespace testradio
