// Whole transfers between the program and a simulated radio.
#include <unistd.h>

#include <algorithm>

#include "forms/messages.h"
#include "personality/codec.h"
#include "personality/forms.h"
#include "personality/image_helpers.h"
#include "personality/radio_link.h"
#include "personality/radio_transfer.h"
#include "platform/serial_fake.h"
#include "program_fixture.h"
#include "programmer/rules.h"
#include "radio_sim.h"
#include "screen_session.h"

namespace {

namespace pf = personality;
using namespace programmer;

class Transfer : public testprog::RadioFormsTest {
 protected:
  void SetUp() override {
    RadioFormsTest::SetUp();
    connect_personality();
    pf::eeprom_image = pf::EepromImage{};
    radio.KeepTrace(true);
  }
  // A personality with one receive channel, encoded for the radio.
  pf::EepromImage MakeImage(uint16_t mask) {
    pf::channel_rows[1].rx_valid = 1;
    pf::channel_rows[1].rx_frequency = "06850000";
    apply_option_rules(1);
    pf::encode_image(mask);
    return pf::eeprom_image;
  }
  void RadioHolds(const pf::EepromImage& image) {
    std::copy(image.bytes.begin(), image.bytes.end(), radio.Memory().begin());
  }
  long WriteCommands() {
    // The bytes sent, without the radio's answers: a write is 1B, then an
    // address high byte with bit 7 set.
    std::vector<uint8_t> sent;
    for (const testradio::WireByte& w : radio.Trace())
      if (w.to_radio) sent.push_back(w.byte);
    long writes = 0;
    for (size_t i = 0; i + 3 < sent.size(); i += 0) {
      if (sent[i] != 0x1B) {
        ++i;
        continue;
      }
      const bool write = sent[i + 1] & 0x80;
      writes += write ? 1 : 0;
      i += write ? 4 : 3;
    }
    return writes;
  }
};

TEST_F(Transfer, AReadFillsTheImageAndTheChannelTable) {
  pf::EepromImage image = MakeImage(4);
  radio.Code() = {0x22, 0x15, 0x00};  // a Mask 4 control program
  RadioHolds(image);
  pf::channel_rows[1] = pf::ChannelRow{};
  pf::channel_rows[1].channel_number = 1;
  pf::eeprom_image = pf::EepromImage{};
  EXPECT_EQ(pf::transfer_radio_image(pf::TRANSFER_READ), pf::TRANSFER_DONE);
  const size_t n = image.size_in_use();
  EXPECT_TRUE(std::equal(image.bytes.begin(), image.bytes.begin() + static_cast<long>(n), pf::eeprom_image.bytes.begin()));
  EXPECT_EQ(pf::channel_rows[1].rx_valid, 1);
  EXPECT_EQ(pf::channel_rows[1].rx_frequency, "06850000");
  EXPECT_FALSE(device.IsOpen());
}

TEST_F(Transfer, BadChecksumsAndSilenceLeaveTheProgramsImageAlone) {
  pf::EepromImage image = MakeImage(4);
  pf::EepromImage before = pf::eeprom_image;
  struct Case {
    int address;
    int16_t result;
  };
  for (Case c : {Case{3, pf::TRANSFER_BAD_CHECKSUM}, Case{0x6F, pf::TRANSFER_BAD_CHECKSUM}, Case{-1, pf::TRANSFER_NO_REPLY}}) {
    pf::EepromImage broken = image;
    radio.Faults() = testradio::RadioFaults{};
    if (c.address >= 0) broken[static_cast<size_t>(c.address)] ^= 0x01;
    else radio.Faults().silent_from_exchange = 40;
    RadioHolds(broken);
    EXPECT_EQ(pf::transfer_radio_image(pf::TRANSFER_READ), c.result) << c.address;
    EXPECT_EQ(pf::eeprom_image.bytes, before.bytes) << c.address;
  }
}

TEST_F(Transfer, AWriteReadsTheCodesThenWritesEveryByte) {
  pf::EepromImage image = MakeImage(6);
  radio.Code() = {0x88, 0x02, 0x01};
  radio.Memory().fill(0);
  radio.Memory()[4] = image[4];
  radio.ClearTrace();
  EXPECT_EQ(pf::transfer_radio_image(pf::TRANSFER_WRITE), pf::TRANSFER_DONE);
  const size_t n = pf::eeprom_image.size_in_use();
  EXPECT_TRUE(std::equal(pf::eeprom_image.bytes.begin(), pf::eeprom_image.bytes.begin() + static_cast<long>(n),
                         radio.Memory().begin()));
  // Six control-code reads, two hardware-code reads, then N writes.
  EXPECT_EQ(radio.Commands(), static_cast<long>(6 + 2 + n));
  EXPECT_EQ(WriteCommands(), static_cast<long>(n));
}

TEST_F(Transfer, AMaskFourRadioWithMaskSixOptionsIsNotWritten) {
  MakeImage(4);
  *pf::scan_group_form->fields[pf::ScanGroupField::SCAN_CHANNEL_2].TextValue() = "0";  // a Mask 6 option
  radio.Code() = {0x22, 0x15, 0x00};
  *pf::decode_form->fields[pf::DecodeField::INDIVIDUAL_IDENTITY].TextValue() = "123";
  *pf::decode_form->fields[pf::DecodeField::RESET_IDENTITY].TextValue() = "1234";
  radio.ClearTrace();
  EXPECT_EQ(pf::transfer_radio_image(pf::TRANSFER_WRITE), pf::TRANSFER_MASK6_ON_MASK4);
  EXPECT_EQ(WriteCommands(), 0);
  // The refused write keeps the technician's Reset Decode Identity.
  EXPECT_EQ(*pf::decode_form->fields[pf::DecodeField::RESET_IDENTITY].TextValue(), "1234");
}

TEST_F(Transfer, AFailureAtTheLastByteWrittenIsANoReply) {
  MakeImage(4);
  radio.Code() = {0x88, 0x02, 0x01};
  pf::encode_image(6);
  const long n = static_cast<long>(pf::eeprom_image.size_in_use());
  radio.Faults().wrong_ack_position = 4;
  radio.Faults().wrong_ack_command = 6 + 2 + n;
  EXPECT_EQ(pf::transfer_radio_image(pf::TRANSFER_WRITE), pf::TRANSFER_NO_REPLY);
  EXPECT_TRUE(pf::radio_partly_programmed());  // every byte but the last was taken
}

TEST_F(Transfer, StaleInputIsDiscardedBeforeARead) {
  RadioHolds(MakeImage(4));
  device.QueueInput(0x06);  // a late reply of an earlier exchange
  EXPECT_EQ(pf::transfer_radio_image(pf::TRANSFER_READ), pf::TRANSFER_DONE);
}

TEST_F(Transfer, AMissingDeviceFailsWithItsReason) {
  device.FailOpen("No such file or directory");
  EXPECT_EQ(pf::transfer_radio_image(pf::TRANSFER_READ), pf::TRANSFER_NO_REPLY);
  EXPECT_NE(pf::radio_port_error().find("No such file"), std::string::npos);
}

}  // namespace

namespace {

// The same read through the real serial port: the radio on a
// pseudo-terminal, the programmer's termios code on the other end, for a
// 256-byte (9 channels) and a 512-byte (64 channels) radio.
TEST_F(Transfer, AFullReadOverAPseudoTerminalOfBothImageSizes) {
  platform::SetSerialPortFactory(nullptr);
  for (const char* configuration : {"9", "64"}) {
    forms::ListValue* v = pf::factory_form->fields[pf::FactoryField::CONFIGURATION].ListVal();
    for (platform::ListItem* it = v->list.head; it; it = it->next)
      if (it->text == configuration) v->chosen = it;
    pf::EepromImage image = MakeImage(4);
    const size_t n = image.size_in_use();
    EXPECT_EQ(n, std::string(configuration) == "64" ? 512u : 256u);
    testradio::SimulatedRadio sim;
    std::copy(image.bytes.begin(), image.bytes.end(), sim.Memory().begin());
    sim.Code() = {0x22, 0x15, 0x00};
    std::unique_ptr<testradio::PtyRadio> pty = testprog::StartPtyRadio(std::move(sim));
    ASSERT_TRUE(pty);
    pf::eeprom_image = pf::EepromImage{};
    EXPECT_EQ(pf::transfer_radio_image(pf::TRANSFER_READ), pf::TRANSFER_DONE) << configuration;
    pty->Stop();
    EXPECT_TRUE(std::equal(image.bytes.begin(), image.bytes.begin() + static_cast<long>(n),
                           pf::eeprom_image.bytes.begin()))
        << configuration;
  }
}

}  // namespace

namespace {

// A whole write through the real serial port: afterwards the radio holds
// the image the forms encode to.
TEST_F(Transfer, AFullWriteOverAPseudoTerminalLeavesTheImageInTheRadio) {
  platform::SetSerialPortFactory(nullptr);
  MakeImage(6);
  testradio::SimulatedRadio sim;
  sim.Memory().fill(0);
  sim.Code() = {0x88, 0x02, 0x01};
  testradio::Eeprom held{};
  std::unique_ptr<testradio::PtyRadio> pty = testprog::StartPtyRadio(std::move(sim), [&](testradio::PtyRadio& p) {
    p.SetSaveHandler([&](const testradio::SimulatedRadio& r) { held = r.Memory(); });
  });
  ASSERT_TRUE(pty);
  EXPECT_EQ(pf::transfer_radio_image(pf::TRANSFER_WRITE), pf::TRANSFER_DONE);
  const char save = 's';  // the radio hands over what it holds, then stops
  ASSERT_EQ(write(pty->ControlFd(), &save, 1), 1);
  pty->Stop();
  const size_t n = pf::eeprom_image.size_in_use();
  EXPECT_TRUE(std::equal(pf::eeprom_image.bytes.begin(), pf::eeprom_image.bytes.begin() + static_cast<long>(n),
                         held.begin()));
}

}  // namespace

namespace {

// The lead pulled out in the middle of a transfer, at an exchange of the
// radio's choosing: the transfer ends as no reply, and the reason is there
// for the message, with a partly programmed radio only after a write. A
// missed hang-up used to make the wait spin for ever.
struct PulledLeadCase {
  const char* name;
  int mode;
  long exchange;  // the radio hangs up instead of answering this one
  bool partly;
};
void PrintTo(const PulledLeadCase& c, std::ostream* os) { *os << c.name; }

class TransferHangUp : public Transfer, public testing::WithParamInterface<PulledLeadCase> {};

TEST_P(TransferHangUp, APulledLeadEndsTheTransferAsNoReplyWithTheReason) {
  const PulledLeadCase& c = GetParam();
  platform::SetSerialPortFactory(nullptr);
  const pf::EepromImage image = MakeImage(6);
  testradio::SimulatedRadio sim;
  std::copy(image.bytes.begin(), image.bytes.end(), sim.Memory().begin());
  sim.Code() = {0x88, 0x02, 0x01};
  sim.Faults().hang_up_at_exchange = c.exchange;
  std::unique_ptr<testradio::PtyRadio> pty = testprog::StartPtyRadio(std::move(sim));
  ASSERT_TRUE(pty);
  pf::eeprom_image = pf::EepromImage{};
  EXPECT_EQ(pf::transfer_radio_image(c.mode), pf::TRANSFER_NO_REPLY);
  EXPECT_EQ(pf::radio_port_error(), pty->DevicePath() + ": the line was hung up");
  EXPECT_TRUE(pty->WithRadio([](testradio::SimulatedRadio& r) { return r.HungUp(); }));
  EXPECT_EQ(pf::radio_partly_programmed(), c.partly);
  if (c.mode == pf::TRANSFER_READ) {
    EXPECT_EQ(pf::eeprom_image.bytes, pf::EepromImage{}.bytes);  // the program's image is left alone
  }
  pty->Stop();
}

// A read: address 4, then three exchanges a byte; the hang-up comes at the
// address high byte of byte 99. A write: eight code reads, then four
// exchanges a byte; it comes at the low byte of byte 100.
INSTANTIATE_TEST_SUITE_P(Transfers, TransferHangUp,
                         testing::Values(PulledLeadCase{"Read", pf::TRANSFER_READ, 3 + 3 * 99 + 2, false},
                                         PulledLeadCase{"Write", pf::TRANSFER_WRITE, 8 * 3 + 4 * 100 + 3, true}),
                         [](const testing::TestParamInfo<PulledLeadCase>& p) { return std::string(p.param.name); });

}  // namespace
