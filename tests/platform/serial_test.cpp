// The serial port: the termios port against a small responder on a
// pseudo-terminal, the decoding of marked input, the factory, and the fake
// device's faults.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <ostream>

#include <gtest/gtest.h>

#include "platform/serial.h"
#include "platform/serial_fake.h"

namespace {

using platform::FakeSerialDevice;
using platform::MarkedInputDecoder;
using platform::ReceiveStatus;
using platform::SerialLine;
using platform::SerialPort;
using platform::SerialReceive;

// 4800 baud, 8 data bits, no parity, 2 stop bits; the last field asks for RTS/CTS flow control,
// which the raw line test sees as CRTSCTS.
constexpr SerialLine RADIO_LINE{4800, 8, platform::Parity::None, 2, true};
// For waits that are expected to run out, where the whole time is spent on each run.
constexpr int SHORT_DEADLINE_MS = 50;
// For replies that come: only a far end held up for this long fails them.
constexpr int REPLY_DEADLINE_MS = 10'000;
// Far beyond any test's time-out: a wait given it passes only by ending at
// once.
constexpr int ENDLESS_DEADLINE_MS = 600'000;

// ---------------------------------------------------------------------------
// Marked input

struct Entry {
  // One expected result of Take; for a line error, byte is the value that followed the marker.
  ReceiveStatus status;
  uint8_t byte;
};

struct DecodeCase {
  const char* name;
  // The split into chunks is part of the case: a marker may be cut between two reads, so the
  // decoder has to carry its state from one Feed to the next.
  std::vector<std::vector<uint8_t>> chunks;  // as the reads return them
  std::vector<Entry> expected;
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class MarkedInputTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(MarkedInputTest, DecodesChunksIntoBytesAndErrors) {
  const DecodeCase& c = GetParam();
  MarkedInputDecoder decoder;
  for (const auto& chunk : c.chunks) decoder.Feed(chunk.data(), chunk.size());
  int errors = 0;
  for (const Entry& e : c.expected) errors += e.status == ReceiveStatus::LineError;
  // LineErrors counts the errors still held in the decoder, not a running total: it matches the
  // table before the first Take and is back to 0 once all entries have been taken.
  EXPECT_EQ(decoder.LineErrors(), errors);
  ASSERT_EQ(decoder.Size(), c.expected.size());
  for (const Entry& e : c.expected) {
    SerialReceive got = decoder.Take();
    EXPECT_EQ(got.status, e.status);
    EXPECT_EQ(got.byte, e.byte);
  }
  EXPECT_EQ(decoder.Take().status, ReceiveStatus::Nothing);
  EXPECT_EQ(decoder.LineErrors(), 0);
}

constexpr ReceiveStatus B = ReceiveStatus::Byte;
constexpr ReceiveStatus E = ReceiveStatus::LineError;

// In marked input the driver sends a real 0xFF as FF FF, and a damaged byte X as FF 00 X. So FF 00
// FF is one error with byte 0xFF: the last FF belongs to the marker and starts nothing new. A lone
// FF at the end of a chunk gives no entry until the next byte decides its meaning, and FF 41,
// which is neither form, is kept as two data bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkedInputTest,
    testing::Values(
        DecodeCase{"Plain", {{0x06, 0x0A, 0x0D, 0x11, 0x13, 0x00}},
                   {{B, 0x06}, {B, 0x0A}, {B, 0x0D}, {B, 0x11}, {B, 0x13}, {B, 0x00}}},
        DecodeCase{"DoubledFF", {{0xFF, 0xFF, 0x06}}, {{B, 0xFF}, {B, 0x06}}},
        DecodeCase{"TwoFFs", {{0xFF, 0xFF, 0xFF, 0xFF}}, {{B, 0xFF}, {B, 0xFF}}},
        DecodeCase{"ErrorMarker", {{0x06, 0xFF, 0x00, 0x41, 0x07}}, {{B, 0x06}, {E, 0x41}, {B, 0x07}}},
        DecodeCase{"MarkedFF", {{0xFF, 0x00, 0xFF}}, {{E, 0xFF}}},
        DecodeCase{"Break", {{0xFF, 0x00, 0x00}}, {{E, 0x00}}},
        DecodeCase{"DoubledFFSplit", {{0x01, 0xFF}, {0xFF}}, {{B, 0x01}, {B, 0xFF}}},
        DecodeCase{"MarkerSplitThreeWays", {{0xFF}, {0x00}, {0x42}}, {{E, 0x42}}},
        DecodeCase{"PendingFFNotYetAByte", {{0x05, 0xFF}}, {{B, 0x05}}},
        DecodeCase{"StrayFFKeptAsData", {{0xFF, 0x41}}, {{B, 0xFF}, {B, 0x41}}}),
    [](const testing::TestParamInfo<DecodeCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// The termios port on a pseudo-terminal

// The far end of a pseudo-terminal: answers every byte it reads with what
// the script gives for it.
class PtyResponder {
 public:
  using Script = std::function<std::vector<uint8_t>(uint8_t)>;

  // A constructor cannot report failure here, so any step that fails leaves its descriptor at -1,
  // and Ready tells the fixture.
  PtyResponder() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0) return;
    path_ = name;
    // Held open so the master never sees a hang-up between ports.
    slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (slave_ >= 0 && tcgetattr(slave_, &tio) == 0) {
      // Raw mode from the start keeps the terminal from echoing or changing bytes before a port
      // has set its own line.
      cfmakeraw(&tio);
      tcsetattr(slave_, TCSANOW, &tio);
    }
    // The pipe exists to wake the responder thread, which otherwise sits in poll with no time
    // limit.
    if (pipe(stop_) != 0) stop_[0] = stop_[1] = -1;
  }
  ~PtyResponder() {
    // The thread must be joined before the descriptors it polls are closed.
    Stop();
    for (int fd : {master_, slave_, stop_[0], stop_[1]}) {
      if (fd >= 0) close(fd);
    }
  }

  bool Ready() const { return master_ >= 0 && slave_ >= 0 && stop_[0] >= 0; }
  const std::string& Path() const { return path_; }
  int Slave() const { return slave_; }

  void Start(Script script) {
    // The script is stored before the thread starts, as the thread reads it without a lock.
    script_ = std::move(script);
    thread_ = std::thread([this] { Run(); });
  }
  void Stop() {
    // Does nothing if no thread was started or it was joined before, so the destructor may call it
    // after a test already has. A thread that ended by itself is still joined here. The byte is
    // never read from the pipe, so one responder cannot be started a second time.
    if (!thread_.joinable()) return;
    const char quit = 'q';
    [[maybe_unused]] ssize_t ignored = write(stop_[1], &quit, 1);
    thread_.join();
  }
  // The lead pulled: the master side closed, which hangs up every open
  // slave, the one held here included.
  void HangUp() {
    // Joining first makes sure the thread is not using the master while it is closed.
    Stop();
    CloseMaster();
  }
  // Hangs up instead of answering this byte; before Start.
  void HangUpOn(uint8_t byte) { hang_up_on_ = byte; }
  // Bytes from the far end, unasked.
  void Send(const std::vector<uint8_t>& bytes) {
    // Works without Start: the bytes are written straight to the master, and a short write counts
    // as a failure.
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::vector<uint8_t> Received() const {
    std::vector<uint8_t> copy;
    // Call this after Stop, as joining the thread is what makes the bytes it stored visible here.
    for (size_t i = 0; i < received_count_.load(); ++i) copy.push_back(received_[i]);
    return copy;
  }

 private:
  void Run() {
    pollfd fds[2] = {{master_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    // The stop pipe is checked before the read, so a stop request ends the loop even when input is
    // still waiting. The loop also ends when the read or a reply fails, or on the byte chosen for
    // a hang-up.
    while (poll(fds, 2, -1) >= 0 && (fds[1].revents & POLLIN) == 0) {
      uint8_t buffer[256];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return;
      for (ssize_t i = 0; i < n; ++i) {
        // Bytes past the 4096 that fit are still answered but no longer recorded. Recording comes
        // before the hang-up check, so the byte that causes the hang-up is recorded too.
        if (received_count_ < received_.size()) received_[received_count_++] = buffer[i];
        if (buffer[i] == hang_up_on_) {
          CloseMaster();
          return;
        }
        const std::vector<uint8_t> reply = script_(buffer[i]);
        if (!reply.empty() && write(master_, reply.data(), reply.size()) < 0) return;
      }
    }
  }

  void CloseMaster() {
    if (master_ >= 0) close(master_);
    // With -1 here the destructor does not close the same number again, and Ready turns false.
    master_ = -1;
  }

  int master_ = -1;
  int slave_ = -1;
  int stop_[2] = {-1, -1};
  // An int, so that -1 can mean no byte: the values compared with it run from 0 to 255.
  int hang_up_on_ = -1;
  std::string path_;
  Script script_;
  std::thread thread_;
  std::array<uint8_t, 4096> received_{};
  std::atomic<size_t> received_count_{0};
};

class TermiosPortTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(responder_.Ready()) << std::strerror(errno);
    platform::SerialOpenResult opened = platform::OpenTermiosSerialPort(responder_.Path());
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_TRUE(opened.error.empty());
    port_ = std::move(opened.port);
    ASSERT_TRUE(port_->SetLine(RADIO_LINE));
  }

  // One byte out, and the reply as it was received.
  SerialReceive Exchange(uint8_t byte) {
    EXPECT_TRUE(port_->SendByte(byte));
    EXPECT_TRUE(port_->WaitOutputSent(REPLY_DEADLINE_MS));
    // The result is not checked here, because a wait that runs out shows in the reply as Nothing,
    // and the caller tests that status.
    port_->WaitInput(REPLY_DEADLINE_MS);
    return port_->ReceiveByte();
  }

  // Waits, without asserting on time, until the port holds this many entries.
  int WaitForEntries(int wanted) {
    int held = 0;
    for (int tries = 0; tries < 200 && held < wanted; ++tries) {
      port_->WaitInput(SHORT_DEADLINE_MS);
      held = port_->CountInput().bytes;
      // If some entries already wait, WaitInput may come back at once; the short sleep gives the
      // far end time instead of spinning. At 200 tries of about 51 ms each, the loop gives up
      // after some ten seconds.
      if (held < wanted) usleep(1000);
    }
    return held;
  }

  // Declared before port_, so it is destroyed after it, and the port closes while the far end
  // still exists.
  PtyResponder responder_;
  std::unique_ptr<SerialPort> port_;
};

TEST_F(TermiosPortTest, SetsARawLineWithMarkedErrors) {
  termios tio{};
  // Terminal settings belong to the device and not to a descriptor, so the responder's own slave
  // shows what SetLine did through the port.
  ASSERT_EQ(tcgetattr(responder_.Slave(), &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), B4800);
  EXPECT_EQ(cfgetispeed(&tio), B4800);
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(tio.c_cflag & PARENB, 0u);
  EXPECT_NE(tio.c_cflag & CSTOPB, 0u);
  EXPECT_NE(tio.c_cflag & CRTSCTS, 0u);
  EXPECT_NE(tio.c_cflag & CLOCAL, 0u);
  EXPECT_NE(tio.c_cflag & CREAD, 0u);
  EXPECT_NE(tio.c_iflag & PARMRK, 0u);
  EXPECT_NE(tio.c_iflag & INPCK, 0u);
  // Nothing may cook the bytes: no CR/NL mapping, no XON/XOFF, no echo, no
  // line editing, no output processing.
  for (tcflag_t flag : {ICRNL, INLCR, IGNCR, IXON, IXOFF, ISTRIP, IGNBRK, BRKINT, IGNPAR}) {
    EXPECT_EQ(tio.c_iflag & flag, 0u) << "iflag " << flag;
  }
  for (tcflag_t flag : {ICANON, ECHO, ISIG, IEXTEN}) EXPECT_EQ(tio.c_lflag & flag, 0u) << "lflag " << flag;
  EXPECT_EQ(tio.c_oflag & OPOST, 0u);
}

TEST_F(TermiosPortTest, EveryByteValueCrossesBothWaysUnchanged) {
  // The reply is the sent byte with all bits turned over, so a plain echo cannot pass. Sending
  // 0x00 brings back 0xFF, which the port must reduce from the doubled form to one byte.
  responder_.Start([](uint8_t byte) { return std::vector<uint8_t>{static_cast<uint8_t>(byte ^ 0xFF)}; });
  std::vector<uint8_t> expected_sent;
  for (int value = 0; value < 256; ++value) {
    const SerialReceive reply = Exchange(static_cast<uint8_t>(value));
    // An assertion that ends the test, as going on after a lost reply could cost the long deadline
    // for each of the remaining values.
    ASSERT_EQ(reply.status, ReceiveStatus::Byte) << "byte " << value;
    EXPECT_EQ(reply.byte, static_cast<uint8_t>(value ^ 0xFF)) << "byte " << value;
    expected_sent.push_back(static_cast<uint8_t>(value));
  }
  // Received is complete only once the responder thread has been joined.
  responder_.Stop();
  EXPECT_EQ(responder_.Received(), expected_sent);
}

TEST_F(TermiosPortTest, RunsOfFFFromTheFarEndStayWhole) {
  responder_.Send({0xFF, 0xFF, 0x06, 0xFF});
  // With marking on, these four bytes reach the port as seven, since each 0xFF is doubled. The
  // port must count them as four entries, none of them an error.
  ASSERT_EQ(WaitForEntries(4), 4);
  EXPECT_EQ(port_->CountInput().line_errors, 0);
  for (uint8_t expected : {0xFF, 0xFF, 0x06, 0xFF}) {
    const SerialReceive got = port_->ReceiveByte();
    EXPECT_EQ(got.status, ReceiveStatus::Byte);
    EXPECT_EQ(got.byte, expected);
  }
  EXPECT_EQ(port_->ReceiveByte().status, ReceiveStatus::Nothing);
}

TEST_F(TermiosPortTest, SilenceEndsTheWaitWithNothing) {
  EXPECT_FALSE(port_->WaitInput(SHORT_DEADLINE_MS));
  EXPECT_EQ(port_->CountInput().bytes, 0);
  EXPECT_EQ(port_->ReceiveByte().status, ReceiveStatus::Nothing);
}

TEST_F(TermiosPortTest, AMarkedLineErrorIsAFailedReceive) {
  // A pseudo-terminal makes no line errors; with marking switched off from
  // outside, the far end can write the marker the driver would make.
  termios tio{};
  ASSERT_EQ(tcgetattr(responder_.Slave(), &tio), 0);
  // With PARMRK still on, the driver would double the 0xFF sent below and the marker would arrive
  // as data. The change reaches the port because both descriptors share the terminal, while the
  // port's decoding stays as it was.
  tio.c_iflag &= ~static_cast<tcflag_t>(PARMRK);
  ASSERT_EQ(tcsetattr(responder_.Slave(), TCSANOW, &tio), 0);
  responder_.Send({0x06, 0xFF, 0x00, 0x41});
  // Four bytes make two entries: 0x06 as data, and FF 00 41 as one line error.
  ASSERT_EQ(WaitForEntries(2), 2);
  EXPECT_EQ(port_->CountInput().line_errors, 1);
  EXPECT_EQ(port_->ReceiveByte().status, ReceiveStatus::Byte);
  const SerialReceive marked = port_->ReceiveByte();
  EXPECT_EQ(marked.status, ReceiveStatus::LineError);
  EXPECT_EQ(marked.byte, 0x41);
}

TEST_F(TermiosPortTest, DiscardDropsWaitingInput) {
  responder_.Send({0x01, 0x02, 0x03});
  ASSERT_EQ(WaitForEntries(3), 3);
  port_->DiscardInput();
  EXPECT_EQ(port_->CountInput().bytes, 0);
  EXPECT_EQ(port_->ReceiveByte().status, ReceiveStatus::Nothing);
}

TEST_F(TermiosPortTest, CloseFlushesSoTheNextPortStartsEmpty) {
  responder_.Send({0x01, 0x02});
  ASSERT_EQ(WaitForEntries(2), 2);
  // The responder keeps the slave side open, so the terminal outlives this Close, and input left
  // in it would be met by the next port. The closed port itself must go on answering calls with
  // failure.
  port_->Close();
  EXPECT_FALSE(port_->SendByte(0x1B));
  EXPECT_FALSE(port_->WaitInput(SHORT_DEADLINE_MS));
  EXPECT_EQ(port_->ReceiveByte().status, ReceiveStatus::Nothing);

  platform::SerialOpenResult again = platform::OpenTermiosSerialPort(responder_.Path());
  ASSERT_TRUE(again) << again.error;
  EXPECT_FALSE(again.port->WaitInput(SHORT_DEADLINE_MS));
  EXPECT_EQ(again.port->CountInput().bytes, 0);
}

// The far end gone: hung up before the port sends, or on the byte it sent
// while it waits for the reply. A hung-up terminal stays ready for poll()
// and reads as end of file, which once made the wait spin for ever.
struct HangUpCase {
  const char* name;
  // False hangs up before the port sends; true lets one byte out and hangs up when the far end
  // reads it.
  bool while_waiting;
};
void PrintTo(const HangUpCase& c, std::ostream* os) { *os << c.name; }

class TermiosHangUpTest : public TermiosPortTest, public testing::WithParamInterface<HangUpCase> {};

TEST_P(TermiosHangUpTest, EveryWaitEndsAtOnceWithTheReason) {
  EXPECT_EQ(port_->Fault(), "");
  if (GetParam().while_waiting) {
    // Set before Start because the thread reads this value without a lock. The script answers
    // nothing, so only the hang-up can end the wait.
    responder_.HangUpOn(0x1B);
    responder_.Start([](uint8_t) { return std::vector<uint8_t>{}; });
  } else {
    responder_.HangUp();
  }
  // The send fails if the line is already gone, but succeeds when the byte itself sets off the
  // hang-up.
  EXPECT_EQ(port_->SendByte(0x1B), GetParam().while_waiting);
  EXPECT_FALSE(port_->WaitInput(ENDLESS_DEADLINE_MS));
  EXPECT_EQ(port_->Fault(), responder_.Path() + ": the line was hung up");
  // And from now on everything fails at once.
  EXPECT_FALSE(port_->SendByte(0x1B));
  EXPECT_FALSE(port_->WaitOutputSent(ENDLESS_DEADLINE_MS));
  EXPECT_EQ(port_->CountOutput(), -1);
  EXPECT_FALSE(port_->WaitInput(ENDLESS_DEADLINE_MS));
  EXPECT_EQ(port_->ReceiveByte().status, ReceiveStatus::Nothing);
  EXPECT_FALSE(port_->SetLine(RADIO_LINE));
  // The failed calls in between must not replace the first reason with one of their own.
  EXPECT_EQ(port_->Fault(), responder_.Path() + ": the line was hung up");
}

INSTANTIATE_TEST_SUITE_P(Cases, TermiosHangUpTest,
                         testing::Values(HangUpCase{"BeforeTheSend", false}, HangUpCase{"WhileWaiting", true}),
                         [](const testing::TestParamInfo<HangUpCase>& p) { return std::string(p.param.name); });

TEST_F(TermiosPortTest, RefusesALineItCannotSet) {
  // Each try starts again from the good line with one field wrong, so a refusal can come from that
  // field alone. Termios has no constant for 4801 baud, and its single CSTOPB bit can say only one
  // or two stop bits.
  SerialLine odd = RADIO_LINE;
  odd.baud = 4801;
  EXPECT_FALSE(port_->SetLine(odd));
  odd = RADIO_LINE;
  odd.stop_bits = 3;
  EXPECT_FALSE(port_->SetLine(odd));
}

struct OpenFailureCase {
  const char* name;
  const char* path;
  int error;
};
void PrintTo(const OpenFailureCase& c, std::ostream* os) { *os << c.name; }

class TermiosOpenFailureTest : public testing::TestWithParam<OpenFailureCase> {};

TEST_P(TermiosOpenFailureTest, GivesTheReason) {
  const OpenFailureCase& c = GetParam();
  platform::SerialOpenResult opened = platform::OpenTermiosSerialPort(c.path);
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.port, nullptr);
  // The message is the path, a colon and the system's text for the errno value in the table.
  EXPECT_EQ(opened.error, std::string(c.path) + ": " + std::strerror(c.error));
}

// The cases fail at different points: the first path does not exist, a directory cannot be opened
// for writing, and /dev/null opens but is refused because it is not a terminal.
INSTANTIATE_TEST_SUITE_P(Cases, TermiosOpenFailureTest,
                         testing::Values(OpenFailureCase{"Missing", "/dev/no-such-serial-port", ENOENT},
                                         OpenFailureCase{"Directory", "/", EISDIR},
                                         OpenFailureCase{"NotATerminal", "/dev/null", ENOTTY}),
                         [](const testing::TestParamInfo<OpenFailureCase>& p) {
                           return std::string(p.param.name);
                         });

// ---------------------------------------------------------------------------
// The COM1 setting and the factory

class SerialSettingTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* value = std::getenv("ZLP_COM1");
    // Copied into a string, since a later setenv or unsetenv may make the pointer from getenv
    // invalid. had_ records whether the variable was set at all, so that TearDown can choose
    // between setting and removing it.
    if (value != nullptr) saved_ = value;
    had_ = value != nullptr;
  }
  void TearDown() override {
    if (had_) {
      setenv("ZLP_COM1", saved_.c_str(), 1);
    } else {
      unsetenv("ZLP_COM1");
    }
    // Removes any factory a test has left installed, so that later tests open real ports again.
    platform::SetSerialPortFactory(nullptr);
  }
  std::string saved_;
  bool had_ = false;
};

TEST_F(SerialSettingTest, Com1IsTheSettingElseTheFirstSerialPort) {
  unsetenv("ZLP_COM1");
  EXPECT_EQ(platform::Com1DevicePath(), "/dev/ttyS0");
  setenv("ZLP_COM1", "", 1);
  EXPECT_EQ(platform::Com1DevicePath(), "/dev/ttyS0");
  setenv("ZLP_COM1", "/dev/ttyUSB0", 1);
  EXPECT_EQ(platform::Com1DevicePath(), "/dev/ttyUSB0");
}

TEST_F(SerialSettingTest, AnInstalledFactoryOpensPortsUntilRemoved) {
  // Declared outside the block so that it outlives both the factory and the port opened from it,
  // and can still be asked for its counts afterwards.
  FakeSerialDevice device;
  {
    platform::ScopedSerialPortFactory scope(device.Factory());
    platform::SerialOpenResult opened = platform::OpenSerialPort("/dev/no-such-serial-port");
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_EQ(device.OpenedPath(), "/dev/no-such-serial-port");
    EXPECT_TRUE(device.IsOpen());
  }
  // The same path that the fake accepted now goes to the termios port and fails because it does
  // not exist. The fake's count of opens stays at 1, which shows that it was not asked.
  platform::SerialOpenResult termios = platform::OpenSerialPort("/dev/no-such-serial-port");
  EXPECT_FALSE(termios);
  EXPECT_NE(termios.error.find(std::strerror(ENOENT)), std::string::npos);
  EXPECT_EQ(device.Opens(), 1);
}

// ---------------------------------------------------------------------------
// The fake device

class FakePortTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::SerialOpenResult opened = device_.Open("/dev/fake");
    ASSERT_TRUE(opened);
    port_ = std::move(opened.port);
  }
  // Must come before port_: members are destroyed in reverse order, so the port is gone before the
  // device it was opened from.
  FakeSerialDevice device_;
  std::unique_ptr<SerialPort> port_;
};

TEST_F(FakePortTest, OpensWithDtrAndRtsAndKeepsTheLine) {
  EXPECT_TRUE(device_.IsOpen());
  EXPECT_TRUE(device_.DtrRtsOn());
  EXPECT_TRUE(port_->SetLine(RADIO_LINE));
  EXPECT_EQ(device_.Line(), RADIO_LINE);
  port_->Close();
  EXPECT_FALSE(device_.IsOpen());
  EXPECT_FALSE(device_.DtrRtsOn());
  EXPECT_EQ(device_.Closes(), 1);
  port_.reset();  // a closed port is not closed again
  EXPECT_EQ(device_.Closes(), 1);
}

TEST_F(FakePortTest, APeerSeesEachByteAndQueuesReplies) {
  std::vector<uint8_t> seen;
  // The peer runs for each byte that gets out and may queue input through its second argument,
  // which is how a reply is ready by the time of the WaitInput below. It refers to the local seen,
  // so nothing may be sent once the test body has ended.
  device_.SetPeer([&seen](uint8_t byte, FakeSerialDevice& far_end) {
    seen.push_back(byte);
    far_end.QueueInput(0x06);
  });
  for (uint8_t byte : {0x1B, 0x00, 0x04}) {
    ASSERT_TRUE(port_->SendByte(byte));
    EXPECT_TRUE(port_->WaitOutputSent(SHORT_DEADLINE_MS));
    ASSERT_TRUE(port_->WaitInput(SHORT_DEADLINE_MS));
    const SerialReceive reply = port_->ReceiveByte();
    EXPECT_EQ(reply.status, ReceiveStatus::Byte);
    EXPECT_EQ(reply.byte, 0x06);
  }
  EXPECT_EQ(seen, (std::vector<uint8_t>{0x1B, 0x00, 0x04}));
  EXPECT_EQ(device_.Sent(), seen);
  // The fake keeps the deadline of each output wait, so callers can be checked for the time-out
  // they pass, not only for the result.
  EXPECT_EQ(device_.OutputWaits(), (std::vector<int>{SHORT_DEADLINE_MS, SHORT_DEADLINE_MS, SHORT_DEADLINE_MS}));
}

TEST_F(FakePortTest, SilenceEndsEveryWaitWithNothing) {
  ASSERT_TRUE(port_->SendByte(0x1B));
  EXPECT_TRUE(port_->WaitOutputSent(SHORT_DEADLINE_MS));
  EXPECT_FALSE(port_->WaitInput(SHORT_DEADLINE_MS));
  EXPECT_EQ(port_->ReceiveByte().status, ReceiveStatus::Nothing);
  // One wait was made, so one deadline is on record, although it ended without input.
  EXPECT_EQ(device_.InputWaits(), std::vector<int>{SHORT_DEADLINE_MS});
}

struct HeldOutputCase {
  const char* name;
  std::function<void(FakeSerialDevice&, bool)> hold;  // true holds, false lets go
};
void PrintTo(const HeldOutputCase& c, std::ostream* os) { *os << c.name; }

class FakeHeldOutputTest : public FakePortTest, public testing::WithParamInterface<HeldOutputCase> {};

TEST_P(FakeHeldOutputTest, TheOutputWaitEndsAtItsDeadline) {
  std::vector<uint8_t> seen;
  device_.SetPeer([&seen](uint8_t byte, FakeSerialDevice&) { seen.push_back(byte); });
  GetParam().hold(device_, true);
  ASSERT_TRUE(port_->SendByte(0x1B));
  // The byte is accepted and counted but has not gone out: neither the peer nor Sent knows of it
  // until the hold ends.
  EXPECT_EQ(port_->CountOutput(), 1);
  EXPECT_FALSE(port_->WaitOutputSent(SHORT_DEADLINE_MS));
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(device_.Sent().empty());
  // The queue is as small as the driver's: it fills.
  for (int i = 1; i < platform::FAKE_OUTPUT_QUEUE_SIZE; ++i) EXPECT_TRUE(port_->SendByte(static_cast<uint8_t>(i)));
  // One byte from above and those of the loop fill the queue, so this one is refused.
  EXPECT_FALSE(port_->SendByte(0x55));
  GetParam().hold(device_, false);
  EXPECT_TRUE(port_->WaitOutputSent(SHORT_DEADLINE_MS));
  EXPECT_EQ(port_->CountOutput(), 0);
  // The waiting bytes leave in the order they were sent. The refused 0x55 is missing: a failed
  // send leaves nothing behind to go out later.
  EXPECT_EQ(seen, (std::vector<uint8_t>{0x1B, 0x01, 0x02, 0x03}));
}

// Both cases run the same checks. SetCts takes the opposite value, since CTS off is what holds the
// output.
INSTANTIATE_TEST_SUITE_P(
    Cases, FakeHeldOutputTest,
    testing::Values(HeldOutputCase{"CtsOff", [](FakeSerialDevice& d, bool hold) { d.SetCts(!hold); }},
                    HeldOutputCase{"Stuck", [](FakeSerialDevice& d, bool hold) { d.SetOutputStuck(hold); }}),
    [](const testing::TestParamInfo<HeldOutputCase>& p) { return std::string(p.param.name); });

TEST_F(FakePortTest, LineErrorsAreCountedAndReported) {
  device_.QueueInput(0x06);
  device_.QueueLineError(0x41);
  const platform::SerialInputCount count = port_->CountInput();
  // A byte with a line error is counted as input as well: two entries, one of them damaged. They
  // come out in the order of arrival.
  EXPECT_EQ(count.bytes, 2);
  EXPECT_EQ(count.line_errors, 1);
  EXPECT_EQ(port_->ReceiveByte().status, ReceiveStatus::Byte);
  const SerialReceive marked = port_->ReceiveByte();
  EXPECT_EQ(marked.status, ReceiveStatus::LineError);
  EXPECT_EQ(marked.byte, 0x41);
}

TEST_F(FakePortTest, DiscardAndCloseEmptyTheQueues) {
  device_.QueueInput({0x01, 0x02});
  port_->DiscardInput();
  EXPECT_EQ(port_->CountInput().bytes, 0);
  EXPECT_EQ(device_.Discards(), 1);
  device_.QueueInput(0x03);
  port_->Close();
  // Asked of the device, because the closed port no longer gives any input.
  EXPECT_EQ(device_.PendingInput(), 0);
  EXPECT_FALSE(port_->SendByte(0x1B));
  EXPECT_FALSE(port_->SetLine(RADIO_LINE));
  EXPECT_EQ(port_->ReceiveByte().status, ReceiveStatus::Nothing);
}

TEST_F(FakePortTest, AHangUpFailsEverySendAndWaitWithTheReason) {
  device_.QueueInput(0x06);  // arrived before the lead was pulled
  EXPECT_EQ(port_->Fault(), "");
  device_.HangUp();
  EXPECT_EQ(port_->Fault(), "/dev/fake: the line was hung up");
  EXPECT_FALSE(port_->SendByte(0x1B));
  // A refused byte is not recorded as sent.
  EXPECT_TRUE(device_.Sent().empty());
  EXPECT_FALSE(port_->WaitOutputSent(SHORT_DEADLINE_MS));
  EXPECT_EQ(port_->CountOutput(), -1);
  EXPECT_FALSE(port_->SetLine(RADIO_LINE));
  // Input that came before the hang-up can still be read, so this wait succeeds although sends and
  // output waits already fail. Once that byte is taken, the next wait fails.
  ASSERT_TRUE(port_->WaitInput(SHORT_DEADLINE_MS));
  EXPECT_EQ(port_->ReceiveByte().byte, 0x06);
  EXPECT_FALSE(port_->WaitInput(SHORT_DEADLINE_MS));
  EXPECT_EQ(port_->ReceiveByte().status, ReceiveStatus::Nothing);
}

TEST(FakeDeviceTest, AFailedOpenGivesItsReason) {
  FakeSerialDevice device;
  device.FailOpen("Permission denied");
  platform::SerialOpenResult opened = device.Open("/dev/ttyS0");
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.error, "/dev/ttyS0: Permission denied");
  // A failed open is not counted, so Opens gives the number of ports really handed out.
  EXPECT_EQ(device.Opens(), 0);
}

}  // namespace
