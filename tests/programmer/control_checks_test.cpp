// The control-program checks against a simulated radio on the fake port.
#include <string>
#include <variant>
#include <vector>

#include "catalogue/radioprog.h"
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

using namespace radioprog_catalogue;

namespace pf = personality;
using namespace programmer;
using testprog::Text;

// The tests judge check_before_programming by three things: its return value, the status it fills
// in and the screens gathered in shown. It returns 0 when the write may go ahead, -1 when it ends
// before it has a control program code, and -2 when that code leads to a refusal with a message.
class ControlChecks : public testprog::RadioFormsTest {
 protected:
  void SetUp() override {
    RadioFormsTest::SetUp();
    // Channel 1 must receive, because the check refuses a table without a valid receive channel
    // before it asks the radio anything. The tests of later steps would all stop there.
    pf::channel_rows[1].rx_valid = 1;
    ASSERT_TRUE(pf::open_radio_port());
  }
  void Code(uint8_t a, uint8_t b, uint8_t c) { radio.Code() = {a, b, c}; }
  // The radio reports the bytes that print as these five digits.
  void Code(const std::string& digits) {
    // The digits are read as hexadecimal so that each byte prints as the text it came from:
    // "21600" becomes 0x21, 0x60 and 0x0. The text must have five digits; with four, the last part
    // would be empty and std::stoi would throw.
    auto hex = [&](size_t at, size_t n) { return static_cast<uint8_t>(std::stoi(digits.substr(at, n), nullptr, 16)); };
    Code(hex(0, 2), hex(2, 2), hex(4, 1));
  }
  // The message each box showed in full, box by box (-1 for a box that
  // showed none of the checks' messages).
  std::vector<int> ShownMessages(const std::string& code) {
    std::vector<int> messages;
    for (size_t box = 0; box < shown.size(); ++box) {
      int found = -1;
      // A message that is not in this list comes out as -1, so a new message of the checks has to
      // be added here before a case can expect it.
      for (int m : {MSG_EXTERNAL_ALARM_DECODE, MSG_COVERT_MIC, MSG_EXTERNAL_ALARM_INPUT, MSG_ON_OFF_DISPLAY, MSG_64_CHANNELS, MSG_SEND_KEYS_REPEATER, MSG_ALARM_REPEAT, MSG_VARIABLE_DIGITS, MSG_CRADLE, MSG_UNSUPPORTED, MSG_NO_RX_CHANNEL})
        if (ShowsInFull(m, code, shown[box])) found = m;
      messages.push_back(found);
    }
    return messages;
  }
  // How many boxes showed the whole of the message, with the code in its
  // place: read word by word, so that the wrapping of the box does not
  // matter, and the end of the text tells messages of one opening apart.
  int ShowsInFull(int message, const std::string& code) {
    int n = 0;
    for (const harness::Snapshot& s : shown) n += ShowsInFull(message, code, s) ? 1 : 0;
    return n;
  }
  static bool ShowsInFull(int message, const std::string& code, const harness::Snapshot& s) {
    std::string text = Text(message);
    // One placeholder is replaced at most; a message without one is compared as it stands.
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, code);
    // The box is found by the message's first words.
    const std::string words = harness::Words(text);
    // Twenty characters pick out the box, and the full wording must then be found in it, so a
    // message that is cut short does not count.
    return s.BoxWords(words.substr(0, 20)).find(words) != std::string::npos;
  }
  int Shows(int message) {
    // A looser test than ShowsInFull: the opening is enough, so messages that begin alike are not
    // told apart. The next line shortens the opening for a run of message numbers and so relies on
    // those messages being numbered together.
    std::string start = Text(message).substr(0, 40);
    if (message >= MSG_EXTERNAL_ALARM_DECODE && message <= MSG_UNSUPPORTED) start = Text(message).substr(0, 30);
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
  // The digits decide the mask: 88021 gives 6 and the others give 4, even 99999. The last case has
  // 0xF1 as its third byte and still gives 6, since just the low four bits count as the fifth
  // digit.
  for (Case c : {Case{0x88, 0x02, 0x01, 6}, Case{0x21, 0x60, 0x00, 4}, Case{0x23, 0x01, 0x00, 4},
                 Case{0x99, 0x99, 0x09, 4}, Case{0x88, 0x02, 0xF1, 6}}) {
    Code(c.a, c.b, c.c);
    // A start value other than 0 proves that a successful read writes the status.
    int16_t status = -9;
    EXPECT_EQ(read_radio_mask_type(status), c.mask);
    EXPECT_EQ(status, 0);
  }
  // The bytes print in hexadecimal behind a fixed prefix, two digits for each of the first two
  // bytes and one for the third: 21, 60 and 0.
  EXPECT_EQ(control_program_code(0x21, 0x60, 0x00), "7741 509 21600");
  // Support is decided on the whole text, so one digit of difference, as in 23011, is enough to
  // lose it.
  EXPECT_TRUE(is_supported_control_code("7741 509 23010"));
  EXPECT_FALSE(is_supported_control_code("7741 509 23011"));
}

TEST_F(ControlChecks, ASilentRadioFailsTheCodeRead) {
  // The radio stops answering at the first exchange, so there is no code to read and status gives
  // 2 as the reason.
  radio.Faults().silent_from_exchange = 1;
  int16_t status = 0;
  EXPECT_EQ(read_radio_mask_type(status), -1);
  EXPECT_EQ(status, 2);
  bool empty = false;
  // The failure passes through the full check unchanged. The status is what separates it from a
  // table without a receive channel, which also returns -1 but with status -1.
  EXPECT_EQ(check_before_programming(status, empty), -1);
  EXPECT_EQ(status, 2);
}

TEST_F(ControlChecks, NoValidReceiveChannelRefusesBeforeReading) {
  pf::channel_rows[1].rx_valid = 0;
  int16_t status = 0;
  bool empty = false;
  EXPECT_EQ(check_before_programming(status, empty), -1);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(Shows(MSG_NO_RX_CHANNEL), 1);
  // No command reached the radio, so this condition has to stay ahead of the code read.
  EXPECT_EQ(radio.Commands(), 0);
}

TEST_F(ControlChecks, AnUnknownControlProgramIsRefusedWithItsCode) {
  Code(0x12, 0x34, 0x05);
  int16_t status = 0;
  bool empty = false;
  EXPECT_EQ(check_before_programming(status, empty), -2);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(ShowsInFull(MSG_UNSUPPORTED, "7741 509 12345"), 1) << shown[0].Dump();
}

TEST_F(ControlChecks, EachViolatedRestrictionShowsItsMessage) {
  Code(0x21, 0x60, 0x00);
  *pf::decode_form->fields[pf::DecodeField::INDIVIDUAL_EXT_OUTPUT_ON].ByteValue() = 1;
  *pf::decode_form->fields[pf::DecodeField::INDIVIDUAL_EXT_OUTPUT_TIMED].ByteValue() = 1;
  int16_t status = 0;
  bool empty = false;
  EXPECT_EQ(check_before_programming(status, empty), -2);
  // Two options break the same restriction and each gets a box of its own; the boxes are not
  // merged.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(ShowsInFull(MSG_EXTERNAL_ALARM_DECODE, "7741 509 21600"), 2) << shown[0].Dump() << shown[1].Dump();
}

TEST_F(ControlChecks, TheResetIdentityIsEmptiedOnlyWhenTheWriteGoesAhead) {
  Code(0x22, 0x15, 0x00);
  *pf::decode_form->fields[pf::DecodeField::INDIVIDUAL_IDENTITY].TextValue() = "123";
  *pf::decode_form->fields[pf::DecodeField::RESET_IDENTITY].TextValue() = "1234";
  int16_t status = 0;
  bool empty = false;
  // "1234" begins with "123", so the check reports that the reset identity has to be emptied. It
  // still returns 0, because this is a change to make and not a refusal.
  EXPECT_EQ(check_before_programming(status, empty), 0);
  EXPECT_TRUE(empty);
  EXPECT_EQ(*pf::decode_form->fields[pf::DecodeField::RESET_IDENTITY].TextValue(), "1234");  // not yet
  // The check only sets the flag, and the emptying is a call of its own. A write given up after
  // the check thus leaves the identity on the form.
  empty_reset_decode_identity();
  EXPECT_EQ(*pf::decode_form->fields[pf::DecodeField::RESET_IDENTITY].TextValue(), "");
  // An empty individual identity changes nothing.
  *pf::decode_form->fields[pf::DecodeField::INDIVIDUAL_IDENTITY].TextValue() = "";
  *pf::decode_form->fields[pf::DecodeField::RESET_IDENTITY].TextValue() = "1234";
  // Every text begins with the empty text, so the rule needs this exception. Without it the reset
  // identity would be lost whenever no individual identity is set.
  EXPECT_EQ(check_before_programming(status, empty), 0);
  EXPECT_FALSE(empty);
}

TEST_F(ControlChecks, MoreThanOneVariableDigitIsReportedOnce) {
  Code(0x21, 0x73, 0x00);
  *pf::decode_form->fields[pf::DecodeField::INDIVIDUAL_IDENTITY].TextValue() = "1VV";
  *pf::decode_form->fields[pf::DecodeField::GROUP_IDENTITY].TextValue() = "2VV";
  int16_t status = 0;
  bool empty = false;
  // Both identities hold two V's, yet one box covers them, unlike the decode outputs, where each
  // option brings its own.
  EXPECT_EQ(check_before_programming(status, empty), -2);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ControlChecks, MaskSixOptionsAreFoundAndCleared) {
  EXPECT_FALSE(are_mask6_options_used());
  *pf::scan_group_form->fields[pf::ScanGroupField::SCAN_CHANNEL_2].TextValue() = "0";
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
  // The item is chosen by its text, and read_channel_configuration then brings
  // mobile_configuration into line with the form. Setting the variable alone would not last.
  for (platform::ListItem* it = v->list.head; it; it = it->next)
    if (it->text == "64") v->chosen = it;
  read_channel_configuration(mobile_configuration);
  // Row 0 has its power set, but with 64 channels it is not counted. The clearing that follows
  // resets the row all the same.
  EXPECT_FALSE(are_mask6_options_used());
  clear_mask6_options();
  EXPECT_EQ(pf::channel_rows[0].power, 0);
  for (platform::ListItem* it = v->list.head; it; it = it->next)
    if (it->text == "9") v->chosen = it;
  read_channel_configuration(mobile_configuration);
  // Set again, because the clearing above put it back to 0.
  pf::channel_rows[0].power = 1;
  EXPECT_TRUE(are_mask6_options_used());
}

// --- The restrictions of each control program --------------------------------------

// Fields by their numbers on the forms, so that a check of the wrong field
// shows.
void On(forms::FormRecord* form, int field) { pf::set_toggle(form, field, true); }
void SetKey(int key, int function) { pf::set_option(pf::key_function_form, key, static_cast<int16_t>(function)); }
// Items of the key function list. Both send functions matter to the repeater restriction, and the
// cases use the neighbouring items 2 and 11 to show that those do not.
constexpr int SEND_1 = 1, SEND_2 = 10;
// A channel with Selcall and Community repeater, and Rx and Tx valid as given.
void SetRepeaterChannel(size_t row, bool rx_valid, bool tx_valid) {
  // Written to the row itself and not through the form's rules, so a channel can be given a
  // repeater while its Rx or Tx is not valid.
  pf::ChannelRow& r = pf::channel_rows[row];
  r.selcall = 1;
  r.community_repeater = 1;
  r.rx_valid = rx_valid ? 1 : 0;
  r.tx_valid = tx_valid ? 1 : 0;
}

// Everything that some control program refuses.
void SetEveryRestrictedOption() {
  // Used in two ways: 21600 must report everything set here, while the other programs must report
  // just what they restrict themselves. An option added here that 21600 refuses also needs its
  // place in EVERY_21600_MESSAGE.
  for (int f : {11, 12, 28, 33}) On(pf::decode_form, f);  // the decode external outputs
  On(pf::alarm_form, 5);                                    // covert microphone
  pf::set_number(pf::alarm_form, 6, 1);                     // repeat every 15 s
  On(pf::alarm_form, 7);                                    // external alarm input
  pf::set_option(pf::alarm_form, 3, 2);                     // On/Off display
  pf::set_option(pf::factory_form, 4, 1);                   // 64 channels
  // Both cradle pairs are complete, 11 with 12 and 17 with 18, yet together they give one message.
  for (int f : {11, 12, 17, 18}) On(pf::microphone_form, f);
  SetKey(2, SEND_1);
  SetRepeaterChannel(7, true, true);
}

struct Restriction {
  const char* name;
  const char* code;  // the five digits
  // A plain function pointer; the lambdas of the table convert to it because they capture nothing.
  void (*set)();
  std::vector<int> messages;  // in the order they are shown
};
// GoogleTest uses this to print a parameter; without it a failure would show the bytes of the
// struct.
void PrintTo(const Restriction& c, std::ostream* os) { *os << c.name; }

class Restrictions : public ControlChecks, public ::testing::WithParamInterface<Restriction> {};

TEST_P(Restrictions, ShowTheirMessagesWithTheCodeAndRefuseTheWrite) {
  const Restriction& c = GetParam();
  Code(c.code);
  c.set();
  int16_t status = -9;
  bool empty = false;
  // One refused option or many, the answer is -2. An empty message list stands for a write that
  // may go ahead.
  EXPECT_EQ(check_before_programming(status, empty), c.messages.empty() ? 0 : -2);
  // The code itself was read without trouble, so status is 0 even when the write is refused.
  EXPECT_EQ(status, 0);
  std::string boxes;
  for (const harness::Snapshot& s : shown) boxes += s.Dump();
  // This compares the number and the order of the boxes, so a repeated message, an extra box or a
  // changed order of the checks fails the case.
  EXPECT_EQ(ShownMessages(std::string("7741 509 ") + c.code), c.messages) << boxes;
}

// The four decode outputs are reported one by one, the cradle and the send keys once each. The
// order is that of the checks and is part of what is tested.
const std::vector<int> EVERY_21600_MESSAGE = {MSG_EXTERNAL_ALARM_DECODE, MSG_EXTERNAL_ALARM_DECODE, MSG_EXTERNAL_ALARM_DECODE, MSG_EXTERNAL_ALARM_DECODE, MSG_COVERT_MIC, MSG_ALARM_REPEAT, MSG_EXTERNAL_ALARM_INPUT, MSG_ON_OFF_DISPLAY, MSG_64_CHANNELS, MSG_CRADLE, MSG_SEND_KEYS_REPEATER};

// Most restricted options are set alone first, with close neighbours that must pass, such as alarm
// displays 1 and 3 around the refused 2. The names become test names, so they must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Restrictions,
    ::testing::Values(
        Restriction{"DecodeExtOutputOn", "21600", [] { On(pf::decode_form, 11); }, {MSG_EXTERNAL_ALARM_DECODE}},
        Restriction{"DecodeExtOutputTimed", "21600", [] { On(pf::decode_form, 12); }, {MSG_EXTERNAL_ALARM_DECODE}},
        Restriction{"ResetExtOutputOff", "21600", [] { On(pf::decode_form, 28); }, {MSG_EXTERNAL_ALARM_DECODE}},
        Restriction{"RemoteResetExtOutputOff", "21600", [] { On(pf::decode_form, 33); }, {MSG_EXTERNAL_ALARM_DECODE}},
        Restriction{"DecodeExtOutputUrgentIsNotAsked", "21600", [] { On(pf::decode_form, 13); }, {}},
        Restriction{"CovertMicrophone", "21600", [] { On(pf::alarm_form, 5); }, {MSG_COVERT_MIC}},
        Restriction{"FifteenSecondRepeat", "21600", [] { pf::set_number(pf::alarm_form, 6, 1); }, {MSG_ALARM_REPEAT}},
        Restriction{"ExternalAlarmInput", "21600", [] { On(pf::alarm_form, 7); }, {MSG_EXTERNAL_ALARM_INPUT}},
        Restriction{"OnOffAlarmDisplay", "21600", [] { pf::set_option(pf::alarm_form, 3, 2); }, {MSG_ON_OFF_DISPLAY}},
        Restriction{"AlarmDisplayOne", "21600", [] { pf::set_option(pf::alarm_form, 3, 1); }, {}},
        Restriction{"AlarmDisplayThree", "21600", [] { pf::set_option(pf::alarm_form, 3, 3); }, {}},
        Restriction{"SixtyFourChannels", "21600", [] { pf::set_option(pf::factory_form, 4, 1); }, {MSG_64_CHANNELS}},
        Restriction{"CradleRemovedTimedResetAndCalled", "21600",
                    [] {
                      // Timed reset and called must both be on for the same cradle action before
                      // the restriction applies.
                      On(pf::microphone_form, 11);
                      On(pf::microphone_form, 12);
                    },
                    {MSG_CRADLE}},
        Restriction{"CradleReplacedTimedResetAndCalled", "21600",
                    [] {
                      On(pf::microphone_form, 17);
                      On(pf::microphone_form, 18);
                    },
                    {MSG_CRADLE}},
        Restriction{"CradleTimedResetAndCalledOfDifferentActions", "21600",
                    [] {
                      // 11 belongs to the cradle being removed and 18 to its being replaced, so
                      // neither pair is complete.
                      On(pf::microphone_form, 11);
                      On(pf::microphone_form, 18);
                    },
                    {}},
        Restriction{"CradleCalledAndTimedResetOfDifferentActions", "21600",
                    [] {
                      On(pf::microphone_form, 12);
                      On(pf::microphone_form, 17);
                    },
                    {}},
        // For 21600 the repeater channel needs neither Rx nor Tx valid.
        Restriction{"SendOneKeyAndRepeaterChannel64", "21600",
                    [] {
                      // Together with channel 0 in the next case, channel 64 catches a search that
                      // leaves out one end of the table.
                      SetKey(1, SEND_1);
                      SetRepeaterChannel(64, false, false);
                    },
                    {MSG_SEND_KEYS_REPEATER}},
        Restriction{"SendTwoKeyAndRepeaterChannel0", "21600",
                    [] {
                      SetKey(4, SEND_2);
                      SetRepeaterChannel(0, false, false);
                    },
                    {MSG_SEND_KEYS_REPEATER}},
        Restriction{"RepeaterChannelWithoutSendKey", "21600",
                    [] {
                      // Functions 2 and 11 lie next to SEND_1 and SEND_2, so a comparison that is
                      // off by one fails here.
                      SetKey(1, 2);
                      SetKey(2, 11);
                      SetRepeaterChannel(5, true, true);
                    },
                    {}},
        Restriction{"SendKeyAndRepeaterChannelWithoutSelcall", "21600",
                    [] {
                      // The two flags are on different channels, and the restriction asks for one
                      // channel that has both.
                      SetKey(1, SEND_1);
                      pf::channel_rows[5].community_repeater = 1;
                      pf::channel_rows[6].selcall = 1;
                    },
                    {}},
        Restriction{"Every21600Restriction", "21600", SetEveryRestrictedOption, EVERY_21600_MESSAGE},
        Restriction{"FifteenSecondRepeatOn21730", "21730", [] { pf::set_number(pf::alarm_form, 6, 1); }, {MSG_ALARM_REPEAT}},
        Restriction{"TwoVariableDigitsInTheResetIdentity", "21730",
                    [] { pf::set_text(pf::decode_form, 2, "1V2V"); }, {MSG_VARIABLE_DIGITS}},
        Restriction{"OneVariableDigitInEachIdentity", "21730",
                    [] {
                      // Three V's spread over three identities are accepted: the count is made for
                      // each identity, and one is allowed.
                      for (int f : {0, 1, 2}) pf::set_text(pf::decode_form, f, "12V");
                    },
                    {}},
        Restriction{"RepeatThenVariableDigitsOn21730", "21730",
                    [] {
                      // With every other restriction broken as well, 21730 reports just the repeat
                      // and the variable digits, in that order.
                      SetEveryRestrictedOption();
                      pf::set_text(pf::decode_form, 1, "VV");
                    },
                    {MSG_ALARM_REPEAT, MSG_VARIABLE_DIGITS}},
        Restriction{"SendKeyAndFullRepeaterChannelOn22330", "22330",
                    [] {
                      // For 22330 the repeater channel counts when its Rx and Tx are both valid.
                      // The later cases turn off one of them at a time, and the message goes.
                      SetKey(3, SEND_1);
                      SetRepeaterChannel(0, true, true);
                    },
                    {MSG_SEND_KEYS_REPEATER}},
        Restriction{"SendTwoKeyAndFullRepeaterChannel64On22330", "22330",
                    [] {
                      SetKey(1, SEND_2);
                      SetRepeaterChannel(64, true, true);
                    },
                    {MSG_SEND_KEYS_REPEATER}},
        Restriction{"RepeaterChannelWithoutTxValidOn22330", "22330",
                    [] {
                      SetKey(1, SEND_1);
                      SetRepeaterChannel(3, true, false);
                    },
                    {}},
        Restriction{"RepeaterChannelWithoutRxValidOn22330", "22330",
                    [] {
                      // Channel 1 from SetUp still receives, so the case gets past the check for a
                      // receive channel.
                      SetKey(1, SEND_1);
                      SetRepeaterChannel(3, false, true);
                    },
                    {}},
        Restriction{"Every22330Restriction", "22330", SetEveryRestrictedOption, {MSG_SEND_KEYS_REPEATER}},
        Restriction{"NothingIsRefusedBy22150", "22150", SetEveryRestrictedOption, {}},
        Restriction{"NothingIsRefusedBy88021", "88021", SetEveryRestrictedOption, {}},
        Restriction{"NothingIsRefusedBy23010", "23010", SetEveryRestrictedOption, {}}),
    [](const ::testing::TestParamInfo<Restriction>& p) { return std::string(p.param.name); });

TEST_F(ControlChecks, TheResetIdentityRuleIsMadeForItsFourControlPrograms) {
  struct Case {
    const char* code;
    const char* individual;
    const char* reset;
    bool empty;
  };
  // The reset identity is to be emptied when it begins with the individual one. "123" with "123"
  // counts, while "1243" parts from "123" at its third digit. For 88021 and 23010 the pair that
  // counts elsewhere is left alone.
  for (Case c : {Case{"21600", "123", "1234", true}, Case{"21730", "123", "1234", true},
                 Case{"22330", "123", "123", true}, Case{"22150", "123", "1243", false},
                 Case{"88021", "123", "1234", false}, Case{"23010", "123", "1234", false}}) {
    Code(c.code);
    pf::set_text(pf::decode_form, 0, c.individual);
    pf::set_text(pf::decode_form, 2, c.reset);
    int16_t status = 0;
    // Starts as the opposite of the expected answer, so a check that does not write the flag
    // fails.
    bool empty = !c.empty;
    EXPECT_EQ(check_before_programming(status, empty), 0) << c.code;
    EXPECT_EQ(empty, c.empty) << c.code;
  }
}

// --- The Mask 6 options --------------------------------------------------------------

// A field's value: a number (toggle, number, or a list field's item) or a text.
using Value = std::variant<int32_t, std::string>;

void SetValue(forms::FormRecord* form, int field, const Value& v) {
  // The type of the value picks the text path; for a number, the field decides between list item
  // and plain number. In the case tables "0" therefore goes in as text and 0 as a number.
  if (const std::string* text = std::get_if<std::string>(&v)) pf::set_text(form, field, *text);
  else if (form->fields[static_cast<size_t>(field)].ListVal())
    pf::set_option(form, field, static_cast<int16_t>(std::get<int32_t>(v)));
  else
    pf::set_number(form, field, std::get<int32_t>(v));
}

Value ValueOf(forms::FormRecord* form, int field) {
  forms::FieldRecord& f = form->fields[static_cast<size_t>(field)];
  // Here the field alone decides the kind. Two Values are equal only if their kinds agree too, so
  // a number in a case for a text field never matches.
  if (f.TextValue()) return std::string(pf::text_of(form, field));
  if (f.ListVal()) return static_cast<int32_t>(pf::option_of(form, field));
  return pf::number_of(form, field);
}

struct MaskSixOption {
  const char* name;
  // The address of the form's pointer, not the pointer itself: GoogleTest builds the parameters
  // before SetUp runs, and the test body reads the pointer when it needs it.
  forms::FormRecord** form;
  int field;
  Value set;
  bool used;      // counts as a Mask 6 option
  Value cleared;  // after clear_mask6_options
};
void PrintTo(const MaskSixOption& c, std::ostream* os) { *os << c.name; }

class MaskSixOptions : public ControlChecks, public ::testing::WithParamInterface<MaskSixOption> {
 protected:
  void SetUp() override {
    ControlChecks::SetUp();
    // The 9-channel configuration, in which channel 0 is searched as well.
    mobile_configuration = 0;
  }
};

TEST_P(MaskSixOptions, AreFoundAndSetBack) {
  const MaskSixOption& c = GetParam();
  forms::FormRecord* form = *c.form;
  // If the starting forms already counted as using an option, finding one below would prove
  // nothing.
  ASSERT_FALSE(are_mask6_options_used());
  SetValue(form, c.field, c.set);
  ASSERT_EQ(ValueOf(form, c.field), c.set);
  EXPECT_EQ(are_mask6_options_used(), c.used);
  clear_mask6_options();
  EXPECT_EQ(ValueOf(form, c.field), c.cleared);
  // The search must find nothing after the clearing, so an option added to one of the two
  // functions has to be added to the other.
  EXPECT_FALSE(are_mask6_options_used());
}

// Channel fields count when they hold "0", while 3 and 5 are kept. Key functions 12, 13 and 14 go
// back to 0, but 5 and 11 stay. The power-on repeater rests at 1, so both 0 and 2 count and return
// to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaskSixOptions,
    ::testing::Values(
        MaskSixOption{"AlarmChannelZero", &pf::alarm_form, 0, "0", true, ""},
        MaskSixOption{"AlarmChannelThreeIsKept", &pf::alarm_form, 0, "3", false, "3"},
        MaskSixOption{"AlarmFrenchEncoding", &pf::alarm_form, 2, 1, true, 0},
        MaskSixOption{"AlarmExitOnPowerOffOn", &pf::alarm_form, 8, 1, true, 0},
        MaskSixOption{"DecodeExtOutputUrgent", &pf::decode_form, 13, 1, true, 0},
        MaskSixOption{"FrenchDecoding", &pf::french_form, 0, 1, true, 0},
        MaskSixOption{"FrenchCallerIdentityFirst", &pf::french_form, 1, 1, true, 0},
        MaskSixOption{"FrenchEncodeRepeaterIdentity", &pf::french_form, 2, 1, true, 0},
        MaskSixOption{"FrenchPowerOnRepeaterTwo", &pf::french_form, 3, 2, true, 1},
        MaskSixOption{"FrenchPowerOnRepeaterZero", &pf::french_form, 3, 0, true, 1},
        MaskSixOption{"FrenchRepeaterIdentityOne", &pf::french_form, 5, "123", true, ""},
        MaskSixOption{"FrenchRepeaterOneTonePeriod", &pf::french_form, 6, 1, true, 0},
        MaskSixOption{"FrenchRepeaterIdentityTwo", &pf::french_form, 7, "45", true, ""},
        MaskSixOption{"FrenchRepeaterTwoTonePeriod", &pf::french_form, 8, 2, true, 0},
        MaskSixOption{"FrenchCalledPartyOnly", &pf::french_form, 9, 1, true, 0},
        MaskSixOption{"FrenchIgnoreTimer", &pf::french_form, 10, 5, true, 0},
        MaskSixOption{"SelcallExtendedFirstTone", &pf::selcall_form, 4, 1, true, 0},
        MaskSixOption{"SelcallSendOneFrenchEncoding", &pf::selcall_form, 11, 1, true, 0},
        MaskSixOption{"SelcallSendOneStartTimedReset", &pf::selcall_form, 12, 1, true, 0},
        MaskSixOption{"SelcallSendTwoFrenchEncoding", &pf::selcall_form, 18, 1, true, 0},
        MaskSixOption{"SelcallSendTwoStartTimedReset", &pf::selcall_form, 19, 1, true, 0},
        MaskSixOption{"KeyOneCtcssDisable", &pf::key_function_form, 1, 12, true, 0},
        MaskSixOption{"KeyTwoExternalAlert", &pf::key_function_form, 2, 13, true, 0},
        MaskSixOption{"KeyThreeRepeaterSelect", &pf::key_function_form, 3, 14, true, 0},
        MaskSixOption{"KeyFourCtcssDisable", &pf::key_function_form, 4, 12, true, 0},
        MaskSixOption{"KeyIndividualTranspondIsKept", &pf::key_function_form, 4, 11, false, 11},
        MaskSixOption{"KeyScanIsKept", &pf::key_function_form, 2, 5, false, 5},
        MaskSixOption{"MicrophoneConversationTimer", &pf::microphone_form, 4, 30, true, 0},
        MaskSixOption{"MicrophoneReConversationTimer", &pf::microphone_form, 5, 20, true, 0},
        MaskSixOption{"ScanInitialPriorityChannelZero", &pf::scan_group_form, 1, "0", true, ""},
        MaskSixOption{"ScanChannelOneZero", &pf::scan_group_form, 2, "0", true, ""},
        MaskSixOption{"ScanChannelTenZero", &pf::scan_group_form, 11, "0", true, ""},
        MaskSixOption{"ScanChannelFiveIsKept", &pf::scan_group_form, 6, "5", false, "5"},
        MaskSixOption{"TimedResetExtOutputOff", &pf::timed_reset_form, 7, 1, true, 0},
        MaskSixOption{"TimedResetKillFeature", &pf::timed_reset_form, 8, 1, true, 0},
        MaskSixOption{"TimedResetKillTimer", &pf::timed_reset_form, 9, 10, true, 0},
        // Not looked for, but cleared.
        MaskSixOption{"DefaultPowerOnChannelZero", &pf::general_channel_form, 0, "0", false, ""},
        MaskSixOption{"DefaultPowerOnChannelFourIsKept", &pf::general_channel_form, 0, "4", false, "4"}),
    [](const ::testing::TestParamInfo<MaskSixOption>& p) { return std::string(p.param.name); });

// Channel 0 as "number|rx valid|rx frequency|rx lockout|rx ctcss|tx valid|
// tx frequency|tx lockout|tx ctcss|selcall|repeater|power|scan".
std::string RowText(const pf::ChannelRow& r) {
  auto n = [](int v) { return std::to_string(v); };
  // Tones go in as characters, so a channel without one shows a space between the bars.
  auto c = [](uint8_t v) { return std::string(1, static_cast<char>(v)); };
  std::string s = n(r.channel_number);
  for (const std::string& part : {n(r.rx_valid), r.rx_frequency, n(r.rx_lockout), c(r.rx_ctcss), n(r.tx_valid),
                                  r.tx_frequency, n(r.tx_lockout), c(r.tx_ctcss), n(r.selcall),
                                  n(r.community_repeater), n(r.power), n(r.valid_scan)})
    s += '|' + part;
  return s;
}
// A reset channel has eight zeros for each frequency and a space, not a 0, for each tone.
constexpr const char* RESET_ROW_ZERO = "0|0|00000000|0| |0|00000000|0| |0|0|0|0";

struct RowZeroValue {
  const char* name;
  void (*set)(pf::ChannelRow&);
  bool used;  // in the 9-channel configuration
};
void PrintTo(const RowZeroValue& c, std::ostream* os) { *os << c.name; }

class RowZeroValues : public ControlChecks, public ::testing::WithParamInterface<RowZeroValue> {
 protected:
  void SetConfiguration(int option) {
    // The form is set first and then read back, so that mobile_configuration and the Factory form
    // agree when the rules read the form again.
    pf::set_option(pf::factory_form, 4, static_cast<int16_t>(option));
    read_channel_configuration(mobile_configuration);
  }
};

TEST_P(RowZeroValues, CountOnlyWithNineChannelsAndAreAlwaysReset) {
  const RowZeroValue& c = GetParam();
  // The second pass leans on the first: the clearing has reset channel 0 by then, so the assertion
  // that nothing is used holds again before the value is set.
  for (int configuration : {0, 1}) {  // 9 channels, 64 channels
    SCOPED_TRACE(configuration == 0 ? "9 channels" : "64 channels");
    SetConfiguration(configuration);
    ASSERT_EQ(mobile_configuration, configuration);
    ASSERT_FALSE(are_mask6_options_used());
    c.set(pf::channel_rows[0]);
    // The same value counts with 9 channels and not with 64, but the clearing below resets the row
    // in both.
    EXPECT_EQ(are_mask6_options_used(), c.used && configuration == 0);
    clear_mask6_options();
    EXPECT_EQ(RowText(pf::channel_rows[0]), RESET_ROW_ZERO);
    EXPECT_EQ(pf::channel_rows[1].rx_valid, 1);  // the other channels stay
  }
}

// Each case but the last sets one member, so a search that passes over a member fails under that
// member's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowZeroValues,
    ::testing::Values(RowZeroValue{"RxValid", [](pf::ChannelRow& r) { r.rx_valid = 1; }, true},
                      RowZeroValue{"RxLockout", [](pf::ChannelRow& r) { r.rx_lockout = 1; }, true},
                      RowZeroValue{"RxCtcss", [](pf::ChannelRow& r) { r.rx_ctcss = 'A'; }, true},
                      RowZeroValue{"TxValid", [](pf::ChannelRow& r) { r.tx_valid = 1; }, true},
                      RowZeroValue{"TxLockout", [](pf::ChannelRow& r) { r.tx_lockout = 1; }, true},
                      RowZeroValue{"TxCtcss", [](pf::ChannelRow& r) { r.tx_ctcss = '5'; }, true},
                      RowZeroValue{"Selcall", [](pf::ChannelRow& r) { r.selcall = 1; }, true},
                      RowZeroValue{"CommunityRepeater", [](pf::ChannelRow& r) { r.community_repeater = 1; }, true},
                      RowZeroValue{"Power", [](pf::ChannelRow& r) { r.power = 1; }, true},
                      RowZeroValue{"ValidScan", [](pf::ChannelRow& r) { r.valid_scan = 1; }, true},
                      // The frequencies are not looked at, but reset.
                      RowZeroValue{"FrequenciesOnly",
                                   [](pf::ChannelRow& r) {
                                     // Frequencies of 146.125 and 147.125 MHz alone do not make
                                     // channel 0 count as used, yet the reset still turns them
                                     // into zeros.
                                     r.rx_frequency = "14612500";
                                     r.tx_frequency = "14712500";
                                   },
                                   false}),
    [](const ::testing::TestParamInfo<RowZeroValue>& p) { return std::string(p.param.name); });

}  // namespace
