// The selector's EEPROM image byte by byte, and its send to a simulated
// radio on a pseudo-terminal through the real termios link.
#include "hwselect/hardware_image.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "personality/radio_link.h"
#include "pty_radio.h"
#include "radio_sim.h"

namespace hwselect {
namespace {

using personality::EepromImage;
using A = HardwareImageAnswers;

std::vector<uint8_t> ParseHex(const char* text) {
  std::vector<uint8_t> bytes;
  std::istringstream in(text);
  unsigned value = 0;
  while (in >> std::hex >> value) bytes.push_back(static_cast<uint8_t>(value));
  return bytes;
}

std::string Hex(uint8_t byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

// --- The first channel --------------------------------------------------------------------

TEST(FirstChannelEntries, EachBandWritesItsTabledBytes) {
  const struct {
    uint8_t byte0, byte1;
  } table[personality::BAND_COUNT] = {
      {0x26, 0x40}, {0x27, 0x80}, {0x23, 0xC0}, {0x21, 0xE0}, {0x22, 0x80},
      {0x26, 0x40}, {0x27, 0xD0}, {0x27, 0xD0}, {0x29, 0x60}, {0x27, 0xD0},
  };
  for (size_t band = 0; band < personality::BAND_COUNT; ++band) {
    EepromImage image;
    personality::write_channel_entry(image, personality::CHANNEL_ENTRIES_ADDRESS, FIRST_CHANNEL_ENTRIES[band]);
    EXPECT_EQ(image[0x80], table[band].byte0) << "band " << band;
    EXPECT_EQ(image[0x81], table[band].byte1) << "band " << band;
  }
}

// --- The image ------------------------------------------------------------------------------

// What every selector image holds whatever the answers, with the literal
// addresses of the radio's layout.
EepromImage FixedBytes() {
  EepromImage image;
  for (int i = 0; i < 7; ++i) image[0x20 + 6 * i] = 0x02;  // encode identities: tone period 2, length 0
  for (int i = 0; i < 3; ++i) image[0x49 + 5 * i] = 0x02;  // decode identities
  image[0x12] = 1;                                          // power-on channel
  image[0x16] = 3;
  image[0x17] = 200;
  image[0x18] = 100;
  image[0x19] = 0xAE;
  image[0x57] = image[0x58] = image[0x5E] = 0xC0;  // no ANI on any microphone operation
  image[0x68] = 40;
  image[0x69] = 10;
  for (int k = 1; k < 64; ++k) image[0x80 + 6 * k] = 0x80;  // channels 1..63 do not receive
  return image;
}

struct ImageCase {
  const char* name;
  HardwareImageAnswers answers;
  uint16_t serial;
  uint32_t version_number;
  const char* bytes_0_to_9;  // header, configuration, hardware, band constants
  uint8_t spacing_byte;      // 0x13
  uint8_t selcall_byte;      // 0x62
  uint8_t serial_high, serial_low;  // 0x70, 0x71
  uint8_t entry_0, entry_1;         // 0x80, 0x81; 0x82..0x85 stay 0
};

const ImageCase IMAGE_CASES[] = {
    {"Wq53010Band9At30kHz", {9, A::SPACING_30_KHZ, A::CTCSS_NOT_FITTED, A::SELCALL_NOT_FITTED, A::VERSION_WQ53010},
     4464, 300, "2C 01 00 2D 09 05 6A 55 6A 55", 3, 0x00, 0x11, 0x70, 0x27, 0xD0},
    {"Wq53020Band0WithCtcss120AndSelcall",
     {0, A::SPACING_12_5_KHZ, A::CTCSS_ENC_DEC_120_RTB, A::SELCALL_ENCODE_DECODE, A::VERSION_WQ53020}, 1, 300,
     "2C 01 00 2D 10 7D 67 52 67 52", 0, 0x40, 0x00, 0x01, 0x26, 0x40},
    {"Ctcss180AndSelcallEncodeOnly",
     {8, A::SPACING_25_KHZ, A::CTCSS_ENC_DEC_180_RTB, A::SELCALL_ENCODE, A::VERSION_WQ53020}, 0xFFFF, 300,
     "2C 01 00 2D 18 3D 77 5F 76 5F", 2, 0x80, 0xFF, 0xFF, 0x29, 0x60},
    // A CTCSS answer without RTB sets only the hardware bit.
    {"CtcssWithoutRtb", {3, A::SPACING_20_KHZ, 1, A::SELCALL_NOT_FITTED, A::VERSION_WQ53010}, 0x1234, 300,
     "2C 01 00 2D 03 15 74 5D 76 5F", 1, 0x00, 0x12, 0x34, 0x21, 0xE0},
    // A version number of more than 16 bits reaches the low nibble of byte 2.
    {"VersionNumberOfTwentyBits",
     {7, A::SPACING_12_5_KHZ, A::CTCSS_NOT_FITTED, A::SELCALL_NOT_FITTED, A::VERSION_WQ53010},
     0, 0x12345, "45 23 01 F1 07 05 74 5D 54 44", 0, 0x00, 0x00, 0x00, 0x27, 0xD0},
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

class HardwareImageTest : public testing::TestWithParam<ImageCase> {};

TEST_P(HardwareImageTest, EveryByteIsTheAnswersOrTheFixedDefaultsOrZero) {
  const ImageCase& c = GetParam();
  EepromImage expected = FixedBytes();
  const std::vector<uint8_t> head = ParseHex(c.bytes_0_to_9);
  ASSERT_EQ(head.size(), 10u);
  for (size_t i = 0; i < head.size(); ++i) expected[i] = head[i];
  expected[0x13] = c.spacing_byte;
  expected[0x62] = c.selcall_byte;
  expected[0x70] = c.serial_high;
  expected[0x71] = c.serial_low;
  expected[0x80] = c.entry_0;
  expected[0x81] = c.entry_1;

  // An earlier build leaves nothing behind.
  EepromImage image;
  image.bytes.fill(0xFF);
  fill_hardware_image(image, c.answers, c.serial, c.version_number);
  for (size_t address = 0; address < personality::IMAGE_SIZE; ++address)
    EXPECT_EQ(Hex(image[address]), Hex(expected[address])) << "address 0x" << std::hex << address;
}

INSTANTIATE_TEST_SUITE_P(Answers, HardwareImageTest, testing::ValuesIn(IMAGE_CASES),
                         [](const testing::TestParamInfo<ImageCase>& param) { return std::string(param.param.name); });

TEST(HardwareImage, TheVersionDecidesHowManyBytesTheBodyChecksumBalances) {
  for (const auto& [version, size] : {std::pair{A::VERSION_WQ53010, 256u}, std::pair{A::VERSION_WQ53020, 512u}}) {
    EepromImage image;
    fill_hardware_image(image, {9, A::SPACING_30_KHZ, A::CTCSS_NOT_FITTED, A::SELCALL_NOT_FITTED, version}, 4464, 300);
    ASSERT_EQ(image.size_in_use(), size);
    EXPECT_EQ(image[0x6F], 0) << "the body checksum is the caller's";
    image[0x6F] = personality::calculate_image_checksum(image, 0, static_cast<uint16_t>(size));
    const unsigned sum = std::accumulate(image.bytes.begin(), image.bytes.begin() + size, 0u);
    EXPECT_EQ(sum % 256, 0x5Au) << size;
  }
}

// --- The send -------------------------------------------------------------------------------

// The radio's EEPROM before a send: a pattern unlike the image, so that a
// byte written where none should be, or none where one should, shows.
uint8_t OldByte(size_t address) { return static_cast<uint8_t>(0xA5 ^ address); }

class SendTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* com1 = std::getenv("ZLP_COM1");
    had_com1_ = com1 != nullptr;
    if (had_com1_) saved_com1_ = com1;
  }
  void TearDown() override {
    personality::close_radio_port();
    if (pty_) pty_->Stop();
    personality::set_link_deadlines(personality::LinkDeadlines{});
    if (had_com1_) {
      setenv("ZLP_COM1", saved_com1_.c_str(), 1);
    } else {
      unsetenv("ZLP_COM1");
    }
  }

  void BuildImage(uint8_t version) {
    EepromImage& image = selector_image();
    const HardwareImageAnswers answers{9, A::SPACING_30_KHZ, A::CTCSS_ENC_DEC_120_RTB, A::SELCALL_ENCODE_DECODE, version};
    fill_hardware_image(image, answers, 4464, 300);
    image[0x6F] = personality::calculate_image_checksum(image, 0, static_cast<uint16_t>(image.size_in_use()));
  }

  void StartRadio(const testradio::RadioFaults& faults = {}) {
    testradio::SimulatedRadio radio;
    for (size_t a = 0; a < testradio::EEPROM_SIZE; ++a) radio.Memory()[a] = OldByte(a);
    radio.Faults() = faults;
    pty_ = harness::StartPtyRadio(std::move(radio));
    ASSERT_NE(pty_, nullptr);
  }

  testradio::Eeprom Held() {
    return pty_->WithRadio([](testradio::SimulatedRadio& radio) { return radio.Memory(); });
  }
  long Commands() {
    return pty_->WithRadio([](testradio::SimulatedRadio& radio) { return radio.Commands(); });
  }
  long BytesReceived() {
    return pty_->WithRadio([](testradio::SimulatedRadio& radio) { return radio.Exchanges(); });
  }

  // The radio holds the image at first..first+count-1 and its old bytes
  // everywhere else.
  void ExpectWritten(size_t first, size_t count) {
    const testradio::Eeprom held = Held();
    for (size_t a = 0; a < testradio::EEPROM_SIZE; ++a) {
      const bool written = a >= first && a < first + count;
      EXPECT_EQ(Hex(held[a]), Hex(written ? selector_image()[a] : OldByte(a))) << "address 0x" << std::hex << a;
    }
  }

  std::unique_ptr<testradio::PtyRadio> pty_;
  bool had_com1_ = false;
  std::string saved_com1_;
};

TEST_F(SendTest, EveryByteInUseReachesTheRadioInOrder) {
  const struct {
    uint8_t version;
    int16_t first;
    size_t sent;
  } cases[] = {
      {A::VERSION_WQ53010, 0, 256},  // the channel flags beyond 255 stay home
      {A::VERSION_WQ53020, 0, 512},
      {A::VERSION_WQ53020, 200, 312},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << int{c.version} << " from " << c.first);
    BuildImage(c.version);
    StartRadio();
    EXPECT_EQ(send_eeprom_image(c.first), 0);
    EXPECT_FALSE(personality::is_radio_port_open());
    EXPECT_FALSE(personality::radio_partly_programmed());
    EXPECT_EQ(Commands(), static_cast<long>(c.sent));
    ExpectWritten(static_cast<size_t>(c.first), c.sent);
    pty_->Stop();
    pty_.reset();
  }
}

struct SendFaultCase {
  const char* name;
  testradio::RadioFaults faults;
  size_t written;   // image bytes the radio took before the one it did not acknowledge
  long wire_bytes;  // bytes it received in all, the unacknowledged one the last
  bool partly;      // the link knows the radio holds part of the image
};

void PrintTo(const SendFaultCase& c, std::ostream* os) { *os << c.name; }

class SendFaultTest : public SendTest, public testing::WithParamInterface<SendFaultCase> {};

TEST_P(SendFaultTest, TheFirstByteNotAcknowledgedEndsTheSend) {
  const SendFaultCase& c = GetParam();
  BuildImage(A::VERSION_WQ53020);
  StartRadio(c.faults);
  if (c.faults.silent_from_exchange != 0) {
    // The wait that a silent radio costs; the replies before it keep time to spare.
    personality::set_link_deadlines({2'000, 10'000});
  }
  EXPECT_EQ(send_eeprom_image(0), 2);
  EXPECT_FALSE(personality::is_radio_port_open());
  ExpectWritten(0, c.written);
  EXPECT_EQ(BytesReceived(), c.wire_bytes) << "nothing is sent after the failed byte";
  EXPECT_EQ(personality::radio_partly_programmed(), c.partly);
}

testradio::RadioFaults WrongAck(int position, long command) {
  testradio::RadioFaults faults;
  faults.wrong_ack_position = position;
  faults.wrong_ack_command = command;
  return faults;
}

const SendFaultCase SEND_FAULT_CASES[] = {
    {"WrongAckToTheFirstEscape", WrongAck(1, 1), 0, 1, false},
    {"WrongAckToTheFirstDataByte", WrongAck(4, 1), 0, 4, false},
    {"SwitchedOff", testradio::silent_from(1), 0, 1, false},
    {"WrongAckHalfWay", WrongAck(2, 101), 100, 4 * 100 + 2, true},
    {"FallsSilentHalfWay", testradio::silent_from(4 * 300 + 3), 300, 4 * 300 + 3, true},
};

INSTANTIATE_TEST_SUITE_P(Faults, SendFaultTest, testing::ValuesIn(SEND_FAULT_CASES),
                         [](const testing::TestParamInfo<SendFaultCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace hwselect
