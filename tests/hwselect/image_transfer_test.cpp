// F4: the image of the answers goes to the radio under the wait box, with
// the radio's checksum; unanswered questions, an unknown configuration
// and a radio that does not answer each say so.
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "catalogue/hwselect.h"
#include "hwselect/hardware_image.h"
#include "personality/radio_link.h"
#include "platform/boxes.h"
#include "platform/serial_fake.h"
#include "platform/testing.h"
#include "questionnaire_fixture.h"
#include "radio_sim.h"

namespace {

using namespace hwselect_catalogue;

using namespace hwselect;

constexpr ConfigKey FIRST_ANSWERS = {0x00, 0x01, 0x20, 0x11, 0x11, 0, 0, 0, 0, 0, 0};  // WQ53010
constexpr ConfigKey FRANCE = {0x02, 0x02, 0x60, 0x22, 0x12, 0x42, 0x11, 0x11, 0x00, 0x11, 0x00};  // WQ53020
constexpr ConfigKey UNKNOWN = {0x05, 0x01, 0x20, 0x11, 0x11, 0, 0, 0, 0, 0, 0};

const std::string WAIT_TEXT = "Please wait";

bool wait_box_on_display() {
  const auto* display = dynamic_cast<const platform::MemoryDisplay*>(platform::CurrentDisplay());
  for (int row = 0; display && row < platform::SCREEN_ROWS; ++row)
    if (display->Shown().RowText(row).find(WAIT_TEXT) != std::string::npos) return true;
  return false;
}

class ImageTransfer : public testsel::QuestionnaireTest {
 protected:
  ImageTransfer() {
    WriteCodeFiles({{FIRST_ANSWERS, 1001}, {FRANCE, 40000}});
    radio.Memory().fill(0xEE);
    platform::SetSerialPortFactory(device.Factory());
    // The radio answers every byte; the first tells whether the wait box
    // was on the display when the send began.
    device.SetPeer([this](uint8_t byte, platform::FakeSerialDevice& d) {
      if (bytes_seen++ == 0) wait_box_at_first_byte = wait_box_on_display();
      if (std::optional<uint8_t> reply = radio.Receive(byte)) d.QueueInput(*reply);
    });
    session.Keys().SetOnEmpty([this] {
      shown.push_back(session.Now());
      session.Keys().Logical(platform::LK_ESC);
      return true;
    });
  }
  ~ImageTransfer() override {
    personality::close_radio_port();
    platform::SetSerialPortFactory(nullptr);
  }
  void Transfer(const ConfigKey& key) {
    apply_config_key(key);
    ASSERT_TRUE(session.Run(transfer_hardware_image));
  }
  int RadioSum(size_t n) const {
    return std::accumulate(radio.Memory().begin(), radio.Memory().begin() + static_cast<std::ptrdiff_t>(n), 0) & 0xFF;
  }

  platform::FakeSerialDevice device;
  testradio::SimulatedRadio radio;
  int bytes_seen = 0;
  bool wait_box_at_first_byte = false;
  std::vector<harness::Snapshot> shown;
};

TEST_F(ImageTransfer, ANineChannelRadioTakesTheFirst256BytesWithTheRadiosChecksum) {
  Transfer(FIRST_ANSWERS);
  EXPECT_TRUE(shown.empty()) << shown[0].Dump();
  EXPECT_TRUE(wait_box_at_first_byte);
  EXPECT_FALSE(platform::WaitBoxShown());
  EXPECT_EQ(bytes_seen, 256 * 4);
  for (size_t a = 0; a < 256; ++a) ASSERT_EQ(radio.Memory()[a], selector_image()[a]) << a;
  EXPECT_EQ(radio.Memory()[256], 0xEE);  // beyond a nine-channel radio
  EXPECT_EQ(RadioSum(256), 0x5A);
  EXPECT_EQ(radio.Memory()[0x70], 1001 >> 8);
  EXPECT_EQ(radio.Memory()[0x71], 1001 & 0xFF);
}

TEST_F(ImageTransfer, ASixtyFourChannelRadioTakesAll512Bytes) {
  Transfer(FRANCE);
  EXPECT_TRUE(shown.empty());
  for (size_t a = 0; a < 512; ++a) ASSERT_EQ(radio.Memory()[a], selector_image()[a]) << a;
  EXPECT_EQ(RadioSum(512), 0x5A);
  EXPECT_EQ(radio.Memory()[0x70], 0x9C);
  EXPECT_EQ(radio.Memory()[0x71], 0x40);
}

TEST_F(ImageTransfer, UnansweredQuestionsOrAnUnknownConfigurationSendNothing) {
  ASSERT_TRUE(session.Run(transfer_hardware_image));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].Contains("There are 18 unanswered questions.")) << shown[0].Dump();
  EXPECT_EQ(bytes_seen, 0);

  shown.clear();
  Transfer(UNKNOWN);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].Contains("You have selected an invalid hardware")) << shown[0].Dump();
  EXPECT_EQ(bytes_seen, 0);
  EXPECT_FALSE(platform::WaitBoxShown());
}

TEST_F(ImageTransfer, AWrongAcknowledgementOfTheFirstByteStopsTheSend) {
  device.SetPeer([this](uint8_t, platform::FakeSerialDevice& d) {
    ++bytes_seen;
    d.QueueInput(0x15);
  });
  Transfer(FIRST_ANSWERS);
  EXPECT_EQ(bytes_seen, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].Contains("No data is being received from the mobile.")) << shown[0].Dump();
  EXPECT_FALSE(personality::is_radio_port_open());
}

// A radio that stops answering during the send: before it took a byte,
// MSG_NO_DATA_FROM_MOBILE as ever; after, the same box says that the
// radio is partly programmed. The answers stay as they were, and F4 again
// to a radio that answers sends the same image and says nothing.
struct FailedSendCase {
  const char* name;
  long silent_from_exchange;  // four exchanges a byte
  bool partly;
};
void PrintTo(const FailedSendCase& c, std::ostream* os) { *os << c.name; }

class FailedSend : public ImageTransfer, public testing::WithParamInterface<FailedSendCase> {};

TEST_P(FailedSend, SaysPartlyProgrammedOnlyOnceTheRadioTookAByte) {
  const FailedSendCase& c = GetParam();
  radio.Faults().silent_from_exchange = c.silent_from_exchange;
  Transfer(FIRST_ANSWERS);
  ASSERT_EQ(shown.size(), 1u);
  const std::string no_data = forms::GetMessage(MSG_NO_DATA_FROM_MOBILE);
  const std::string partly = testsel::LibraryText(platform::LIB_PARTLY_PROGRAMMED);
  const std::string prompt = testsel::LibraryText(platform::LIB_CONTINUE);
  EXPECT_EQ(shown[0].BoxWords(no_data.substr(0, 20)), (c.partly ? no_data + " " + partly : no_data) + " " + prompt)
      << shown[0].Dump();
  EXPECT_EQ(shown[0].Contains("partly programmed"), c.partly) << shown[0].Dump();
  EXPECT_EQ(Key(), FIRST_ANSWERS);
  const personality::EepromImage image = selector_image();

  radio = testradio::SimulatedRadio{};
  shown.clear();
  Transfer(FIRST_ANSWERS);
  EXPECT_TRUE(shown.empty()) << shown[0].Dump();
  EXPECT_EQ(selector_image().bytes, image.bytes);
  for (size_t a = 0; a < 256; ++a) ASSERT_EQ(radio.Memory()[a], image[a]) << a;
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedSend,
                         testing::Values(FailedSendCase{"SilentFromTheFirstExchange", 1, false},
                                         FailedSendCase{"SilentAtTheFirstDataAcknowledgement", 4, false},
                                         FailedSendCase{"SilentFromByte100", 4 * 100 + 1, true}),
                         [](const testing::TestParamInfo<FailedSendCase>& p) { return std::string(p.param.name); });

TEST_F(ImageTransfer, ALeadThatDoesNotOpenSaysWhy) {
  device.FailOpen("/dev/ttyS0: No such file or directory");
  Transfer(FIRST_ANSWERS);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].Contains("No data is being received from the mobile.")) << shown[0].Dump();
  EXPECT_TRUE(shown[0].Contains("/dev/ttyS0: No such file or directory")) << shown[0].Dump();
}

}  // namespace
