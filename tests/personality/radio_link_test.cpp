// The radio link's byte operations: against the simulated radio on a
// pseudo-terminal through the termios port (in-process, and as the
// testradio program), and on the fake device for the faults a
// pseudo-terminal cannot make.
#include "personality/radio_link.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <ostream>

#include <gtest/gtest.h>

#include "platform/serial.h"
#include "platform/serial_fake.h"
#include "pty_radio.h"
#include "radio_sim.h"

// POSIX leaves this declaration to the program. posix_spawn below takes it, so testradio starts
// with the environment of the test process.
extern char** environ;

namespace personality {
namespace {

using platform::FakeSerialDevice;
using testradio::PtyRadio;
using testradio::SimulatedRadio;
using testradio::WireByte;

// The first member of a WireByte is its direction: true for a byte the link sent, false for a
// reply of the radio.
WireByte to_radio(uint8_t byte) { return {true, byte}; }
WireByte from_radio(uint8_t byte) { return {false, byte}; }

// Keeps the order of sending and drops the replies. The size of the result shows how far a command
// got before the link gave up.
std::vector<uint8_t> bytes_to_radio(const std::vector<WireByte>& trace) {
  std::vector<uint8_t> bytes;
  for (const WireByte& wire : trace) {
    if (wire.to_radio) bytes.push_back(wire.byte);
  }
  return bytes;
}

// Keeps ZLP_COM1 as it was, and leaves no port open and no factory behind.
class Com1Scope {
 public:
  Com1Scope() {
    // The text getenv points at may change with the next setenv, so it is copied at once. had_
    // tells an unset variable from one set to an empty string; the destructor puts the two back in
    // different ways.
    const char* value = std::getenv("ZLP_COM1");
    had_ = value != nullptr;
    if (had_) saved_ = value;
  }
  ~Com1Scope() {
    close_radio_port();
    // The pseudo-terminal tests set no factory of their own. One left behind by a fake device test
    // in the same process would still be in use when they open the port.
    platform::SetSerialPortFactory(nullptr);
    if (had_) {
      setenv("ZLP_COM1", saved_.c_str(), 1);
    } else {
      unsetenv("ZLP_COM1");
    }
  }
  // A copy would close the port and restore the variable a second time, at the end of its own
  // life.
  Com1Scope(const Com1Scope&) = delete;
  Com1Scope& operator=(const Com1Scope&) = delete;
  // Has to come before open_radio_port, which is where the device path is used. The last argument
  // lets setenv replace a value that is already there.
  void Point(const std::string& device) { setenv("ZLP_COM1", device.c_str(), 1); }

 private:
  std::string saved_;
  bool had_ = false;
};

// ---------------------------------------------------------------------------
// The simulated radio on a pseudo-terminal, through the termios port

using harness::PATIENT_RADIO;
using harness::PTY_DEADLINES;
// For a radio that falls silent after some replies: the wait it meets is
// the one it costs, the replies before it still have time to spare.
constexpr LinkDeadlines SILENT_RADIO_DEADLINES{2'000, 10'000};

// The deadlines for one test, the program's own again after it.
class LinkDeadlinesScope {
 public:
  // The deadlines are global to the link, and the destructor puts back the default ones, not those
  // in force before. Scopes therefore do not nest: after an inner one ends, the outer one's
  // deadlines are gone too.
  explicit LinkDeadlinesScope(const LinkDeadlines& deadlines) { set_link_deadlines(deadlines); }
  ~LinkDeadlinesScope() { set_link_deadlines(LinkDeadlines{}); }
  LinkDeadlinesScope(const LinkDeadlinesScope&) = delete;
  LinkDeadlinesScope& operator=(const LinkDeadlinesScope&) = delete;
};

// Nothing is started in a SetUp, because a test first prepares the radio's memory and faults and
// then hands it to StartRadio. From then on the running radio is reached through pty_ and its
// WithRadio.
class PtyRadioLinkTest : public testing::Test {
 protected:
  // A radio with its EEPROM holding the low byte of each address.
  static SimulatedRadio PatternRadio() {
    SimulatedRadio radio;
    // The cast keeps the low eight bits, so 0x0123 holds 0x23, and so does 0x0023. A test can tell
    // an untouched byte by its own address.
    for (int i = 0; i < testradio::EEPROM_SIZE; ++i) radio.Memory()[i] = static_cast<uint8_t>(i);
    return radio;
  }

  // The radio is taken by value, so later changes to the test's own copy do not reach the running
  // one. The steps depend on each other: the device path is known once the pseudo-terminal is
  // open, and the port needs that path. A failed ASSERT in here ends this helper, not the test
  // that called it.
  void StartRadio(SimulatedRadio radio = PatternRadio(), const LinkDeadlines& deadlines = PTY_DEADLINES) {
    set_link_deadlines(deadlines);
    pty_ = std::make_unique<PtyRadio>(std::move(radio), PATIENT_RADIO);
    std::string error;
    ASSERT_TRUE(pty_->Open(error)) << error;
    pty_->Start();
    com1_.Point(pty_->DevicePath());
    ASSERT_TRUE(open_radio_port()) << radio_port_error();
  }

  void TearDown() override {
    close_radio_port();
    // The link closes its end before the radio stops. The pointer is still null when a test ends
    // without having called StartRadio.
    if (pty_) pty_->Stop();
    set_link_deadlines(LinkDeadlines{});
  }

  std::vector<WireByte> Trace() {
    // The lambda returns by value, so the trace is copied inside WithRadio. What a test compares
    // is a snapshot that later traffic does not change.
    return pty_->WithRadio([](SimulatedRadio& radio) { return radio.Trace(); });
  }
  void ClearTrace() {
    pty_->WithRadio([](SimulatedRadio& radio) { radio.ClearTrace(); });
  }
  // Looks into the simulated memory directly. No command crosses the wire for it, so it may stand
  // between an operation and a check of the trace.
  uint8_t Held(uint16_t address) {
    return pty_->WithRadio([address](SimulatedRadio& radio) { return radio.Peek(address); });
  }

  Com1Scope com1_;
  std::unique_ptr<PtyRadio> pty_;
};

TEST_F(PtyRadioLinkTest, ReadsAByteWithTheWireBytesOfAReadCommand) {
  SimulatedRadio radio = PatternRadio();
  // Differs from the pattern value 0x04 on purpose of the check below: the address byte sent is
  // 0x04 as well, and an echo of it could otherwise pass for the data.
  radio.Memory()[4] = 0x12;
  StartRadio(radio);
  uint8_t byte = 0;
  EXPECT_EQ(read_radio_byte(0x0004, byte), LINK_OK);
  EXPECT_EQ(byte, 0x12);
  // The link sends one byte and waits for its reply before the next. 0x1B opens the command, then
  // come the high and the low byte of the address. The third reply is the data itself, with no
  // acknowledgement before it.
  EXPECT_EQ(Trace(), (std::vector<WireByte>{to_radio(0x1B), from_radio(0x06), to_radio(0x00), from_radio(0x06),
                                            to_radio(0x04), from_radio(0x12)}));
}

TEST_F(PtyRadioLinkTest, WritesAByteWithTheWireBytesOfAWriteCommand) {
  StartRadio();
  EXPECT_EQ(write_radio_byte(0x0123, 0x42), LINK_OK);
  // A write sets bit 7 of the high address byte: 0x0123 goes out as 0x81, 0x23. The data byte
  // follows as a fourth exchange, and here all four replies are acknowledgements.
  EXPECT_EQ(Trace(), (std::vector<WireByte>{to_radio(0x1B), from_radio(0x06), to_radio(0x81), from_radio(0x06),
                                            to_radio(0x23), from_radio(0x06), to_radio(0x42),
                                            from_radio(0x06)}));
  EXPECT_EQ(Held(0x0123), 0x42);
  EXPECT_EQ(Held(0x0023), 0x23);  // the write flag is not part of the address
  uint8_t byte = 0;
  EXPECT_EQ(read_radio_byte(0x0123, byte), LINK_OK);
  EXPECT_EQ(byte, 0x42);
}

TEST_F(PtyRadioLinkTest, ReadsTheControlProgramCodeAndTheHardwareCode) {
  SimulatedRadio radio = PatternRadio();
  // The control program code is kept apart from Memory(), although the link reads it with the same
  // command at addresses of its own.
  radio.Code() = {0x21, 0x60, 0x03};
  radio.Memory()[HARDWARE_CODE_ADDRESS] = 0x4A;
  radio.Memory()[HARDWARE_CODE_ADDRESS + 1] = 0x17;
  StartRadio(radio);
  std::vector<uint8_t> code(3);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(read_radio_byte(CONTROL_CODE_ADDRESS + i, code[i]), LINK_OK);
  EXPECT_EQ(code, (std::vector<uint8_t>{0x21, 0x60, 0x03}));
  // The three reads go to 0x7E01, 0x7E02 and 0x7E03. Bit 7 of 0x7E is clear, so the radio takes
  // them as reads.
  EXPECT_EQ(bytes_to_radio(Trace()),
            (std::vector<uint8_t>{0x1B, 0x7E, 0x01, 0x1B, 0x7E, 0x02, 0x1B, 0x7E, 0x03}));
  uint8_t high = 0, low = 0;
  EXPECT_EQ(read_radio_byte(HARDWARE_CODE_ADDRESS, high), LINK_OK);
  EXPECT_EQ(read_radio_byte(HARDWARE_CODE_ADDRESS + 1, low), LINK_OK);
  // The high byte is at the lower address: 0x4A * 256 + 0x17 = 0x4A17.
  EXPECT_EQ(high * 256 + low, 0x4A17);
}

// Bytes that a cooked terminal changes or swallows: ACK itself, NL, CR,
// XON, XOFF, and 0xFF, which marked input doubles.
class PtyTransparencyTest : public PtyRadioLinkTest, public testing::WithParamInterface<uint8_t> {};

TEST_P(PtyTransparencyTest, TheByteCrossesAsAddressAndAsDataBothWays) {
  const uint8_t value = GetParam();
  StartRadio();
  // The value becomes the low address byte. For 0x0A the address is 0x010A: the write sends 1B 81
  // 0A 0A and the read sends 1B 01 0A.
  const uint16_t address = static_cast<uint16_t>(0x0100 | value);
  ASSERT_EQ(write_radio_byte(address, value), LINK_OK);
  EXPECT_EQ(Held(address), value);
  // Starts as the complement of the value, so a read that reports success without storing anything
  // is noticed.
  uint8_t byte = static_cast<uint8_t>(~value);
  ASSERT_EQ(read_radio_byte(address, byte), LINK_OK);
  EXPECT_EQ(byte, value);
  const std::vector<uint8_t> expected_sent = {0x1B, 0x81, value, value, 0x1B, 0x01, value};
  EXPECT_EQ(bytes_to_radio(Trace()), expected_sent);
  // Bit 7 of the high address byte means write, so 0xFF cannot take part as the high byte of a
  // read.
  if (value < 0x80) {
    // And as the high byte of an address (nothing is there: it reads 0xFF).
    ClearTrace();
    ASSERT_EQ(read_radio_byte(static_cast<uint16_t>(value << 8), byte), LINK_OK);
    EXPECT_EQ(byte, 0xFF);
    EXPECT_EQ(bytes_to_radio(Trace()), (std::vector<uint8_t>{0x1B, value, 0x00}));
  }
}

INSTANTIATE_TEST_SUITE_P(Bytes, PtyTransparencyTest, testing::Values(0x06, 0x0A, 0x0D, 0x11, 0x13, 0xFF),
                         [](const testing::TestParamInfo<uint8_t>& p) {
                           // gtest accepts letters, digits and underscores in a parameter name.
                           // The two half bytes index the digits: 0x0A gives 0 and 10, hence x0A.
                           static const char HEX[] = "0123456789ABCDEF";
                           return std::string("x") + HEX[p.param >> 4] + HEX[p.param & 0x0F];
                         });

// A fault, the operation it meets, and how many bytes the radio got before
// the link gave up.
struct FaultCase {
  const char* name;
  testradio::RadioFaults faults;
  bool write;
  // Equals the exchange at which the fault sits, because the next byte waits for a good reply. A
  // write to 0x0123 with a wrong third acknowledgement has sent 1B 81 23, and its data byte stays
  // unsent.
  size_t bytes_sent;
};
// gtest finds this by argument-dependent lookup, so it has to be in the namespace of the type.
// Without it a failure message would show the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// The position counts the replies within one command from 1. In a write, 1 to 3 answer 0x1B and
// the two address bytes, and 4 answers the data.
testradio::RadioFaults wrong_ack_at(int position) {
  testradio::RadioFaults faults;
  faults.wrong_ack_position = position;
  return faults;
}

class PtyFaultTest : public PtyRadioLinkTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(PtyFaultTest, FailsWithTwoAndSendsNothingMore) {
  const FaultCase& c = GetParam();
  SimulatedRadio radio = PatternRadio();
  radio.Faults() = c.faults;
  // Silence has to be waited out to the end of a deadline, while a wrong acknowledgement is itself
  // a reply. Only the silent cases get the deadlines made for that.
  StartRadio(radio, c.faults.silent_from_exchange != 0 ? SILENT_RADIO_DEADLINES : PTY_DEADLINES);
  uint8_t byte = 0xAA;
  const int16_t status = c.write ? write_radio_byte(0x0123, 0x42) : read_radio_byte(0x0004, byte);
  EXPECT_EQ(status, LINK_FAILED);
  EXPECT_EQ(byte, 0xAA);  // a failed read stores nothing
  EXPECT_EQ(bytes_to_radio(Trace()).size(), c.bytes_sent);
  EXPECT_EQ(Held(0x0123), 0x23);  // a refused or unanswered write changes nothing
}

// A read has two acknowledgements and then data, so its wrong acknowledgements stop at position 2.
// A write has four, and the fourth is the one that would confirm the data.
INSTANTIATE_TEST_SUITE_P(
    Faults, PtyFaultTest,
    testing::Values(FaultCase{"ReadNoReply", testradio::silent_from(1), false, 1},
                    FaultCase{"ReadNoDataReply", testradio::silent_from(3), false, 3},
                    FaultCase{"WriteNoReply", testradio::silent_from(1), true, 1},
                    FaultCase{"WriteNoLastAck", testradio::silent_from(4), true, 4},
                    FaultCase{"ReadWrongAck1", wrong_ack_at(1), false, 1},
                    FaultCase{"ReadWrongAck2", wrong_ack_at(2), false, 2},
                    FaultCase{"WriteWrongAck1", wrong_ack_at(1), true, 1},
                    FaultCase{"WriteWrongAck2", wrong_ack_at(2), true, 2},
                    FaultCase{"WriteWrongAck3", wrong_ack_at(3), true, 3},
                    FaultCase{"WriteWrongAck4", wrong_ack_at(4), true, 4}),
    [](const testing::TestParamInfo<FaultCase>& p) { return std::string(p.param.name); });

TEST_F(PtyRadioLinkTest, AWaitForAnAcknowledgementThatNeverComesFails) {
  StartRadio(PatternRadio(), LinkDeadlines{});  // nothing was sent: nothing can come
  EXPECT_EQ(wait_for_ack(), LINK_FAILED);
}

TEST_F(PtyRadioLinkTest, AFaultInOneCommandLeavesTheOthersWhole) {
  SimulatedRadio radio = PatternRadio();
  // The position is counted within a command and the command from the start of the radio. The
  // first write passes whole; the second sends 1B 80 11, gets a wrong third reply and stops before
  // its data byte 0x66.
  radio.Faults().wrong_ack_position = 3;
  radio.Faults().wrong_ack_command = 2;
  StartRadio(radio);
  EXPECT_EQ(write_radio_byte(0x0010, 0x55), LINK_OK);
  EXPECT_EQ(write_radio_byte(0x0011, 0x66), LINK_FAILED);
  uint8_t byte = 0;
  // The failed write leaves no half command behind in the radio: the 0x1B of this read opens a new
  // command and is not stored as the data that was still due for 0x0011.
  EXPECT_EQ(read_radio_byte(0x0010, byte), LINK_OK);
  EXPECT_EQ(byte, 0x55);
  EXPECT_EQ(Held(0x0011), 0x11);
}

TEST_F(PtyRadioLinkTest, AChangedDataByteIsTakenAsItComes) {
  SimulatedRadio radio = PatternRadio();
  radio.Faults().changed_address = 0x0004;
  // The same value as an acknowledgement. The third reply of a read is taken as data whatever it
  // is, and the protocol has no check byte that could show the change.
  radio.Faults().changed_value = 0x06;
  StartRadio(radio);
  uint8_t byte = 0;
  EXPECT_EQ(read_radio_byte(0x0004, byte), LINK_OK);
  EXPECT_EQ(byte, 0x06);
  EXPECT_EQ(read_radio_byte(0x0005, byte), LINK_OK);
  EXPECT_EQ(byte, 0x05);
}

// The lead pulled out in the middle of a command: the operation fails,
// says why, and so does every one after it, also once the port is closed.
TEST_F(PtyRadioLinkTest, AHangUpFailsTheOperationWithItsReason) {
  SimulatedRadio radio = PatternRadio();
  // The third exchange of a read is the one that brings the data, so 1B 00 04 has gone out when
  // the line drops.
  radio.Faults().hang_up_at_exchange = 3;
  StartRadio(radio);
  uint8_t byte = 0xAA;
  EXPECT_EQ(read_radio_byte(0x0004, byte), LINK_FAILED);
  EXPECT_EQ(byte, 0xAA);
  const std::string reason = pty_->DevicePath() + ": the line was hung up";
  EXPECT_EQ(radio_port_error(), reason);
  EXPECT_EQ(write_radio_byte(0x0004, 0x42), LINK_FAILED);
  EXPECT_EQ(wait_for_ack(), LINK_FAILED);
  close_radio_port();
  EXPECT_EQ(radio_port_error(), reason);
  // Still the three bytes of the first read. The write and the wait after the hang-up brought
  // nothing more to the radio.
  EXPECT_EQ(bytes_to_radio(Trace()), (std::vector<uint8_t>{0x1B, 0x00, 0x04}));
}

TEST_F(PtyRadioLinkTest, ThePortOpensAgainAfterItIsClosed) {
  StartRadio();
  close_radio_port();
  // A second close has no effect. The fixture relies on this too, since TearDown and Com1Scope
  // both close the port.
  close_radio_port();
  EXPECT_FALSE(is_radio_port_open());
  uint8_t byte = 0;
  // An operation on a closed port fails; it does not open the port by itself.
  EXPECT_EQ(read_radio_byte(0x0004, byte), LINK_FAILED);
  // The radio has kept running on its pseudo-terminal, so the same device path serves for the
  // second open.
  ASSERT_TRUE(open_radio_port()) << radio_port_error();
  EXPECT_EQ(read_radio_byte(0x0004, byte), LINK_OK);
  EXPECT_EQ(byte, 0x04);
}

TEST(RadioPortOpenTest, AMissingDeviceIsAFailedOpenWithItsReason) {
  Com1Scope com1;
  com1.Point("/dev/no-such-serial-lead");
  EXPECT_FALSE(open_radio_port());
  // The reason is the device path, a colon and the system's text for the error. strerror supplies
  // that text here as well, so the check does not depend on its wording.
  EXPECT_EQ(radio_port_error(), std::string("/dev/no-such-serial-lead: ") + std::strerror(ENOENT));
  EXPECT_FALSE(is_radio_port_open());
  uint8_t byte = 0x5A;
  EXPECT_EQ(read_radio_byte(0x0004, byte), LINK_FAILED);
  EXPECT_EQ(byte, 0x5A);
  EXPECT_EQ(write_radio_byte(0x0004, 0x00), LINK_FAILED);
  EXPECT_EQ(wait_for_ack(), LINK_FAILED);
}

// ---------------------------------------------------------------------------
// The fake device

class FakeRadioLinkTest : public testing::Test {
 protected:
  // Leaves the port closed and the radio unattached, because tests first set faults, a far end of
  // their own or a failing open. With the factory in place no real device is opened: the path
  // serves as a name that comes back in OpenedPath and in the reasons.
  void SetUp() override {
    for (int i = 0; i < testradio::EEPROM_SIZE; ++i) radio_.Memory()[i] = static_cast<uint8_t>(i);
    platform::SetSerialPortFactory(device_.Factory());
    com1_.Point("/dev/ttyS7");
  }
  void Open() { ASSERT_TRUE(open_radio_port()) << radio_port_error(); }

  Com1Scope com1_;
  FakeSerialDevice device_;
  SimulatedRadio radio_;
};

TEST_F(FakeRadioLinkTest, OpensCom1WithTheRadiosLineAndClosesIt) {
  Open();
  EXPECT_EQ(device_.OpenedPath(), "/dev/ttyS7");
  EXPECT_TRUE(device_.DtrRtsOn());
  // 4800 baud with 8 data bits, no parity and 2 stop bits. With the start bit that is 11 bits a
  // byte, or about 2.3 ms.
  EXPECT_EQ(device_.Line(), (platform::SerialLine{4800, 8, platform::Parity::None, 2, true}));
  close_radio_port();
  EXPECT_FALSE(device_.IsOpen());
  EXPECT_EQ(device_.Closes(), 1);
}

TEST_F(FakeRadioLinkTest, AFailedOpenKeepsTheDevicesReason) {
  device_.FailOpen(std::strerror(EACCES));
  EXPECT_FALSE(open_radio_port());
  EXPECT_EQ(radio_port_error(), std::string("/dev/ttyS7: ") + std::strerror(EACCES));
  EXPECT_EQ(write_radio_byte(0x0004, 0x00), LINK_FAILED);
}

TEST_F(FakeRadioLinkTest, TheSimulatedRadioAnswersInProcess) {
  testradio::attach_radio_to_fake_device(radio_, device_);
  Open();
  for (uint16_t address = 0x01F0; address < 0x0200; ++address) {
    // 0x01F0 gets 0x0F where the pattern holds 0xF0. A byte never equals 0xFF minus itself, so a
    // write that did not arrive would show in the second loop.
    ASSERT_EQ(write_radio_byte(address, static_cast<uint8_t>(0xFF - (address & 0xFF))), LINK_OK);
  }
  for (uint16_t address = 0x01F0; address < 0x0200; ++address) {
    uint8_t byte = 0;
    ASSERT_EQ(read_radio_byte(address, byte), LINK_OK);
    EXPECT_EQ(byte, 0xFF - (address & 0xFF));
  }
  // Every wait had its deadline: one output and one input wait per byte.
  EXPECT_EQ(device_.OutputWaits(), std::vector<int>(16 * 7, SEND_DEADLINE_MS));
  EXPECT_EQ(device_.InputWaits(), std::vector<int>(16 * 7, REPLY_DEADLINE_MS));
}

TEST_F(FakeRadioLinkTest, StaleInputShiftsTheRepliesUntilDiscarded) {
  testradio::attach_radio_to_fake_device(radio_, device_);
  Open();
  uint8_t byte = 0;
  // The read takes this byte as the answer to its 0x1B. The radio's first acknowledgement then
  // answers the high address byte and its second one is returned as data. The status is still
  // LINK_OK, so nothing tells the caller of the shift.
  device_.QueueInput(0x06);  // a late reply of an earlier exchange
  EXPECT_EQ(read_radio_byte(0x0004, byte), LINK_OK);
  EXPECT_EQ(byte, 0x06);  // one step out: the acknowledgement taken as data
  device_.QueueInput(0x06);
  // Two bytes are waiting by now: the real data 0x04 that the shifted read left behind, and the
  // 0x06 just queued. One discard drops both, and the next read is in step again.
  discard_radio_input();
  EXPECT_EQ(device_.Discards(), 1);
  EXPECT_EQ(read_radio_byte(0x0005, byte), LINK_OK);
  EXPECT_EQ(byte, 0x05);
}

// A reply that arrives with a line error, at each reply of a command.
struct LineErrorCase {
  const char* name;
  bool write;
  // Counts the replies from 1. The third one of a read is its data byte.
  int position;
};
void PrintTo(const LineErrorCase& c, std::ostream* os) { *os << c.name; }

class FakeLineErrorTest : public FakeRadioLinkTest, public testing::WithParamInterface<LineErrorCase> {};

TEST_P(FakeLineErrorTest, ALineErrorFailsTheOperation) {
  const LineErrorCase& c = GetParam();
  int exchange = 0;
  // Stands in for attach_radio_to_fake_device, because the error belongs to the line and not to
  // the radio: the radio gives the right reply, and the chosen one is queued as damaged. The
  // lambda refers to locals of this test, so bytes may be sent only while its body runs.
  device_.SetPeer([&](uint8_t sent, FakeSerialDevice& far_end) {
    const std::optional<uint8_t> reply = radio_.Receive(sent);
    if (!reply) return;
    if (++exchange == c.position) {
      far_end.QueueLineError(*reply);  // the right byte, badly framed
    } else {
      far_end.QueueInput(*reply);
    }
  });
  Open();
  uint8_t byte = 0xAA;
  EXPECT_EQ(c.write ? write_radio_byte(0x0123, 0x42) : read_radio_byte(0x0004, byte), LINK_FAILED);
  EXPECT_EQ(byte, 0xAA);
  // One byte sent for each reply up to the damaged one, and nothing after it.
  EXPECT_EQ(device_.Sent().size(), static_cast<size_t>(c.position));
}

INSTANTIATE_TEST_SUITE_P(Positions, FakeLineErrorTest,
                         testing::Values(LineErrorCase{"Read1", false, 1}, LineErrorCase{"Read2", false, 2},
                                         LineErrorCase{"ReadData", false, 3}, LineErrorCase{"Write1", true, 1},
                                         LineErrorCase{"Write2", true, 2}, LineErrorCase{"Write3", true, 3},
                                         LineErrorCase{"Write4", true, 4}),
                         [](const testing::TestParamInfo<LineErrorCase>& p) { return std::string(p.param.name); });

// A radio that stops answering and one whose lead is pulled both fail the
// operation; only the pulled lead has a reason to show, and nothing more is
// sent to it.
struct LostRadioCase {
  const char* name;
  testradio::RadioFaults faults;
  // Empty when there is nothing to report; the test below also tells the two cases apart by this.
  const char* reason;
};
void PrintTo(const LostRadioCase& c, std::ostream* os) { *os << c.name; }

class FakeLostRadioTest : public FakeRadioLinkTest, public testing::WithParamInterface<LostRadioCase> {};

TEST_P(FakeLostRadioTest, TheOperationFailsWithTheReasonThereIs) {
  const LostRadioCase& c = GetParam();
  radio_.Faults() = c.faults;
  testradio::attach_radio_to_fake_device(radio_, device_);
  Open();
  uint8_t byte = 0xAA;
  EXPECT_EQ(read_radio_byte(0x0004, byte), LINK_FAILED);
  EXPECT_EQ(radio_port_error(), c.reason);
  EXPECT_EQ(write_radio_byte(0x0004, 0x42), LINK_FAILED);
  const bool hung_up = *c.reason != '\0';
  // The read stops at its second byte in both cases, after 1B 00. The write that follows adds its
  // 0x1B for the silent radio, which makes three, and nothing on a line known to be hung up.
  EXPECT_EQ(device_.Sent().size(), hung_up ? 2u : 3u);  // silence still takes the next command's first byte
  close_radio_port();
  EXPECT_EQ(radio_port_error(), c.reason);
  Open();  // a new transfer starts without the old reason
  EXPECT_EQ(radio_port_error(), "");
}

testradio::RadioFaults hang_up_at(long exchange) {
  testradio::RadioFaults faults;
  faults.hang_up_at_exchange = exchange;
  return faults;
}

INSTANTIATE_TEST_SUITE_P(Faults, FakeLostRadioTest,
                         testing::Values(LostRadioCase{"Silent", testradio::silent_from(2), ""},
                                         LostRadioCase{"HangUp", hang_up_at(2), "/dev/ttyS7: the line was hung up"}),
                         [](const testing::TestParamInfo<LostRadioCase>& p) { return std::string(p.param.name); });

struct HeldOutputCase {
  const char* name;
  // Selects one of two ways to hold the output: the CTS signal off, or, when false, output that is
  // stuck for no such reason.
  bool cts_off;
};
void PrintTo(const HeldOutputCase& c, std::ostream* os) { *os << c.name; }

class FakeHeldOutputLinkTest : public FakeRadioLinkTest, public testing::WithParamInterface<HeldOutputCase> {};

TEST_P(FakeHeldOutputLinkTest, TheOutputWaitEndsAtItsDeadlineAndTheByteFails) {
  testradio::attach_radio_to_fake_device(radio_, device_);
  if (GetParam().cts_off) {
    device_.SetCts(false);
  } else {
    device_.SetOutputStuck(true);
  }
  Open();
  EXPECT_EQ(write_radio_byte(0x0123, 0x42), LINK_FAILED);
  EXPECT_TRUE(device_.Sent().empty());
  // A single wait: the link gives up on the first byte and neither repeats it nor tries the next
  // one.
  EXPECT_EQ(device_.OutputWaits(), std::vector<int>{SEND_DEADLINE_MS});
  EXPECT_TRUE(device_.InputWaits().empty());  // no reply is waited for a byte that never left
  EXPECT_EQ(radio_.Exchanges(), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, FakeHeldOutputLinkTest,
                         testing::Values(HeldOutputCase{"CtsOff", true}, HeldOutputCase{"Stuck", false}),
                         [](const testing::TestParamInfo<HeldOutputCase>& p) { return std::string(p.param.name); });

// An image write that stops at a failed byte leaves the radio partly
// programmed only when the radio acknowledged a byte of that write before:
// a byte whose data went out unacknowledged is not one it took.
struct ImageWriteCase {
  const char* name;
  testradio::RadioFaults faults;
  // The image byte at which the write starts. The commands of a fault are counted from there:
  // starting at 200, command 2 writes byte 201.
  uint16_t first;
  int16_t status;
  bool partly;
};
void PrintTo(const ImageWriteCase& c, std::ostream* os) { *os << c.name; }

// Reply 4 of a write answers its data byte. An image write uses one command a byte, so when it
// starts at 0, command 256 is the one for address 255, the last.
testradio::RadioFaults wrong_data_ack_in(long command) {
  testradio::RadioFaults faults = wrong_ack_at(4);
  faults.wrong_ack_command = command;
  return faults;
}

class FakeImageWriteTest : public FakeRadioLinkTest, public testing::WithParamInterface<ImageWriteCase> {};

TEST_P(FakeImageWriteTest, ThePartlyProgrammedRadioIsKnownUntilTheNextOpen) {
  const ImageWriteCase& c = GetParam();
  radio_.Faults() = c.faults;
  testradio::attach_radio_to_fake_device(radio_, device_);
  Open();
  const EepromImage image;  // 256 bytes in use: the nine-channel configuration
  // The port and the partly programmed state are separate: the state is checked after the write,
  // again after the close, and is gone after the next open.
  EXPECT_EQ(write_image_bytes(image, c.first), c.status);
  EXPECT_EQ(radio_partly_programmed(), c.partly);
  close_radio_port();  // the message comes after the transfer has closed the port
  EXPECT_EQ(radio_partly_programmed(), c.partly);
  Open();
  EXPECT_FALSE(radio_partly_programmed());
}

// A byte takes 4 exchanges, so exchange 4 * 100 + 1 = 401 opens the command for address 100, with
// bytes 0 to 99 acknowledged. Failing at byte 200 as the first of its write counts as not partly
// programmed; failing one byte later does, because byte 200 was taken.
INSTANTIATE_TEST_SUITE_P(
    Faults, FakeImageWriteTest,
    testing::Values(ImageWriteCase{"EveryByteAcknowledged", {}, 0, LINK_OK, false},
                    ImageWriteCase{"SilentFromTheFirstExchange", testradio::silent_from(1), 0, LINK_FAILED, false},
                    ImageWriteCase{"FirstDataByteUnacknowledged", wrong_data_ack_in(1), 0, LINK_FAILED, false},
                    ImageWriteCase{"SilentFromByte100", testradio::silent_from(4 * 100 + 1), 0, LINK_FAILED, true},
                    ImageWriteCase{"LastByteUnacknowledged", wrong_data_ack_in(256), 0, LINK_FAILED, true},
                    ImageWriteCase{"FromByte200FailingAtItsFirst", wrong_data_ack_in(1), 200, LINK_FAILED, false},
                    ImageWriteCase{"FromByte200FailingAtItsSecond", wrong_data_ack_in(2), 200, LINK_FAILED, true}),
    [](const testing::TestParamInfo<ImageWriteCase>& p) { return std::string(p.param.name); });

// Within one open, each image write tells of itself: a write that fails
// part-way, then one that succeeds, then one refused at its first byte.
TEST_F(FakeRadioLinkTest, EachImageWriteReplacesWhatTheLastOneLeft) {
  testradio::attach_radio_to_fake_device(radio_, device_);
  Open();
  EepromImage image;
  // The fake device works on radio_ itself, so faults can be changed between writes. With command
  // 11 at fault, ten bytes are acknowledged before the write stops.
  radio_.Faults() = wrong_data_ack_in(11);
  EXPECT_EQ(write_image_bytes(image, 0), LINK_FAILED);
  EXPECT_TRUE(radio_partly_programmed());
  radio_.Faults() = {};
  EXPECT_EQ(write_image_bytes(image, 0), LINK_OK);
  EXPECT_FALSE(radio_partly_programmed());
  // Refuses the 0x1B of the first command, so no byte of this write is taken. The state has to
  // come out false, whatever the first write left.
  radio_.Faults() = wrong_ack_at(1);
  EXPECT_EQ(write_image_bytes(image, 0), LINK_FAILED);
  EXPECT_FALSE(radio_partly_programmed());
}

// A failed open starts a transfer too: it leaves nothing of an earlier one.
TEST_F(FakeRadioLinkTest, AFailedOpenIsNotPartlyProgrammed) {
  // Exchange 41 opens the eleventh write command, so ten bytes have been acknowledged by then.
  radio_.Faults() = testradio::silent_from(4 * 10 + 1);
  testradio::attach_radio_to_fake_device(radio_, device_);
  Open();
  EXPECT_EQ(write_image_bytes(EepromImage{}, 0), LINK_FAILED);
  // Has to hold before the failed open, or the last check would pass without showing that anything
  // was cleared.
  ASSERT_TRUE(radio_partly_programmed());
  device_.FailOpen(std::strerror(ENOENT));
  // The earlier port has not been closed here: the call makes a fresh attempt even so, and reports
  // its failure.
  EXPECT_FALSE(open_radio_port());
  EXPECT_FALSE(radio_partly_programmed());
}

// ---------------------------------------------------------------------------
// The testradio program

std::string read_file(const std::string& path) {
  // A file that does not exist gives an empty string, not an error. The loops that wait for
  // testradio's files count on that.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs testradio with its files in a temporary directory.
class TestRadioProgram {
 public:
  TestRadioProgram() {
    // mkdtemp writes the final name into this array, so it cannot be a string literal. If it
    // fails, dir_ stays empty and the destructor removes nothing.
    char pattern[] = "/tmp/testradio-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made != nullptr) dir_ = made;
  }
  ~TestRadioProgram() {
    // The program may still write its files while it ends, so it has to be gone before the
    // directory is removed. The error_code form of remove_all reports a failure without throwing,
    // as a destructor needs.
    Stop();
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  TestRadioProgram(const TestRadioProgram&) = delete;
  TestRadioProgram& operator=(const TestRadioProgram&) = delete;

  std::string File(const std::string& name) const { return dir_ + "/" + name; }

  // Starts the program and waits for the path it reports.
  bool Start(std::vector<std::string> arguments) {
    // The program's own path goes first as argv[0], followed by the options common to these tests
    // and then those of the caller.
    arguments.insert(arguments.begin(),
                     {WQ_TESTRADIO_PROGRAM, "--path-file", File("path"), "--command-timeout-ms",
                      std::to_string(PATIENT_RADIO.command_timeout_ms)});
    std::vector<char*> argv;
    // The pointers lead into the strings of arguments, which must not change from here until the
    // spawn. The null pointer after them ends the list.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is standard output. The child's output is dropped so that it does not mix with
    // the test's; the device path comes through the path file.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid_, WQ_TESTRADIO_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself and 0 for success.
    if (spawned != 0) return false;
    // 6000 tries with 5 ms between them wait about 30 seconds at least before Start gives up.
    for (int tries = 0; tries < 6000 && device_.empty(); ++tries) {
      std::string text = read_file(File("path"));
      // The newline at the end shows that the path is complete. Without it the file is missing or
      // half written, and it is read again after a pause.
      if (!text.empty() && text.back() == '\n') {
        device_ = text.substr(0, text.size() - 1);
      } else {
        usleep(5000);
      }
    }
    return !device_.empty();
  }
  const std::string& Device() const { return device_; }

  void Signal(int signal_number) const {
    // kill with a pid of -1 would signal every process the user may signal, so the value for "not
    // running" must not get through.
    if (pid_ > 0) kill(pid_, signal_number);
  }
  // Ends the program as SIGTERM does; its exit status.
  int Stop() {
    // A second call finds nothing to end. The destructor can therefore follow a test that has
    // already stopped the program to check its status.
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // A program that the signal itself ended has no exit status and gives -1. A result of 0 thus
    // means that it caught SIGTERM and ended in its own way.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::string dir_;
  std::string device_;
  pid_t pid_ = -1;
};

TEST(TestRadioProgramTest, AnswersFromItsEepromFileAndSavesItBack) {
  // Declared first and so destroyed last: when a failed ASSERT leaves the test early, Com1Scope
  // closes the port before the program at its other end is stopped.
  TestRadioProgram program;
  std::string eeprom(testradio::EEPROM_SIZE, '\0');
  // The low byte of seven times the address: address 4 holds 28 (0x1C) and 0x123 holds 0xF5.
  // Neither is an address byte or the value written later.
  for (int i = 0; i < testradio::EEPROM_SIZE; ++i) eeprom[i] = static_cast<char>(i * 7);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the program starts and reads it.
  std::ofstream(program.File("radio.bin"), std::ios::binary) << eeprom;
  ASSERT_TRUE(program.Start({"--eeprom", program.File("radio.bin"), "--save", "--control-code", "21600", "--trace",
                             program.File("trace")}));
  Com1Scope com1;
  com1.Point(program.Device());
  LinkDeadlinesScope deadlines(PTY_DEADLINES);
  ASSERT_TRUE(open_radio_port()) << radio_port_error();

  uint8_t byte = 0;
  ASSERT_EQ(read_radio_byte(0x0004, byte), LINK_OK);
  EXPECT_EQ(byte, 28);
  std::vector<uint8_t> code(3);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(read_radio_byte(CONTROL_CODE_ADDRESS + i, code[i]), LINK_OK);
  // The digits of the option come back in pairs, 0x21 and 0x60, and a last byte of 0x00.
  EXPECT_EQ(code, (std::vector<uint8_t>{0x21, 0x60, 0x00}));
  ASSERT_EQ(write_radio_byte(0x0123, 0x42), LINK_OK);
  close_radio_port();

  // Saved on request while it runs, and again at exit.
  program.Signal(SIGUSR1);
  std::string saved;
  // The size is checked first, so that an empty or half-written file is not indexed at 0x123. That
  // byte was 0xF5 at the start, so 0x42 can come only from the save.
  for (int tries = 0; tries < 6000 && (saved.size() != eeprom.size() || saved[0x123] != 0x42); ++tries) {
    usleep(5000);
    saved = read_file(program.File("radio.bin"));
  }
  ASSERT_EQ(saved.size(), eeprom.size());
  EXPECT_EQ(saved[0x123], 0x42);
  EXPECT_EQ(program.Stop(), 0);
  std::string expected = eeprom;
  expected[0x123] = 0x42;
  // Compares the whole file after the program has ended: one byte has changed and the rest is as
  // it was.
  EXPECT_EQ(read_file(program.File("radio.bin")), expected);
  // Six lines of five characters, the first read command alone. The trace goes on with the later
  // commands, so just its beginning is compared.
  EXPECT_EQ(read_file(program.File("trace")).substr(0, 30), "> 1B\n< 06\n> 00\n< 06\n> 04\n< 1C\n");
}

struct ProgramFaultCase {
  const char* name;
  std::vector<std::string> arguments;
  bool write;
  int16_t status;
  uint8_t byte;  // what a successful read gives
  bool hung_up = false;
  bool silent = false;  // the radio stops answering
};
void PrintTo(const ProgramFaultCase& c, std::ostream* os) { *os << c.name; }

class TestRadioProgramFaultTest : public testing::TestWithParam<ProgramFaultCase> {};

TEST_P(TestRadioProgramFaultTest, TheOptionMakesItsFault) {
  const ProgramFaultCase& c = GetParam();
  TestRadioProgram program;
  ASSERT_TRUE(program.Start(c.arguments));
  Com1Scope com1;
  com1.Point(program.Device());
  LinkDeadlinesScope deadlines(c.silent ? SILENT_RADIO_DEADLINES : PTY_DEADLINES);
  ASSERT_TRUE(open_radio_port()) << radio_port_error();
  uint8_t byte = 0;
  EXPECT_EQ(c.write ? write_radio_byte(0x0004, 0x42) : read_radio_byte(0x0004, byte), c.status);
  // A write returns no byte, and the byte field means nothing for a failed read, so neither is
  // compared.
  if (!c.write && c.status == LINK_OK) {
    EXPECT_EQ(byte, c.byte);
  }
  // A hang-up is the one fault here that leaves a reason. Silence and a wrong acknowledgement fail
  // the operation with an empty one.
  EXPECT_EQ(radio_port_error(), c.hung_up ? program.Device() + ": the line was hung up" : "");
  close_radio_port();
  // A fault that was asked for is not an error of the program: it still ends with 0, also after a
  // hang-up.
  EXPECT_EQ(program.Stop(), 0);
}

// Without an EEPROM file address 4 reads 0xFF. Position 4 needs a write, since a read has three
// replies. The case with a fault in command 2 succeeds because the test sends a single command.
INSTANTIATE_TEST_SUITE_P(
    Options, TestRadioProgramFaultTest,
    testing::Values(ProgramFaultCase{"NoFault", {}, false, LINK_OK, 0xFF},
                    ProgramFaultCase{"SilentFromTheDataReply", {"--silent-from", "3"}, false, LINK_FAILED, 0, false,
                                     true},
                    ProgramFaultCase{"HangUpAtTheDataReply", {"--hang-up-at", "3"}, false, LINK_FAILED, 0, true},
                    ProgramFaultCase{"WrongAckAtThePosition", {"--wrong-ack-position", "4"}, true, LINK_FAILED, 0},
                    ProgramFaultCase{"WrongAckAtTheExchange", {"--wrong-ack-exchange", "2"}, false, LINK_FAILED, 0},
                    ProgramFaultCase{"WrongAckInALaterCommand", {"--wrong-ack-position", "1", "--wrong-ack-command", "2"},
                                     false, LINK_OK, 0xFF},
                    ProgramFaultCase{"ChangedByte", {"--change-byte", "4=3C"}, false, LINK_OK, 0x3C},
                    ProgramFaultCase{"SlowButInTime", {"--delay-us", "3000"}, false, LINK_OK, 0xFF}),
    [](const testing::TestParamInfo<ProgramFaultCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace personality
