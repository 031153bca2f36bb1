// The radio link: the four-byte command protocol with which the programmer
// reads and writes single bytes of the radio's EEPROM over COM1.
//
//   read  A:    1B (06)  hi (06)         lo (data)
//   write A, D: 1B (06)  hi|80 (06)      lo (06)    D (06)
//
// The radio's replies are in brackets. Every byte operation gives a link
// status: LINK_OK, or LINK_FAILED at the first reply that did not come in
// time, came with a line error, or was not RADIO_ACK where one was due.
#pragma once
#include <cstdint>
#include <string>

#include "personality/image.h"

namespace personality {

constexpr uint8_t RADIO_ESC = 0x1B;
constexpr uint8_t RADIO_ACK = 0x06;
constexpr uint8_t RADIO_WRITE_FLAG = 0x80;

// CONTROL_CODE_ADDRESS (three bytes: the control program's part number)
// and HARDWARE_CODE_ADDRESS (two bytes) are named with the image's byte map.

constexpr int16_t LINK_OK = 0;
constexpr int16_t LINK_FAILED = 2;

// The longest wait for one reply byte. The radio answers within a byte time
// or two (2.29 ms each at 4800 baud); a quarter of a second means it is not
// answering.
constexpr int REPLY_DEADLINE_MS = 250;
// The longest wait for a sent byte to leave: CTS off holds it back for ever.
constexpr int SEND_DEADLINE_MS = 250;

// The waits the link uses; REPLY_DEADLINE_MS and SEND_DEADLINE_MS unless
// changed. A test whose radio answers from a thread of its own widens them:
// on a busy machine that thread may be late, and a late reply is not a
// missing one.
struct LinkDeadlines {
  int reply_ms = REPLY_DEADLINE_MS;
  int send_ms = SEND_DEADLINE_MS;
};
void set_link_deadlines(const LinkDeadlines& deadlines);
const LinkDeadlines& link_deadlines();

// Opens COM1 (the machine setting's device) with the radio's line: 4800
// baud, 8 data bits, no parity, 2 stop bits, CTS flow control. False when
// the device could not be opened; radio_port_error() says why, and every
// byte operation fails until a later open succeeds. Every open, failed or
// not, starts a new transfer: radio_partly_programmed() is false again.
bool open_radio_port();
// Why the link cannot work, for the no-reply message: the reason of the
// last failed open ("/dev/ttyS0: No such file or directory"), or of a line
// that failed for good under a byte operation ("/dev/ttyUSB0: the line was
// hung up"), which stays after the port is closed. Empty after a
// successful open, and when the radio merely did not answer.
const std::string& radio_port_error();
bool is_radio_port_open();
// Drops stale replies, so that one late byte cannot shift every reply after it.
void discard_radio_input();
void close_radio_port();

// Waits for one reply byte and tests that it is RADIO_ACK.
int16_t wait_for_ack();
// The byte is stored only on success; the radio's data byte is taken as it
// comes, also when it is 0x06.
int16_t read_radio_byte(uint16_t address, uint8_t& byte);
int16_t write_radio_byte(uint16_t address, uint8_t byte);
// Writes image bytes first..N-1 in order (N by the configuration nibble,
// size_in_use()), stopping at the first byte that fails: the radio keeps
// what was written before it. LINK_OK when every byte was acknowledged.
int16_t write_image_bytes(const EepromImage& image, uint16_t first);
// True when the last image write of this transfer stopped at a failed byte
// after the radio had acknowledged at least one: it holds part of the new
// personality with a checksum that does not match, and must be written
// again. False after a write that failed at its first byte or succeeded,
// and from every open of the port until the next write fails part-way.
bool radio_partly_programmed();
// What the message of a failed transfer says after its no-reply text: the
// lead's reason (radio_port_error()) and, after a write cut off, that the
// radio is partly programmed, each after a blank line; empty when the
// radio merely did not answer.
std::string link_failure_details();

}  // namespace personality
