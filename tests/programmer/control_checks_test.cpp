// The control-program checks against a simulated radio on the fake port.
#include "forms/messages.h"
#include "personality/forms.h"
#include "personality/radio_link.h"
#include "platform/serial_fake.h"
#include "program_fixture.h"
#include "programmer/control_checks.h"
#include "programmer/rules.h"
#include "radio_sim.h"
#include "screen_session.h"

namespace {

namespace pf = personality;
using namespace programmer;
using testprog::Text;

// Runs the checks made before a radio is programmed, with the simulated radio supplying the
// control-program code and the personality forms supplying the options in use. SetUp leaves the
// state in which a check can reach the radio: a valid receive channel and an open port. Each test
// then changes the code, a form field or a channel row, calls the check, and compares its result,
// status and messages. Boxes gather in `shown`, and the counting helpers search every snapshot
// there, so a count of 2 means two separate boxes.
class ControlChecks : public testprog::RadioFormsTest {
 protected:
  void SetUp() override {
    RadioFormsTest::SetUp();
    // The check refuses without a valid receive channel before it sends the radio anything, so the
    // other tests need this row to get as far as the code.
    pf::channel_rows[1].rx_valid = 1;
    ASSERT_TRUE(pf::open_radio_port());
  }
  // The code is packed two digits to a byte, with the last digit in the low half of `c`: 0x12,
  // 0x34, 0x05 reads as 12345.
  void Code(uint8_t a, uint8_t b, uint8_t c) { radio.Code() = {a, b, c}; }
  // How many boxes showed the whole of the message, with the code in its
  // place: read word by word, so that the wrapping of the box does not
  // matter, and the end of the text tells messages of one opening apart.
  int ShowsInFull(int message, const std::string& code) {
    std::string text = Text(message);
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, code);
    int n = 0;
    for (const harness::Snapshot& s : shown) {
      std::string screen;
      // The line break after each row keeps the last word of one row from joining the first word
      // of the next; Words turns it into a single space.
      for (int row = 0; row < platform::SCREEN_ROWS; ++row) screen += s.Text(row, 0, platform::SCREEN_COLS) + '\n';
      n += Words(screen).find(Words(text)) != std::string::npos ? 1 : 0;
    }
    return n;
  }
  // Reduces text to its words with one space between them, so "  a \n b " becomes "a b". Both the
  // message and the screen go through it before they are compared.
  static std::string Words(const std::string& text) {
    std::string words;
    bool gap = false;
    for (const char c : text) {
      // Characters outside plain ASCII count as gaps whether char is signed or not: a negative
      // value fails the first test, a large one the second.
      const bool printable = c > ' ' && c < 0x7F;
      if (!printable) {
        // A gap before the first word is forgotten, and one after the last is never written, so
        // the result has no space at either end.
        gap = !words.empty();
        continue;
      }
      if (gap) words += ' ';
      gap = false;
      words += c;
    }
    return words;
  }
  // Counts the boxes that hold the opening of the message. Unlike ShowsInFull it does not fill in
  // "%s", so it suits only messages whose compared opening has no code in it.
  int Shows(int message) {
    std::string start = Text(message).substr(0, 40);
    if (message >= 321 && message <= 383) start = Text(message).substr(0, 30);
    int n = 0;
    for (const harness::Snapshot& s : shown) n += s.Contains(start) ? 1 : 0;
    return n;
  }
};

TEST_F(ControlChecks, TheCodeSaysWhichOptionSet) {
  struct Case {
    uint8_t a, b, c;
    int16_t mask;
  };
  // Only the code 88021 gives mask 6. The last case repeats it with the high half of the third
  // byte set, which must not change the answer.
  for (Case c : {Case{0x88, 0x02, 0x01, 6}, Case{0x21, 0x60, 0x00, 4}, Case{0x23, 0x01, 0x00, 4},
                 Case{0x99, 0x99, 0x09, 4}, Case{0x88, 0x02, 0xF1, 6}}) {
    Code(c.a, c.b, c.c);
    // The call must overwrite this value; a status left alone would show as -9.
    int16_t status = -9;
    EXPECT_EQ(read_radio_mask_type(status), c.mask);
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(control_program_code(0x21, 0x60, 0x00), "7741 509 21600");
  EXPECT_TRUE(is_supported_control_code("7741 509 23010"));
  EXPECT_FALSE(is_supported_control_code("7741 509 23011"));
}

TEST_F(ControlChecks, ASilentRadioFailsTheCodeRead) {
  radio.Faults().silent_from_exchange = 1;
  int16_t status = 0;
  EXPECT_EQ(read_radio_mask_type(status), -1);
  EXPECT_EQ(status, 2);
  // The full check passes on the failed read: the same -1 and status 2, not the -2 of a refused
  // code.
  bool empty = false;
  EXPECT_EQ(check_before_programming(status, empty), -1);
  EXPECT_EQ(status, 2);
}

TEST_F(ControlChecks, NoValidReceiveChannelRefusesBeforeReading) {
  pf::channel_rows[1].rx_valid = 0;
  int16_t status = 0;
  bool empty = false;
  EXPECT_EQ(check_before_programming(status, empty), -1);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(Shows(391), 1);
  // No command sent shows that the refusal came before the code was read.
  EXPECT_EQ(radio.Commands(), 0);
}

TEST_F(ControlChecks, AnUnknownControlProgramIsRefusedWithItsCode) {
  Code(0x12, 0x34, 0x05);
  int16_t status = 0;
  bool empty = false;
  EXPECT_EQ(check_before_programming(status, empty), -2);
  // The next line dumps shown[0], so the test has to stop here if no box was shown.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(ShowsInFull(383, "7741 509 12345"), 1) << shown[0].Dump();
}

TEST_F(ControlChecks, EachViolatedRestrictionShowsItsMessage) {
  // Two outputs are switched on under 21600 and each breaks its own restriction, so the same
  // message appears twice, once for each option.
  Code(0x21, 0x60, 0x00);
  *pf::decode_form->fields[pf::DecodeField::INDIVIDUAL_EXT_OUTPUT_ON].ByteValue() = 1;
  *pf::decode_form->fields[pf::DecodeField::INDIVIDUAL_EXT_OUTPUT_TIMED].ByteValue() = 1;
  int16_t status = 0;
  bool empty = false;
  EXPECT_EQ(check_before_programming(status, empty), -2);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(ShowsInFull(321, "7741 509 21600"), 2) << shown[0].Dump() << shown[1].Dump();
}

TEST_F(ControlChecks, TheResetIdentityIsEmptiedOnlyWhenTheWriteGoesAhead) {
  Code(0x22, 0x15, 0x00);
  *pf::decode_form->fields[pf::DecodeField::INDIVIDUAL_IDENTITY].TextValue() = "123";
  *pf::decode_form->fields[pf::DecodeField::RESET_IDENTITY].TextValue() = "1234";
  int16_t status = 0;
  bool empty = false;
  EXPECT_EQ(check_before_programming(status, empty), 0);
  // The check only reports through `empty` that the identity has to go; the caller empties it in a
  // separate step.
  EXPECT_TRUE(empty);
  EXPECT_EQ(*pf::decode_form->fields[pf::DecodeField::RESET_IDENTITY].TextValue(), "1234");  // not yet
  empty_reset_decode_identity();
  EXPECT_EQ(*pf::decode_form->fields[pf::DecodeField::RESET_IDENTITY].TextValue(), "");
  // An empty individual identity changes nothing.
  *pf::decode_form->fields[pf::DecodeField::INDIVIDUAL_IDENTITY].TextValue() = "";
  *pf::decode_form->fields[pf::DecodeField::RESET_IDENTITY].TextValue() = "1234";
  // `empty` is still true from the first call, so the false below shows that the check sets it
  // afresh.
  EXPECT_EQ(check_before_programming(status, empty), 0);
  EXPECT_FALSE(empty);
}

TEST_F(ControlChecks, MoreThanOneVariableDigitIsReportedOnce) {
  // Both identities hold two variable digits, yet one box answers for the two of them, unlike the
  // restrictions that report each option.
  Code(0x21, 0x73, 0x00);
  *pf::decode_form->fields[pf::DecodeField::INDIVIDUAL_IDENTITY].TextValue() = "1VV";
  *pf::decode_form->fields[pf::DecodeField::GROUP_IDENTITY].TextValue() = "2VV";
  int16_t status = 0;
  bool empty = false;
  EXPECT_EQ(check_before_programming(status, empty), -2);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ControlChecks, MaskSixOptionsAreFoundAndCleared) {
  EXPECT_FALSE(are_mask6_options_used());
  *pf::scan_group_form->fields[pf::ScanGroupField::SCAN_CHANNEL_2].TextValue() = "0";
  // The text "0" is enough to count as a used scan channel; clearing leaves the field empty, not
  // "0".
  EXPECT_TRUE(are_mask6_options_used());
  clear_mask6_options();
  EXPECT_EQ(*pf::scan_group_form->fields[pf::ScanGroupField::SCAN_CHANNEL_2].TextValue(), "");
  EXPECT_FALSE(are_mask6_options_used());
  // A default power-on channel "0" is not looked for, but it is cleared.
  *pf::general_channel_form->fields[pf::GeneralChannelField::POWER_ON_CHANNEL].TextValue() = "0";
  EXPECT_FALSE(are_mask6_options_used());
  clear_mask6_options();
  EXPECT_EQ(*pf::general_channel_form->fields[pf::GeneralChannelField::POWER_ON_CHANNEL].TextValue(), "");
}

TEST_F(ControlChecks, RowZeroCountsOnlyInTheNineChannelConfiguration) {
  pf::channel_rows[0].power = 1;
  mobile_configuration = 1;
  // The rules re-read the configuration from the Factory form: make it 64.
  forms::ListValue* v = pf::factory_form->fields[pf::FactoryField::CONFIGURATION].ListVal();
  for (platform::ListItem* it = v->list.head; it; it = it->next)
    if (it->text == "64") v->chosen = it;
  // Choosing the list item changes only the form; this call brings the choice into the
  // configuration.
  read_channel_configuration(mobile_configuration);
  EXPECT_FALSE(are_mask6_options_used());
  // Under 64 channels row 0 is not counted as a use, but clearing still resets its power.
  clear_mask6_options();
  EXPECT_EQ(pf::channel_rows[0].power, 0);
  for (platform::ListItem* it = v->list.head; it; it = it->next)
    if (it->text == "9") v->chosen = it;
  read_channel_configuration(mobile_configuration);
  // The clearing above set the power to 0, so it is set again before the nine-channel case.
  pf::channel_rows[0].power = 1;
  EXPECT_TRUE(are_mask6_options_used());
}

}  // namespace
