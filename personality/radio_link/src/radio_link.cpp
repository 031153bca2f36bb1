#include "personality/radio_link.h"

#include <cstddef>
#include <memory>

#include "platform/format.h"
#include "platform/library_messages.h"
#include "platform/serial.h"

namespace personality {
namespace {

constexpr platform::SerialLine RADIO_LINE{4800, 8, platform::Parity::None, 2, true};

// The link is single-threaded and the port is open only for the length of
// one transfer.
std::unique_ptr<platform::SerialPort>& radio_port() {
  static std::unique_ptr<platform::SerialPort> port;
  return port;
}

LinkDeadlines& deadlines() {
  static LinkDeadlines current;
  return current;
}

std::string& port_error() {
  static std::string error;
  return error;
}

bool& partly_programmed() {
  static bool partly = false;
  return partly;
}

// A failed byte operation keeps the reason of a line that has failed for
// good (a pulled lead): the port is closed before the user is told.
int16_t link_failed() {
  if (radio_port() && port_error().empty()) port_error() = radio_port()->Fault();
  return LINK_FAILED;
}

bool send_radio_byte(uint8_t byte) {
  if (!radio_port()) return false;
  if (radio_port()->SendByte(byte)) return true;
  link_failed();
  return false;
}

// Waits for the byte just sent to leave, then for the reply, then takes it.
int16_t wait_for_reply(uint8_t& reply) {
  platform::SerialPort* port = radio_port().get();
  if (port == nullptr) return LINK_FAILED;
  if (!port->WaitOutputSent(deadlines().send_ms)) return link_failed();
  port->WaitInput(deadlines().reply_ms);
  const platform::SerialReceive received = port->ReceiveByte();
  if (received.status != platform::ReceiveStatus::Byte) return link_failed();
  reply = received.byte;
  return LINK_OK;
}

// Sends one byte of a command and waits for its acknowledgement.
int16_t send_and_wait_for_ack(uint8_t byte) {
  if (!send_radio_byte(byte)) return LINK_FAILED;
  return wait_for_ack();
}

uint8_t address_high(uint16_t address) { return static_cast<uint8_t>((address >> 8) & 0x7F); }
uint8_t address_low(uint16_t address) { return static_cast<uint8_t>(address & 0xFF); }

}  // namespace

void set_link_deadlines(const LinkDeadlines& wanted) { deadlines() = wanted; }

const LinkDeadlines& link_deadlines() { return deadlines(); }

bool open_radio_port() {
  close_radio_port();
  partly_programmed() = false;
  platform::SerialOpenResult opened = platform::OpenSerialPort(platform::Com1DevicePath());
  if (!opened) {
    port_error() = opened.error;
    return false;
  }
  port_error().clear();
  radio_port() = std::move(opened.port);
  // A line the device refuses shows as a failed first acknowledgement.
  radio_port()->SetLine(RADIO_LINE);
  return true;
}

const std::string& radio_port_error() { return port_error(); }

bool is_radio_port_open() { return radio_port() != nullptr; }

void discard_radio_input() {
  if (radio_port()) radio_port()->DiscardInput();
}

void close_radio_port() {
  if (!radio_port()) return;
  radio_port()->Close();
  radio_port().reset();
}

int16_t wait_for_ack() {
  uint8_t reply = 0;
  if (wait_for_reply(reply) != LINK_OK || reply != RADIO_ACK) return LINK_FAILED;
  return LINK_OK;
}

int16_t read_radio_byte(uint16_t address, uint8_t& byte) {
  if (send_and_wait_for_ack(RADIO_ESC) != LINK_OK) return LINK_FAILED;
  if (send_and_wait_for_ack(address_high(address)) != LINK_OK) return LINK_FAILED;
  if (!send_radio_byte(address_low(address))) return LINK_FAILED;
  uint8_t data = 0;
  if (wait_for_reply(data) != LINK_OK) return LINK_FAILED;
  byte = data;
  return LINK_OK;
}

int16_t write_radio_byte(uint16_t address, uint8_t byte) {
  if (send_and_wait_for_ack(RADIO_ESC) != LINK_OK) return LINK_FAILED;
  if (send_and_wait_for_ack(address_high(address) | RADIO_WRITE_FLAG) != LINK_OK) return LINK_FAILED;
  if (send_and_wait_for_ack(address_low(address)) != LINK_OK) return LINK_FAILED;
  return send_and_wait_for_ack(byte);
}

int16_t write_image_bytes(const EepromImage& image, uint16_t first) {
  partly_programmed() = false;
  const size_t n = image.size_in_use();
  for (size_t address = first; address < n; ++address) {
    const int16_t status = write_radio_byte(static_cast<uint16_t>(address), image[address]);
    if (status != LINK_OK) {
      partly_programmed() = address > first;
      return status;
    }
  }
  return LINK_OK;
}

bool radio_partly_programmed() { return partly_programmed(); }

std::string link_failure_details() {
  std::string details;
  if (!port_error().empty()) details += "\n\n" + port_error();
  if (partly_programmed()) details += "\n\n" + platform::LookupMessage(platform::LIB_PARTLY_PROGRAMMED);
  return details;
}

}  // namespace personality
