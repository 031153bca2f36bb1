// The frame of the rules: dispatch by title, the rejection box, the pass
// over all forms and the channel states it derives.
#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/radioprog.h"
#include "forms/messages.h"
#include "personality/forms.h"
#include "program_fixture.h"
#include "programmer/form_tools.h"
#include "programmer/rules.h"
#include "screen_session.h"

namespace {

namespace pf = personality;
using namespace programmer;
using namespace radioprog_catalogue;

// Validators are plain functions without a place for test data, so their calls are collected in a
// global. SetUp empties it for each test.
std::vector<std::string> g_calls;

// A validator's call as the recorder keeps it: the form's title, the
// field, and "!" when the form was shown.
std::string Call(int16_t title, int field, bool shown = false) {
  return std::to_string(title) + ":" + std::to_string(field) + (shown ? "!" : "");
}

// The title is a template argument, so each title has its own function and the record shows which
// registered validator ran. Returning 0 accepts the value, so no box interrupts a pass.
template <int16_t Title>
int16_t Recorder(forms::FormRecord&, int field, int16_t show) {
  g_calls.push_back(Call(Title, field, show != 0));
  return 0;
}

// A result other than 0 rejects the value and is the number of the message to show.
int16_t RejectAll(forms::FormRecord&, int, int16_t) { return MSG_KEY_LINE; }  // a long text

// Unlike MessageBoxTest, this fixture does not answer boxes by itself. A test that expects one
// must set its own SetOnEmpty.
class Rules : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::SetMessageCatalogue(programmer::Edition().messages, programmer::Edition().message_count);
    platform::SetMessageLookup([](int16_t n) { return std::string(forms::GetMessage(n)); });
    build_personality_forms(3);
    g_calls.clear();
  }
  void TearDown() override {
    // Validators stay registered beyond a test, so they are taken out here; otherwise the test for
    // forms without a validator would depend on what ran before it.
    for (int16_t t : {TITLE_ALARM, TITLE_CHANNEL_TABLE, TITLE_GENERAL_CHANNEL, TITLE_DECODE, TITLE_ENCODE,
                      TITLE_FACTORY, TITLE_HARDWARE, TITLE_KEY_FUNCTION, TITLE_MICROPHONE, TITLE_SELCALL,
                      TITLE_SCAN_GROUP, TITLE_TIMED_RESET, TITLE_FRENCH})
      set_validator(t, nullptr);
    platform::SetMessageLookup(nullptr);
    forms::SetMessageCatalogue(nullptr, 0);
  }
  void RecordAll() {
    set_validator(TITLE_ALARM, Recorder<TITLE_ALARM>);
    set_validator(TITLE_GENERAL_CHANNEL, Recorder<TITLE_GENERAL_CHANNEL>);
    set_validator(TITLE_DECODE, Recorder<TITLE_DECODE>);
    set_validator(TITLE_ENCODE, Recorder<TITLE_ENCODE>);
    set_validator(TITLE_FACTORY, Recorder<TITLE_FACTORY>);
    set_validator(TITLE_HARDWARE, Recorder<TITLE_HARDWARE>);
    set_validator(TITLE_KEY_FUNCTION, Recorder<TITLE_KEY_FUNCTION>);
    set_validator(TITLE_MICROPHONE, Recorder<TITLE_MICROPHONE>);
    set_validator(TITLE_SELCALL, Recorder<TITLE_SELCALL>);
    set_validator(TITLE_SCAN_GROUP, Recorder<TITLE_SCAN_GROUP>);
    set_validator(TITLE_TIMED_RESET, Recorder<TITLE_TIMED_RESET>);
    set_validator(TITLE_FRENCH, Recorder<TITLE_FRENCH>);
  }
  // The forms whose validators ran, in order, each once.
  std::vector<int> FormsRun() {
    // Only repeats in a row are dropped: calls for titles 1, 1, 2, 1 give 1, 2, 1. A form that a
    // pass came back to would therefore show up twice.
    std::vector<int> out;
    for (const std::string& c : g_calls) {
      int title = std::stoi(c.substr(0, c.find(':')));
      if (out.empty() || out.back() != title) out.push_back(title);
    }
    return out;
  }
  int Count(int16_t title) {
    return static_cast<int>(std::count_if(g_calls.begin(), g_calls.end(), [&](const std::string& c) {
      // The colon belongs to the prefix, so that title 1 does not also count the calls of title
      // 12.
      return c.rfind(std::to_string(title) + ":", 0) == 0;
    }));
  }
  harness::ScreenSession session;
};

TEST_F(Rules, FormsWithoutAValidatorAcceptEveryValue) {
  // The 9 is there to be overwritten: an accepted value must set the choice to 0, not leave it
  // alone.
  int16_t choice = 9;
  EXPECT_EQ(validate_field(*pf::encode_form, pf::EncodeField::INDIVIDUAL_IDENTITY_1_QUEUEING, &choice), 0);
  EXPECT_EQ(choice, 0);
}

TEST_F(Rules, TheTitleChoosesTheValidatorWhichRunsShowingItsForm) {
  RecordAll();
  int16_t choice = 9;
  validate_field(*pf::encode_form, pf::EncodeField::INDIVIDUAL_IDENTITY_1_QUEUEING, &choice);
  // One edit causes one call, for that field alone, and the "!" shows that the validator was told
  // that its form is on the screen.
  EXPECT_EQ(g_calls, (std::vector<std::string>{Call(TITLE_ENCODE, 3, true)}));
}

TEST_F(Rules, RejectionOffersEditAgainOrRestore) {
  set_validator(TITLE_ENCODE, RejectAll);
  int16_t choice = 0;
  harness::Snapshot box;
  // This runs when the box waits and no key is left. It keeps the screen first, then queues Down
  // and Enter for the second offer; true tells the session that there are keys again.
  session.Keys().SetOnEmpty([&] {
    box = session.Now();
    session.Keys().Logical(platform::LK_DOWN).Logical(platform::LK_ENTER);
    return true;
  });
  // The result 1 reports the rejection, and the choice -2 stands for the second offer, restoring
  // the value.
  EXPECT_EQ(validate_field(*pf::encode_form, pf::EncodeField::HEADING, &choice), 1);
  EXPECT_EQ(choice, -2);
  EXPECT_TRUE(box.Contains("F1-Help")) << box.Dump();
  EXPECT_EQ(box.beeps, 1);
  // A null choice: nothing shown, 0.
  session.Keys().SetOnEmpty(nullptr);
  EXPECT_EQ(validate_field(*pf::encode_form, pf::EncodeField::HEADING, nullptr), 0);
}

TEST_F(Rules, PassRunsTheFormsInItsOrderAndReasonOneAddsTheApplicationCode) {
  RecordAll();
  *pf::hardware_form->fields[pf::HardwareField::SELCALL_FITTED].ByteValue() = 1;  // selcall hardware fitted
  apply_option_rules(0);
  // Hardware and Factory come first. The fitted selcall hardware set above is what brings in the
  // forms from Alarm to French, as the next test shows by clearing it.
  EXPECT_EQ(FormsRun(), (std::vector<int>{TITLE_HARDWARE, TITLE_FACTORY, TITLE_ALARM, TITLE_ENCODE, TITLE_SELCALL,
                                          TITLE_TIMED_RESET, TITLE_FRENCH, TITLE_GENERAL_CHANNEL,
                                          TITLE_KEY_FUNCTION, TITLE_MICROPHONE, TITLE_SCAN_GROUP}));
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), Call(TITLE_FACTORY, 3)), 0);
  // The pass calls a validator once per field it checks, not once per form.
  EXPECT_EQ(Count(TITLE_HARDWARE), 5);
  EXPECT_EQ(Count(TITLE_MICROPHONE), 20);
  g_calls.clear();
  apply_option_rules(1);
  // The record was emptied in between, so this counts the second pass alone. Reason 1 adds Factory
  // field 3 exactly once, while field 6 is not run.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), Call(TITLE_FACTORY, 3)), 1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), Call(TITLE_FACTORY, 6)), 0);
}

TEST_F(Rules, WithoutSelcallHardwareTheSignallingFormsAreNotRun) {
  RecordAll();
  *pf::hardware_form->fields[pf::HardwareField::SELCALL_FITTED].ByteValue() = 0;
  apply_option_rules(0);
  for (int16_t t : {TITLE_ALARM, TITLE_ENCODE, TITLE_SELCALL, TITLE_TIMED_RESET, TITLE_DECODE, TITLE_FRENCH})
    EXPECT_EQ(Count(t), 0) << t;
}

TEST_F(Rules, ChannelStatesFollowTheRowsWithinTheConfiguration) {
  // SetUp does not reset the channel states, so they are filled here. Row 20 can then be compared
  // with its initial state after the pass.
  pf::channel_field_states.fill(pf::INITIAL_CHANNEL_FIELD_STATES);
  pf::channel_rows[3].rx_valid = 1;
  pf::channel_rows[3].tx_valid = 1;
  pf::channel_rows[20].rx_valid = 1;  // outside the 9-channel range
  *pf::hardware_form->fields[pf::HardwareField::CTCSS_FITTED].ByteValue() = 1;  // CTCSS fitted
  *pf::hardware_form->fields[pf::HardwareField::SELCALL_FITTED].ByteValue() = 0;
  // Configuration 0 has 9 channels, so row 3 takes part and row 20 does not, although both are
  // marked valid.
  mobile_configuration = 0;
  apply_option_rules(0);
  const pf::ChannelFieldStates& w = pf::channel_field_states[3];
  // 0x18 are the two bits of a disabled field; with neither set, all these columns are open for a
  // row valid in both directions with CTCSS hardware fitted.
  for (int k : {pf::CH_RX_FREQUENCY, pf::CH_RX_LOCKOUT, pf::CH_RX_CTCSS, pf::CH_TX_VALID, pf::CH_TX_FREQUENCY,
                pf::CH_TX_LOCKOUT, pf::CH_TX_CTCSS, pf::CH_POWER, pf::CH_VALID_SCAN})
    EXPECT_EQ(w[static_cast<size_t>(k)] & 0x18, 0) << k;
  EXPECT_EQ(w[pf::CH_SELCALL] & 0x18, 0x18);  // no selcall hardware
  EXPECT_EQ(w[pf::CH_COMMUNITY_REPEATER] & 0x18, 0x18);  // no Rx CTCSS code
  EXPECT_EQ(w[pf::CH_NUMBER], 0x0009);
  EXPECT_EQ(pf::channel_field_states[20], pf::INITIAL_CHANNEL_FIELD_STATES);
  // The rows are global and this fixture does not clear them, so the changed ones are reset by
  // hand, each with its own channel number.
  pf::channel_rows[3] = pf::ChannelRow{};
  pf::channel_rows[3].channel_number = 3;
  pf::channel_rows[20] = pf::ChannelRow{};
  pf::channel_rows[20].channel_number = 20;
}

// The second argument false opens a field by clearing 0x18, and true disables it by setting them.
// The further bit in 0x38 marks a field that must stay disabled, so opening it changes nothing.
TEST_F(Rules, FieldEnablingKeepsFieldsMarkedToStayDisabled) {
  forms::FieldRecord f;
  f.options = 0x38;
  set_field_enabled(f, false);
  EXPECT_EQ(f.options, 0x38);
  f.options = 0x18;
  set_field_enabled(f, false);
  EXPECT_EQ(f.options, 0);
  set_field_enabled(f, true);
  EXPECT_EQ(f.options, 0x18);
}

// The heading lines that their tables leave open (0x00) or disabled (0x18),
// with the fields that moves reach before and after them.
TEST_F(Rules, EnablingAHeadingLeavesItSkippedAndMovesPassItOver) {
  // The three numbers are field indexes: a heading and the nearest fields that a move should reach
  // on either side of it.
  struct Case {
    const char* name;
    forms::FormRecord* form;
    uint8_t before, heading, after;
  };
  const Case cases[] = {
      {"microphone 6", pf::microphone_form,
       pf::MicrophoneField::RE_CONVERSATION_TIMER, pf::MicrophoneField::CRADLE_HEADING, pf::MicrophoneField::REMOVE_CRADLE_SEND_ANI},
      {"microphone 19", pf::microphone_form,
       pf::MicrophoneField::REPLACE_CRADLE_CLEAR_ON_CALL, pf::MicrophoneField::PTT_HEADING, pf::MicrophoneField::PTT_ON_UNMUTE_SELCALL},
      {"selcall 5", pf::selcall_form,
       pf::SelcallField::EXTENDED_FIRST_TONE, pf::SelcallField::SEND_KEYS_HEADING, pf::SelcallField::SEND_1_UNMUTE_SELCALL},
      {"general channel 2", pf::general_channel_form,
       pf::GeneralChannelField::POWER_ON_CHANNEL, pf::GeneralChannelField::CHANNEL_CHANGE_HEADING, pf::GeneralChannelField::MUTE_SQUELCH_DEFEAT},  // the power-on status stays disabled
      {"decode 5", pf::decode_form,
       pf::DecodeField::TONE_SET, pf::DecodeField::RESPONSES_HEADING, pf::DecodeField::INDIVIDUAL_CONTINUOUS_ALERT},
      {"encode 22", pf::encode_form,
       pf::EncodeField::RESET_CALL_ACK_QUEUEING, pf::EncodeField::OPTIONS_HEADING, pf::EncodeField::TONE_SET},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    forms::FormRecord& form = *c.form;
    forms::FieldRecord& heading = form.fields[c.heading];
    set_field_enabled(heading, true);
    // Disabling treats a heading like any other field and sets both bits. Opening one differs: the
    // skip bit stays, where an ordinary field would end with 0.
    EXPECT_EQ(heading.options & forms::FIELD_OPT_DISABLED, forms::FIELD_OPT_DISABLED);
    set_field_enabled(heading, false);
    EXPECT_EQ(heading.options & forms::FIELD_OPT_DISABLED, forms::FIELD_OPT_SKIP);  // shown, never current
    // Enable the block around it, as a rule would.
    for (int i = c.before; i <= c.after; ++i) set_field_enabled(form.fields[static_cast<size_t>(i)], false);
    // Move 6 searches forwards and move 5 backwards. Both must step over the heading, which is why
    // the fields around it were opened first.
    EXPECT_EQ(find_field_for_move(form, c.before, 6), c.after);
    EXPECT_EQ(find_field_for_move(form, c.after, 5), c.before);
    // Even with its skip bit cleared behind the rules' back it stays a heading.
    heading.options &= static_cast<uint16_t>(~forms::FIELD_OPT_DISABLED);
    EXPECT_EQ(find_field_for_move(form, c.before, 6), c.after);
    // Move 0 asked for on the heading itself falls back to the field before it.
    EXPECT_EQ(find_field_for_move(form, c.heading, 0), c.before);
  }
}

TEST_F(Rules, AFormOfHeadingsAndSkippedFieldsIsAllSkipped) {
  forms::FormRecord& form = *pf::timed_reset_form;  // field 1 is its heading
  // Starting with every field skipped, the bit is taken from field 1 and then from field 2. Only
  // the second changes the answer, because a heading can never be entered, whatever its bits say.
  for (forms::FieldRecord& f : form.fields) f.options |= forms::FIELD_OPT_SKIP;
  EXPECT_TRUE(are_all_fields_skipped(form));
  form.fields[1].options &= static_cast<uint16_t>(~forms::FIELD_OPT_SKIP);
  EXPECT_TRUE(are_all_fields_skipped(form));
  form.fields[2].options &= static_cast<uint16_t>(~forms::FIELD_OPT_SKIP);
  EXPECT_FALSE(are_all_fields_skipped(form));
}

TEST_F(Rules, LeadingZerosGoOneAtATime) {
  // At most one zero goes per call, so "007" becomes "07". A lone "0" stays, so a number never
  // turns into an empty text.
  const std::pair<const char*, const char*> cases[] = {{"05", "5"}, {"064", "64"}, {"007", "07"}, {"0", "0"}, {"12", "12"}};
  for (auto [in, out] : cases) {
    std::string t = in;
    strip_leading_zero(t);
    EXPECT_EQ(t, out) << in;
  }
}

TEST_F(Rules, FrenchAndTimedResetOptionsFollowTheirToggles) {
  EXPECT_FALSE(are_french_options_enabled());
  *pf::alarm_form->fields[pf::AlarmField::FRENCH_ENCODING].ByteValue() = 1;
  EXPECT_TRUE(are_french_options_enabled());
  *pf::alarm_form->fields[pf::AlarmField::FRENCH_ENCODING].ByteValue() = 0;
  EXPECT_FALSE(are_timed_reset_options_enabled());
  *pf::decode_form->fields[pf::DecodeField::GROUP_TIMED_RESET].ByteValue() = 1;
  // The group's toggle alone is enough to enable the timed reset options.
  EXPECT_TRUE(are_timed_reset_options_enabled());
  *pf::decode_form->fields[pf::DecodeField::GROUP_TIMED_RESET].ByteValue() = 0;
}

TEST_F(Rules, ConfigurationAndBandComeFromTheFactoryForm) {
  // The configuration starts at 7, outside its range of 0 to 1, so the check below passes only if
  // the call really wrote a value.
  uint16_t config = 7, band = 7;
  read_channel_configuration(config);
  read_frequency_band(band);
  EXPECT_LE(config, 1);
  EXPECT_LE(band, 9);
}

}  // namespace
