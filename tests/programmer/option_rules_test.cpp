// The rules of the option forms: channel numbers, ranges, key functions,
// the configuration and selcall-mode switches, the hardware rules that
// reach every other form, and the pass over a whole decoded personality.
#include <string>
#include <vector>

#include "catalogue/radioprog.h"
#include "forms/messages.h"
#include "personality/codec.h"
#include "personality/forms.h"
#include "platform/list.h"
#include "program_fixture.h"
#include "programmer/option_rules.h"
#include "programmer/radioprog.h"
#include "programmer/rules.h"
#include "screen_session.h"

namespace {

namespace pf = personality;
using namespace programmer;
using namespace radioprog_catalogue;
using forms::FormRecord;
using Alarm = pf::AlarmField;
using Decode = pf::DecodeField;
using Encode = pf::EncodeField;
using Factory = pf::FactoryField;
using French = pf::FrenchField;
using GeneralChannel = pf::GeneralChannelField;
using Hardware = pf::HardwareField;
using Key = pf::KeyFunctionField;
using Microphone = pf::MicrophoneField;
using ScanGroup = pf::ScanGroupField;
using Selcall = pf::SelcallField;
using TimedReset = pf::TimedResetField;

// The value spans more than one bit, since the skip flag alone is another state. A test for
// "disabled" therefore has to compare the masked options with the whole constant; a plain non-zero
// test would also take a heading for a disabled field.
constexpr uint16_t DISABLED = forms::FIELD_OPT_DISABLED;
// Disabled for good: the label hidden too.
constexpr uint16_t KEPT = forms::FIELD_OPT_DISABLED | forms::FIELD_OPT_HIDE_LABEL;
// Option indices of the factory form's selcall mode field. Tests set them with set_option, which
// does not run the mode's rule.
constexpr int SELCALL_MODE_ENCODE = 0, SELCALL_MODE_ENC_DEC = 1;

// Each call of the plan, with whether General Selcall's first field was
// disabled at the time (the rules change it between the two calls).
std::vector<bool> g_plan_calls;
// Stands in for the real plan through set_plan_applier. It changes no field, so a difference
// between two recorded values comes from the rules that ran between the calls. The vector's length
// also gives the number of calls.
void RecordPlan() {
  g_plan_calls.push_back((pf::selcall_form->fields[Selcall::THIRD_TONE_RESET].options & DISABLED) == DISABLED);
}

// A field's state as the rules leave it.
enum State : char { OFF = 'D', ON = 'E', HEADING = 'S' };
// Reduces an options word to one letter, so that several states can be compared as a short string.
// Only the disabled bits count: a hidden label or a required mark does not change the letter.
char StateOf(uint16_t options) {
  switch (options & DISABLED) {
    case 0: return ON;
    case forms::FIELD_OPT_SKIP: return HEADING;
    case DISABLED: return OFF;
    // A mix of bits that is none of the three states gives a letter no test expects, so a rule
    // that clears or sets only part of the mask fails the comparison.
    default: return '?';
  }
}
char StateOf(FormRecord* form, int field) { return StateOf(form->fields[static_cast<size_t>(field)].options); }
// The channel table has no form field per channel. Each channel has its own row of option words,
// indexed by channel number and then by member, with the same bits as a field's options.
char ChannelState(int channel, pf::ChannelMember member) {
  return StateOf(pf::channel_field_states[static_cast<size_t>(channel)][static_cast<size_t>(member)]);
}

// The program builds its forms once; a test that builds them again frees
// the first ones and the chain's items.
void DropPersonalityForms() {
  // The loop holds the addresses of the global pointers, so each can be set to null after its form
  // is destroyed. A pointer that is already null is skipped, so forms that were not built do no
  // harm.
  for (FormRecord** form : {&pf::key_function_form, &pf::selcall_form, &pf::encode_form, &pf::decode_form,
                            &pf::french_form, &pf::microphone_form, &pf::timed_reset_form, &pf::channel_table_form,
                            &pf::scan_group_form, &pf::general_channel_form, &pf::alarm_form, &pf::hardware_form,
                            &pf::factory_form}) {
    if (*form) forms::DestroyForm(*form);
    *form = nullptr;
  }
  // FreeList takes no argument and works on the current list. The current list is pushed aside,
  // the form chain takes its place and is freed, and the pop brings the earlier list back.
  platform::PushList();
  platform::RestoreList(form_chain);
  platform::FreeList();
  platform::PopList();
  // The chain is emptied by hand because its items are gone; the next build must not start from a
  // chain that still points at them.
  form_chain = {};
}

// Every test starts with built forms, blank channels numbered by their index, initial channel
// states, connected validators, an empty plan record and the 9-channel option. Most of this is
// global state, which is why SetUp resets it and TearDown detaches the hooks that tests share.
class OptionRules : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::SetMessageCatalogue(programmer::Edition().messages, programmer::Edition().message_count);
    // The platform's lookup goes through the forms catalogue, so the catalogue is set first here
    // and taken away last in TearDown.
    platform::SetMessageLookup([](int16_t n) { return std::string(forms::GetMessage(n)); });
    build_personality_forms(3);
    // Value-initialising a row also clears its number, so the number is put back. Row 0 is a real
    // channel, number 0.
    for (size_t ch = 0; ch < pf::CHANNEL_ROW_COUNT; ++ch) {
      pf::channel_rows[ch] = pf::ChannelRow{};
      pf::channel_rows[ch].channel_number = static_cast<int16_t>(ch);
    }
    pf::channel_field_states.fill(pf::INITIAL_CHANNEL_FIELD_STATES);
    connect_personality();
    set_plan_applier(RecordPlan);
    g_plan_calls.clear();
    // This sets the option without running its rule, so the changes a configuration switch makes
    // have not happened yet. A test that needs them validates the factory field itself.
    Configure(9);
  }
  void TearDown() override {
    // The applier goes first, so nothing later in the teardown can add to the plan record.
    set_plan_applier(nullptr);
    // Validators are registered under a form's title, not under the form itself, so they outlast a
    // single test and are removed title by title.
    for (int16_t t : {TITLE_ALARM, TITLE_CHANNEL_TABLE, TITLE_GENERAL_CHANNEL, TITLE_DECODE, TITLE_ENCODE,
                      TITLE_FACTORY, TITLE_HARDWARE, TITLE_KEY_FUNCTION, TITLE_MICROPHONE, TITLE_SELCALL,
                      TITLE_SCAN_GROUP, TITLE_TIMED_RESET, TITLE_FRENCH})
      set_validator(t, nullptr);
    platform::SetMessageLookup(nullptr);
    forms::SetMessageCatalogue(nullptr, 0);
  }

  // Takes the number of channels and stores the option index: 9 gives 0, and any other number
  // gives 1, the 64-channel choice. The channel limits follow this option at once, as
  // ChannelNumbers shows by switching it with no validation in between.
  static void Configure(int channels) {
    pf::set_option(pf::factory_form, Factory::CONFIGURATION, channels == 9 ? 0 : 1);
  }
  // Sets only the members the option rules ask about; a CTCSS code already in the row stays. The
  // default frequency is not zero because a scan entry refuses a channel whose receive frequency
  // is "00000000", even when receive is marked valid.
  static void Channel(int n, uint8_t rx, uint8_t tx, uint8_t selcall, const char* frequency = "06850000") {
    pf::ChannelRow& row = pf::channel_rows[static_cast<size_t>(n)];
    row.rx_valid = rx;
    row.tx_valid = tx;
    row.selcall = selcall;
    row.rx_frequency = frequency;
  }
  // Stores the function without validating it, so a test can set up combinations that the key rule
  // would refuse.
  static void SetKey(int key_field, int function) { pf::set_option(pf::key_function_form, key_field, function); }
  // The hardware toggles, each followed by its rule.
  static void FitHardware(bool selcall, bool ctcss) {
    // Both toggles are set before either rule runs, because some fields depend on the pair. The
    // timed reset's CTCSS mute, for one, needs both kinds of hardware, and a rule run between the
    // two settings would see a stale half.
    pf::set_toggle(pf::hardware_form, Hardware::SELCALL_FITTED, selcall);
    pf::set_toggle(pf::hardware_form, Hardware::CTCSS_FITTED, ctcss);
    validate_hardware_field(*pf::hardware_form, Hardware::SELCALL_FITTED, 0);
    validate_hardware_field(*pf::hardware_form, Hardware::CTCSS_FITTED, 0);
  }
  // Goes through the registered validator instead of naming the rule, so the result also depends
  // on the right rule being connected to the form. The form must have a validator, as the result
  // of the lookup is called directly.
  static int16_t Validate(FormRecord* form, int field) { return validator_for(*form)(*form, field, 0); }

  // As a member it is constructed before SetUp and destroyed after TearDown, so the session is
  // there for the whole life of the test.
  harness::ScreenSession session;
};

// Compares the registered functions themselves. The tests below reach the rules mostly through
// this registration, so a wrong entry here would explain failures in many of them.
TEST_F(OptionRules, EachOptionFormHasItsValidator) {
  EXPECT_EQ(validator_for(*pf::alarm_form), validate_alarm_field);
  EXPECT_EQ(validator_for(*pf::general_channel_form), validate_general_channel_field);
  EXPECT_EQ(validator_for(*pf::factory_form), validate_factory_field);
  EXPECT_EQ(validator_for(*pf::hardware_form), validate_hardware_field);
  EXPECT_EQ(validator_for(*pf::key_function_form), validate_key_field);
  EXPECT_EQ(validator_for(*pf::scan_group_form), validate_scan_group_field);
  EXPECT_EQ(validator_for(*pf::timed_reset_form), validate_timed_reset_field);
}

// The channel-number fields: digits only, within the configuration (0
// counts as a channel), and a channel fit for the option.
TEST_F(OptionRules, ChannelNumbers) {
  struct Case {
    const char* name;
    FormRecord* form;
    int field;
    int channels;
    const char* typed;
    uint8_t rx, tx, selcall;  // of the channel typed
    // Zero means the value is accepted. A rule returns its message number and leaves the same
    // number in validation_error.
    int16_t message;
    // The text after validation. A number is rewritten without leading zeros even if its channel
    // is then refused: "07" without selcall is stored as "7". Text that is not a number, such as
    // "1a" or "3 ", stays as typed.
    const char* stored;
  };
  // The alarm needs a channel with transmit and selcall, while the power-on and priority channels
  // need only receive. The limits are inclusive, so 64 passes and 65 does not. The limit is
  // reported whatever the channel can do: 12 on a 9-channel radio is refused with all three flags
  // set, and the same channel passes on 64. A blank field means no channel and is accepted.
  const Case cases[] = {
      {"alarm 07, a selcall channel", pf::alarm_form, Alarm::ALARM_CHANNEL, 9, "07", 1, 1, 1, 0, "7"},
      {"alarm 07 without selcall", pf::alarm_form, Alarm::ALARM_CHANNEL, 9, "07", 1, 1, 0, MSG_CHANNEL_NOT_FOR_OPTION,
       "7"},
      {"alarm 07 without transmit", pf::alarm_form, Alarm::ALARM_CHANNEL, 9, "07", 1, 0, 1, MSG_CHANNEL_NOT_FOR_OPTION,
       "7"},
      {"alarm 12 of 9", pf::alarm_form, Alarm::ALARM_CHANNEL, 9, "12", 1, 1, 1, MSG_CHANNEL_OVER_9, "12"},
      {"alarm 1a", pf::alarm_form, Alarm::ALARM_CHANNEL, 9, "1a", 1, 1, 1, MSG_CHANNEL_NOT_FOR_OPTION, "1a"},
      {"alarm blank", pf::alarm_form, Alarm::ALARM_CHANNEL, 9, "", 0, 0, 0, 0, ""},
      {"alarm channel 0", pf::alarm_form, Alarm::ALARM_CHANNEL, 9, "0", 1, 1, 1, 0, "0"},
      {"alarm 12 of 64", pf::alarm_form, Alarm::ALARM_CHANNEL, 64, "12", 1, 1, 1, 0, "12"},
      {"alarm 65 of 64", pf::alarm_form, Alarm::ALARM_CHANNEL, 64, "65", 1, 1, 1, MSG_CHANNEL_OVER_64, "65"},
      {"power-on 64, receive only", pf::general_channel_form, GeneralChannel::POWER_ON_CHANNEL, 64, "64", 1, 0, 0, 0, "64"},
      {"power-on, no receive", pf::general_channel_form, GeneralChannel::POWER_ON_CHANNEL, 9, "3", 0, 1, 1,
       MSG_CHANNEL_NOT_FOR_OPTION, "3"},
      {"power-on 10 of 9", pf::general_channel_form, GeneralChannel::POWER_ON_CHANNEL, 9, "10", 1, 0, 0,
       MSG_CHANNEL_OVER_9, "10"},
      {"power-on with a blank", pf::general_channel_form, GeneralChannel::POWER_ON_CHANNEL, 9, "3 ", 1, 0, 0,
       MSG_CHANNEL_NOT_FOR_OPTION, "3 "},
      {"priority 05, receive", pf::scan_group_form, ScanGroup::PRIORITY_CHANNEL, 9, "05", 1, 0, 0, 0, "5"},
      {"priority, no receive", pf::scan_group_form, ScanGroup::PRIORITY_CHANNEL, 9, "5", 0, 0, 0,
       MSG_CHANNEL_NOT_FOR_OPTION, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Configure(c.channels);
    const int n = pf::parse_channel_number(c.typed);
    // The number indexes the channel table, so it is checked first. Typed "65" is tested for its
    // message but has no row written for it, and text that does not parse must not become an
    // index.
    if (n >= 0 && n <= 64) Channel(n, c.rx, c.tx, c.selcall);
    pf::set_text(c.form, c.field, c.typed);
    EXPECT_EQ(Validate(c.form, c.field), c.message);
    EXPECT_EQ(validation_error, c.message);
    EXPECT_EQ(pf::text_of(c.form, c.field), c.stored);
    // Clears the row's flags again, because later cases reuse the same table and could otherwise
    // pass on the flags of an earlier one.
    if (n >= 0 && n <= 64) Channel(n, 0, 0, 0);
  }
}

// A scan group should not list its priority channel twice. The typed "05" has to match entries
// stored as "5", so the comparison is by channel and not by the text as typed. Entries 2 and 6 are
// emptied, and entry 3, which holds channel 4, stays.
TEST_F(OptionRules, APriorityChannelClearsTheScanEntriesThatRepeatIt) {
  Channel(5, 1, 0, 0);
  pf::set_text(pf::scan_group_form, pf::scan_channel_field(2), "5");
  pf::set_text(pf::scan_group_form, pf::scan_channel_field(6), "5");
  pf::set_text(pf::scan_group_form, pf::scan_channel_field(3), "4");
  pf::set_text(pf::scan_group_form, ScanGroup::PRIORITY_CHANNEL, "05");
  EXPECT_EQ(Validate(pf::scan_group_form, ScanGroup::PRIORITY_CHANNEL), 0);
  EXPECT_EQ(pf::text_of(pf::scan_group_form, pf::scan_channel_field(2)), "");
  EXPECT_EQ(pf::text_of(pf::scan_group_form, pf::scan_channel_field(6)), "");
  EXPECT_EQ(pf::text_of(pf::scan_group_form, pf::scan_channel_field(3)), "4");
  // A rejected priority channel clears nothing.
  pf::set_text(pf::scan_group_form, pf::scan_channel_field(0), "4");
  // Channel 4 was given no receive in this test, so it is refused as a priority channel. Entry 0
  // holds the same number and would be emptied if the clearing ran before the channel check.
  pf::set_text(pf::scan_group_form, ScanGroup::PRIORITY_CHANNEL, "4");
  EXPECT_EQ(Validate(pf::scan_group_form, ScanGroup::PRIORITY_CHANNEL), MSG_CHANNEL_NOT_FOR_OPTION);
  EXPECT_EQ(pf::text_of(pf::scan_group_form, pf::scan_channel_field(0)), "4");
}

// Each case describes channel 3, also when another number is typed. The typed "03" counts as
// priority channel "3", so leading zeros do not get round the check. Two blanks are equal as well,
// yet a blank entry is accepted. Typed "10" reports the 9-channel limit although row 10 is blank
// too, so the limit takes precedence over the fitness check.
TEST_F(OptionRules, ScanEntries) {
  struct Case {
    const char* name;
    const char* priority;
    const char* typed;
    uint8_t rx;
    const char* frequency;
    int16_t message;
  };
  const Case cases[] = {
      {"a receive channel", "2", "3", 1, "06850000", 0},
      {"the priority channel", "3", "03", 1, "06850000", MSG_CHANNEL_IS_PRIORITY},
      {"no receive frequency yet", "2", "3", 1, "00000000", MSG_CHANNEL_NOT_FOR_OPTION},
      {"no receive", "2", "3", 0, "06850000", MSG_CHANNEL_NOT_FOR_OPTION},
      {"blank, with no priority", "", "", 0, "00000000", 0},
      {"over 9", "2", "10", 1, "06850000", MSG_CHANNEL_OVER_9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Channel(3, c.rx, 0, 0, c.frequency);
    pf::set_text(pf::scan_group_form, ScanGroup::PRIORITY_CHANNEL, c.priority);
    pf::set_text(pf::scan_group_form, ScanGroup::SCAN_CHANNEL_4, c.typed);
    EXPECT_EQ(Validate(pf::scan_group_form, ScanGroup::SCAN_CHANNEL_4), c.message);
  }
}

TEST_F(OptionRules, NumberRanges) {
  struct Case {
    FormRecord* form;
    int field;
    int32_t value;
    int16_t message;
  };
  // The cases sit on either side of each limit, and the highest value is itself accepted. Negative
  // numbers get the same message as numbers that are too large. The kill timer's 260 catches a
  // value cut to a byte before the check: 260 - 256 = 4 would pass as a valid time.
  const Case cases[] = {
      {pf::alarm_form, Alarm::EMERGENCY_COUNT, 255, 0},
      {pf::alarm_form, Alarm::EMERGENCY_COUNT, 256, MSG_NUMBER_OVER_255},
      {pf::alarm_form, Alarm::EMERGENCY_COUNT, -1, MSG_NUMBER_OVER_255},
      {pf::general_channel_form, GeneralChannel::POWER_ON_STATUS, 99, 0},
      {pf::general_channel_form, GeneralChannel::POWER_ON_STATUS, 100, MSG_BAD_STATUS},
      {pf::timed_reset_form, TimedReset::WAIT_TIME, 255, 0},
      {pf::timed_reset_form, TimedReset::WAIT_TIME, 256, MSG_NUMBER_OVER_255},
      {pf::timed_reset_form, TimedReset::KILL_TIMER, 25, 0},
      {pf::timed_reset_form, TimedReset::KILL_TIMER, 26, MSG_NUMBER_OVER_25},
      {pf::timed_reset_form, TimedReset::KILL_TIMER, 260, MSG_NUMBER_OVER_25},
      {pf::factory_form, Factory::SERIAL_NUMBER, 1048575, 0},
      {pf::factory_form, Factory::SERIAL_NUMBER, 1048576, MSG_BAD_SERIAL_NUMBER},
      {pf::factory_form, Factory::SERIAL_NUMBER, -1, MSG_BAD_SERIAL_NUMBER},
      {pf::factory_form, Factory::HARDWARE_CODE, 65535, 0},
      {pf::factory_form, Factory::HARDWARE_CODE, 65536, MSG_BAD_HARDWARE_CODE},
  };
  for (const Case& c : cases) {
    // The cases carry no name, so the trace is put together from the form's title, the field and
    // the value.
    SCOPED_TRACE(std::string(*c.form->title) + " " + std::to_string(c.field) + " = " + std::to_string(c.value));
    pf::set_number(c.form, c.field, c.value);
    EXPECT_EQ(Validate(c.form, c.field), c.message);
  }
}

// A new application code applies its plan, runs the rules, and applies it
// again over what they changed; the last two codes are refused and leave
// the plan as it was.
TEST_F(OptionRules, ApplicationCodes) {
  struct Case {
    int32_t code;
    int16_t message;
    // One entry per expected call, in order. False then true means the field was still enabled
    // when the plan was first applied and had been disabled by the time of the second call; an
    // empty list means the plan was not touched.
    std::vector<bool> plan_calls;
  };
  const Case cases[] = {{0, 0, {false, true}},
                        {65533, 0, {false, true}},
                        {65534, MSG_BAD_APPLICATION_CODE, {}},
                        {65535, MSG_BAD_APPLICATION_CODE, {}},
                        {65536, MSG_BAD_APPLICATION_CODE, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    g_plan_calls.clear();
    // Selcall options still enabled from before, and no selcall hardware.
    pf::selcall_form->fields[Selcall::THIRD_TONE_RESET].options = 0;
    // Only the toggle is set, and the hardware rule is not run. The field therefore stays enabled
    // until the application code's own pass over the rules disables it, which is what separates
    // the first recorded call from the second.
    pf::set_toggle(pf::hardware_form, Hardware::SELCALL_FITTED, false);
    pf::set_number(pf::factory_form, Factory::APPLICATION_CODE, c.code);
    EXPECT_EQ(Validate(pf::factory_form, Factory::APPLICATION_CODE), c.message);
    EXPECT_EQ(g_plan_calls, c.plan_calls);
  }
}

// The key functions a radio can have; the later checks replace the
// earlier results.
TEST_F(OptionRules, KeyFunctions) {
  struct Case {
    const char* name;
    bool selcall, ctcss;
    int channels;
    int other_key;  // key 3's function
    bool external_alarm;
    int function;  // of key 2, the key edited
    int16_t message;
  };
  // Where two checks object, the table fixes which message wins. Repeater select on 9 channels
  // without selcall reports the repeater message, not the channel one. An alarm key beside an
  // auxiliary key reports the external alarm if that is on too. Squelch defeat is the reverse of
  // the hardware functions: it is accepted only with neither selcall nor CTCSS fitted.
  const Case cases[] = {
      {"Send-1 without selcall", false, false, 64, KEY_NOTHING, false, KEY_SEND_1, MSG_SEND_KEY_NEEDS_SELCALL},
      {"Send-2 without selcall", false, true, 64, KEY_NOTHING, false, KEY_SEND_2, MSG_SEND_KEY_NEEDS_SELCALL},
      {"Send-1 with selcall", true, false, 64, KEY_NOTHING, false, KEY_SEND_1, 0},
      {"transpond without selcall", false, false, 64, KEY_NOTHING, false, KEY_INDIVIDUAL_TRANSPOND,
       MSG_TRANSPOND_NEEDS_SELCALL},
      {"external alert without selcall", false, false, 64, KEY_NOTHING, false, KEY_EXTERNAL_ALERT,
       MSG_EXTERNAL_ALERT_KEY},
      {"repeater select without selcall", false, false, 9, KEY_NOTHING, false, KEY_REPEATER_SELECT, MSG_REPEATER_KEY},
      {"repeater select on 9 channels", true, false, 9, KEY_NOTHING, false, KEY_REPEATER_SELECT,
       MSG_KEY_NOT_ON_9_CHANNELS},
      {"repeater select on 64 channels", true, false, 64, KEY_NOTHING, false, KEY_REPEATER_SELECT, 0},
      {"CTCSS disable without CTCSS", true, false, 64, KEY_NOTHING, false, KEY_CTCSS_DISABLE, MSG_CTCSS_KEY},
      {"CTCSS disable with CTCSS", false, true, 64, KEY_NOTHING, false, KEY_CTCSS_DISABLE, 0},
      {"squelch defeat with selcall", true, false, 64, KEY_NOTHING, false, KEY_SQUELCH_DEFEAT, MSG_SQUELCH_DEFEAT_KEY},
      {"squelch defeat with CTCSS", false, true, 64, KEY_NOTHING, false, KEY_SQUELCH_DEFEAT, MSG_SQUELCH_DEFEAT_KEY},
      {"squelch defeat on a plain radio", false, false, 64, KEY_NOTHING, false, KEY_SQUELCH_DEFEAT, 0},
      {"priority channel on 9 channels", false, false, 9, KEY_NOTHING, false, KEY_PRIORITY_CHANNEL,
       MSG_KEY_NOT_ON_9_CHANNELS},
      {"scan add/delete on 9 channels", false, false, 9, KEY_NOTHING, false, KEY_SCAN_ADD_DELETE,
       MSG_KEY_NOT_ON_9_CHANNELS},
      {"priority channel on 64 channels", false, false, 64, KEY_NOTHING, false, KEY_PRIORITY_CHANNEL, 0},
      {"auxiliary with an alarm key", false, false, 64, KEY_ALARM, false, KEY_AUXILIARY, MSG_ALARM_AND_AUXILIARY},
      {"alarm with an auxiliary key", false, false, 64, KEY_AUXILIARY, false, KEY_ALARM, MSG_ALARM_AND_AUXILIARY},
      {"alarm, initiated externally", false, false, 64, KEY_NOTHING, true, KEY_ALARM, MSG_ALARM_KEY_AND_EXTERNAL},
      {"alarm and auxiliary, initiated externally", false, false, 64, KEY_AUXILIARY, true, KEY_ALARM,
       MSG_ALARM_KEY_AND_EXTERNAL},
      {"alarm", false, false, 64, KEY_NOTHING, false, KEY_ALARM, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The key rule reads the toggles themselves, so the hardware rules need not run first. All the
    // inputs are set again for each case, and nothing carries over from the one before.
    pf::set_toggle(pf::hardware_form, Hardware::SELCALL_FITTED, c.selcall);
    pf::set_toggle(pf::hardware_form, Hardware::CTCSS_FITTED, c.ctcss);
    Configure(c.channels);
    pf::set_toggle(pf::alarm_form, Alarm::INITIATED_EXTERNALLY, c.external_alarm);
    // Set without validation, since only key 2 is under test. Its function matters for the alarm
    // and auxiliary pair, which may not be on two keys of the same radio.
    SetKey(Key::KEY_3, c.other_key);
    SetKey(Key::KEY_2, c.function);
    EXPECT_EQ(Validate(pf::key_function_form, Key::KEY_2), c.message);
  }
}

// The same exclusion as in KeyFunctions, seen from the alarm form. The toggle is accepted while no
// key is an alarm key and refused once key 4 is one. Switching the toggle off is accepted with the
// key still in place.
TEST_F(OptionRules, AnExternallyInitiatedAlarmExcludesAnAlarmKey) {
  pf::set_toggle(pf::alarm_form, Alarm::INITIATED_EXTERNALLY, true);
  EXPECT_EQ(Validate(pf::alarm_form, Alarm::INITIATED_EXTERNALLY), 0);
  SetKey(Key::KEY_4, KEY_ALARM);
  EXPECT_EQ(Validate(pf::alarm_form, Alarm::INITIATED_EXTERNALLY), MSG_ALARM_KEY_AND_EXTERNAL);
  pf::set_toggle(pf::alarm_form, Alarm::INITIATED_EXTERNALLY, false);
  EXPECT_EQ(Validate(pf::alarm_form, Alarm::INITIATED_EXTERNALLY), 0);
}

// The Send and Scan options follow the keys, only when the key is accepted.
TEST_F(OptionRules, KeyFunctionsSwitchTheirOptions) {
  struct Case {
    const char* name;
    int channels;
    bool decode_delayed_ack;
    int function;
    // Send-1 fields 6, 10, 11, 12 and Send-2 fields 13, 17, 18, 19; the
    // first scan slot; the Valid scan word of channels 2 (receive) and 3.
    const char* send_1;
    const char* send_2;
    char scan_slot, scan_2, scan_3;
  };
  const Case cases[] = {
      {"Send-1, 64 channels", 64, false, KEY_SEND_1, "EEEE", "DDDD", OFF, OFF, OFF},
      {"Send-1, 9 channels", 9, false, KEY_SEND_1, "EEDE", "DDDD", OFF, OFF, OFF},
      {"Send-1, delayed ack decoded", 64, true, KEY_SEND_1, "EEED", "DDDD", OFF, OFF, OFF},
      {"Send-2, 64 channels", 64, false, KEY_SEND_2, "DDDD", "EEEE", OFF, OFF, OFF},
      {"Scan", 64, false, KEY_SCAN, "DDDD", "DDDD", ON, ON, OFF},
  };
  auto states = [](std::initializer_list<int> fields) {
    std::string s;
    for (int f : fields) s += StateOf(pf::selcall_form, f);
    return s;
  };
  // Without selcall hardware the Send keys would be refused, and a refused key leaves the options
  // alone.
  pf::set_toggle(pf::hardware_form, Hardware::SELCALL_FITTED, true);
  // Channel 2 can receive and channel 3 cannot. With a Scan key only channel 2's Valid scan word
  // is enabled, so the key alone is not enough.
  Channel(2, 1, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The options of the key just chosen start disabled, all others
    // enabled: what the rule enables or disables is its own doing.
    auto start = [&](FormRecord* form, int first, int last, bool chosen) {
      for (int f = first; f <= last; ++f) form->fields[static_cast<size_t>(f)].options = chosen ? DISABLED : 0;
    };
    // The ranges rely on the fields of each group being consecutive in the form's numbering.
    start(pf::selcall_form, Selcall::SEND_1_UNMUTE_SELCALL, Selcall::SEND_1_START_TIMED_RESET, c.function == KEY_SEND_1);
    start(pf::selcall_form, Selcall::SEND_2_UNMUTE_SELCALL, Selcall::SEND_2_START_TIMED_RESET, c.function == KEY_SEND_2);
    start(pf::scan_group_form, ScanGroup::SCAN_CHANGES_PRIORITY, ScanGroup::SCAN_CHANNEL_10, c.function == KEY_SCAN);
    for (int ch : {2, 3})
      pf::channel_field_states[static_cast<size_t>(ch)][pf::CH_VALID_SCAN] = c.function == KEY_SCAN ? DISABLED : 0;
    Configure(c.channels);
    pf::set_toggle(pf::decode_form, Decode::INDIVIDUAL_DELAYED_ACK, c.decode_delayed_ack);
    // Key 1 takes each function in turn, so the previous case's function is no longer on it and
    // the options of that function have to go off.
    SetKey(Key::KEY_1, c.function);
    EXPECT_EQ(Validate(pf::key_function_form, Key::KEY_1), 0);
    EXPECT_EQ(states({Selcall::SEND_1_UNMUTE_SELCALL, Selcall::SEND_1_IDENTITY, Selcall::SEND_1_FRENCH_ENCODING,
                      Selcall::SEND_1_START_TIMED_RESET}),
              c.send_1);
    EXPECT_EQ(states({Selcall::SEND_2_UNMUTE_SELCALL, Selcall::SEND_2_IDENTITY, Selcall::SEND_2_FRENCH_ENCODING,
                      Selcall::SEND_2_START_TIMED_RESET}),
              c.send_2);
    EXPECT_EQ(StateOf(pf::scan_group_form, ScanGroup::SCAN_CHANNEL_1), c.scan_slot);
    EXPECT_EQ(ChannelState(2, pf::CH_VALID_SCAN), c.scan_2);
    EXPECT_EQ(ChannelState(3, pf::CH_VALID_SCAN), c.scan_3);
  }
}

TEST_F(OptionRules, ARefusedKeyLeavesTheSendOptionsAlone) {
  pf::set_toggle(pf::hardware_form, Hardware::SELCALL_FITTED, false);
  // Clears the whole disabled mask in the form, headings included, so that any field the rule
  // switches off afterwards shows up.
  for (forms::FieldRecord& f : pf::selcall_form->fields) f.options &= static_cast<uint16_t>(~DISABLED);
  SetKey(Key::KEY_2, KEY_SEND_1);
  EXPECT_EQ(Validate(pf::key_function_form, Key::KEY_2), MSG_SEND_KEY_NEEDS_SELCALL);
  // Send-1 and Send-2 follow each other in the numbering, so one loop covers both groups. Send-2
  // is included because no key was given it here: a rule that went on after the refusal would
  // disable those fields.
  for (int f = Selcall::SEND_1_UNMUTE_SELCALL; f <= Selcall::SEND_2_START_TIMED_RESET; ++f)
    EXPECT_EQ(StateOf(pf::selcall_form, f), ON) << f;
}

// Switching between 9 and 64 channels: the values 9 channels cannot hold
// are changed, and the options follow.
TEST_F(OptionRules, ConfigurationSwitch) {
  struct Case {
    const char* name;
    int channels;
    bool five_plus_one;
    const char* alarm_channel;
    const char* power_on_channel;
    int key_1, key_2, key_3;
    // After the switch.
    const char* alarm_after;
    const char* power_on_after;
    int key_1_after, key_2_after, key_3_after;
    // Expected bits after the switch, compared under the mask of disabled and hidden label, so
    // other option bits play no part.
    uint16_t key_4_options, status_options, scan_changes_options;
  };
  // On 9 channels, numbers above 9 become blank while 9 itself stays. Keys for the priority
  // channel and scan add/delete fall back to nothing, but Scan is kept. Key 4 disappears, and so
  // does the power-on status unless 5+1 encoding is on. Going to 64 alters no value; there it is
  // the option to let scanning change the priority that disappears.
  const Case cases[] = {
      {"to 9", 9, false, "12", "10", KEY_PRIORITY_CHANNEL, KEY_SCAN, KEY_SCAN_ADD_DELETE, "", "", KEY_NOTHING, KEY_SCAN,
       KEY_NOTHING, KEPT, KEPT, 0},
      {"to 9, numbers that fit", 9, false, "9", "5", KEY_SEND_1, KEY_ALARM, KEY_RESET, "9", "5", KEY_SEND_1, KEY_ALARM,
       KEY_RESET, KEPT, KEPT, 0},
      {"to 9 with 5+1 encoding", 9, true, "12", "1", KEY_NOTHING, KEY_NOTHING, KEY_NOTHING, "", "1", KEY_NOTHING,
       KEY_NOTHING, KEY_NOTHING, KEPT, 0, 0},
      {"to 64", 64, false, "12", "10", KEY_PRIORITY_CHANNEL, KEY_SCAN, KEY_SCAN_ADD_DELETE, "12", "10",
       KEY_PRIORITY_CHANNEL, KEY_SCAN, KEY_SCAN_ADD_DELETE, 0, 0, KEPT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Key 4 and the scan option start in the opposite of their expected state, so the rule has to
    // move them. The power-on status starts enabled in each case, and the 5+1 row shows that it is
    // left so.
    pf::key_function_form->fields[Key::KEY_4].options = c.channels == 9 ? 0 : KEPT;
    pf::general_channel_form->fields[GeneralChannel::POWER_ON_STATUS].options = 0;
    pf::scan_group_form->fields[ScanGroup::SCAN_CHANGES_PRIORITY].options = c.channels == 9 ? KEPT : 0;
    pf::set_toggle(pf::selcall_form, Selcall::FIVE_PLUS_ONE, c.five_plus_one);
    pf::set_text(pf::alarm_form, Alarm::ALARM_CHANNEL, c.alarm_channel);
    pf::set_text(pf::general_channel_form, GeneralChannel::POWER_ON_CHANNEL, c.power_on_channel);
    SetKey(Key::KEY_1, c.key_1);
    SetKey(Key::KEY_2, c.key_2);
    SetKey(Key::KEY_3, c.key_3);
    Configure(c.channels);
    EXPECT_EQ(Validate(pf::factory_form, Factory::CONFIGURATION), 0);
    // The global follows the option only when the rule has run; Configure alone does not promise
    // this.
    EXPECT_EQ(mobile_configuration, c.channels == 9 ? 0 : 1);
    EXPECT_EQ(pf::text_of(pf::alarm_form, Alarm::ALARM_CHANNEL), c.alarm_after);
    EXPECT_EQ(pf::text_of(pf::general_channel_form, GeneralChannel::POWER_ON_CHANNEL), c.power_on_after);
    EXPECT_EQ(pf::option_of(pf::key_function_form, Key::KEY_1), c.key_1_after);
    EXPECT_EQ(pf::option_of(pf::key_function_form, Key::KEY_2), c.key_2_after);
    EXPECT_EQ(pf::option_of(pf::key_function_form, Key::KEY_3), c.key_3_after);
    EXPECT_EQ(pf::key_function_form->fields[Key::KEY_4].options & KEPT, c.key_4_options);
    EXPECT_EQ(pf::general_channel_form->fields[GeneralChannel::POWER_ON_STATUS].options & KEPT, c.status_options);
    EXPECT_EQ(pf::scan_group_form->fields[ScanGroup::SCAN_CHANGES_PRIORITY].options & KEPT, c.scan_changes_options);
  }
}

TEST_F(OptionRules, NineChannelsHaveNoFrenchOptions) {
  // The three forms start fully enabled, so that a field found off was switched off by the
  // configuration rule.
  for (FormRecord* form : {pf::french_form, pf::alarm_form, pf::selcall_form})
    for (forms::FieldRecord& f : form->fields) f.options &= static_cast<uint16_t>(~DISABLED);
  Configure(9);
  validate_factory_field(*pf::factory_form, Factory::CONFIGURATION, 0);
  for (int f = 0; f < French::COUNT; ++f) EXPECT_EQ(StateOf(pf::french_form, f), OFF) << f;
  EXPECT_EQ(StateOf(pf::alarm_form, Alarm::FRENCH_ENCODING), OFF);
  EXPECT_EQ(StateOf(pf::selcall_form, Selcall::SEND_1_FRENCH_ENCODING), OFF);
  EXPECT_EQ(StateOf(pf::selcall_form, Selcall::SEND_2_FRENCH_ENCODING), OFF);
  // The control case: the rule takes away the French options of the alarm form, not the form as a
  // whole.
  EXPECT_EQ(StateOf(pf::alarm_form, Alarm::ALARM_CHANNEL), ON);
}

// One row per field that the selcall hardware or the selcall mode reaches.
struct Reach {
  const char* name;
  // With a null form, the next member is a channel number and the state is read from that
  // channel's selcall word.
  FormRecord* form;  // null: a channel word
  int field;
  // One letter for each time the test looks at the field, oldest first. "EDE" is enabled, then
  // disabled, then enabled again. Its length must equal the number of looks, or the final
  // comparison fails.
  const char* states;
};

// Selcall hardware fitted (Enc/Dec), then removed, then fitted again with
// the mode "Encode", which leaves the decoder's forms disabled.
TEST_F(OptionRules, SelcallHardwareReachesEveryForm) {
  // A Send key and 64 channels are needed beforehand, otherwise the Send-1 and French rows would
  // stay off for reasons that have nothing to do with the hardware. Send-2 is on no key, so its
  // row reads "DDD" throughout.
  SetKey(Key::KEY_1, KEY_SEND_1);
  Configure(64);
  // Gives channel 3 receive, transmit and selcall. Channel 4 stays blank, which shows that fitted
  // hardware does not enable selcall on a channel that cannot receive.
  Channel(3, 1, 1, 1);
  // Encoding fields read "EDE" and decoding fields "EDD", because the last stage is encode only.
  // Headings come back as "S", never as "E", or the cursor could stop on them. Muting selcall and
  // removing queued encodes return with the hardware even in Encode mode; it is the mode's own
  // rule, tested further down, that switches them off.
  const Reach rows[] = {
      {"selcall open selcall", pf::selcall_form, Selcall::OPEN_SELCALL, "EDE"},
      {"selcall Send-1 identity", pf::selcall_form, Selcall::SEND_1_IDENTITY, "EDE"},
      {"selcall Send-2 identity", pf::selcall_form, Selcall::SEND_2_IDENTITY, "DDD"},
      {"encode identity", pf::encode_form, Encode::INDIVIDUAL_IDENTITY_1, "EDE"},
      {"encode heading", pf::encode_form, Encode::HEADING, "SDS"},
      {"encode options heading", pf::encode_form, Encode::OPTIONS_HEADING, "SDS"},
      {"alarm channel", pf::alarm_form, Alarm::ALARM_CHANNEL, "EDE"},
      {"alarm exit on power off", pf::alarm_form, Alarm::EXIT_ON_POWER_OFF_ON, "EDE"},
      {"french caller first", pf::french_form, French::CALLER_IDENTITY_FIRST, "EDE"},
      {"french repeaters heading", pf::french_form, French::REPEATERS_HEADING, "DDD"},
      {"french decoding", pf::french_form, French::FRENCH_DECODING, "EDD"},
      {"decode identity", pf::decode_form, Decode::INDIVIDUAL_IDENTITY, "EDD"},
      {"decode responses heading", pf::decode_form, Decode::RESPONSES_HEADING, "SDD"},
      {"decode remote reset heading", pf::decode_form, Decode::REMOTE_RESET_HEADING, "SDD"},
      {"timed reset wait", pf::timed_reset_form, TimedReset::WAIT_TIME, "EDD"},
      {"timed reset heading", pf::timed_reset_form, TimedReset::ACTIONS_HEADING, "SDD"},
      {"channel mute selcall", pf::general_channel_form, GeneralChannel::MUTE_SELCALL, "EDE"},
      {"channel reset called", pf::general_channel_form, GeneralChannel::RESET_CALLED_STATUS, "EDD"},
      {"channel queued encodes", pf::general_channel_form, GeneralChannel::REMOVE_QUEUED_ENCODES, "EDE"},
      {"factory selcall mode", pf::factory_form, Factory::SELCALL_MODE, "EDE"},
      {"hardware correlator", pf::hardware_form, Hardware::CORRELATOR_FITTED, "EDE"},
      {"microphone timed ANI", pf::microphone_form, Microphone::TIMED_ANI_TIMER, "EDE"},
      {"microphone PTT unmute", pf::microphone_form, Microphone::PTT_ON_UNMUTE_SELCALL, "EDE"},
      {"microphone set on-call", pf::microphone_form, Microphone::REMOVE_CRADLE_SET_ON_CALL, "EDD"},
      {"microphone clear on-call", pf::microphone_form, Microphone::REPLACE_CRADLE_CLEAR_ON_CALL, "EDD"},
      {"channel 3 selcall", nullptr, 3, "EDE"},
      {"channel 4 (no receive) selcall", nullptr, 4, "DDD"},
  };
  std::vector<std::string> seen(std::size(rows));
  // Appends one letter to each row's history. It has to run once after each stage, or the
  // histories fall out of step with the table.
  auto look = [&] {
    for (size_t i = 0; i < std::size(rows); ++i)
      seen[i] += rows[i].form ? StateOf(rows[i].form, rows[i].field) : ChannelState(rows[i].field, pf::CH_SELCALL);
  };
  // The mode is set before the hardware is fitted, because the hardware rule reads it to decide
  // whether the decoder's fields come on. CTCSS stays fitted in all three stages, so only selcall
  // accounts for the changes.
  pf::set_option(pf::factory_form, Factory::SELCALL_MODE, SELCALL_MODE_ENC_DEC);
  FitHardware(true, true);
  look();
  FitHardware(false, true);
  look();
  // Changed while the hardware is out and without running the mode's rule. It takes effect when
  // the next fitting runs the hardware rule.
  pf::set_option(pf::factory_form, Factory::SELCALL_MODE, SELCALL_MODE_ENCODE);
  FitHardware(true, true);
  look();
  for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(seen[i], rows[i].states) << rows[i].name;
}

// The selcall mode is a choice only with selcall hardware: its label shows
// only then.
TEST_F(OptionRules, TheSelcallModeShowsWithSelcallHardware) {
  // A reference into the form, so each check below sees what the rule has just left in the record.
  forms::FieldRecord& mode = pf::factory_form->fields[Factory::SELCALL_MODE];
  EXPECT_EQ(mode.options & KEPT, KEPT);
  FitHardware(true, false);
  // Both parts have to go: an enabled field with a hidden label would be a choice the user cannot
  // identify.
  EXPECT_EQ(mode.options & KEPT, 0);
  EXPECT_TRUE(mode.options & forms::FIELD_OPT_REQUIRED);
  FitHardware(false, false);
  EXPECT_EQ(mode.options & KEPT, KEPT);
}

// CTCSS hardware fitted, then removed; the channel words belong to channel
// 3 (receive, transmit, a CTCSS code), 4 (receive only, no code) and 5
// (nothing).
TEST_F(OptionRules, CtcssHardwareReachesTheChannelsAndTheForms) {
  // Channel 3 meets the conditions of each CTCSS word. Channel 4 lacks transmit, so its transmit
  // code stays off, and it lacks a receive code, so its community repeater stays off. Channel 5 is
  // blank and stays off even with the hardware fitted.
  Channel(3, 1, 1, 0);
  pf::channel_rows[3].rx_ctcss = 'A';
  Channel(4, 1, 0, 0);
  struct Row {
    const char* name;
    FormRecord* form;  // null: a channel word
    int field;         // or channel
    // Used only for channel words. Rows that name a form hold CH_NUMBER as a filler, which the
    // lookup does not read.
    pf::ChannelMember member;
    const char* states;
  };
  const Row rows[] = {
      {"channel 3 rx CTCSS", nullptr, 3, pf::CH_RX_CTCSS, "ED"},
      {"channel 3 tx CTCSS", nullptr, 3, pf::CH_TX_CTCSS, "ED"},
      {"channel 3 community repeater", nullptr, 3, pf::CH_COMMUNITY_REPEATER, "ED"},
      {"channel 4 rx CTCSS", nullptr, 4, pf::CH_RX_CTCSS, "ED"},
      {"channel 4 tx CTCSS", nullptr, 4, pf::CH_TX_CTCSS, "DD"},
      {"channel 4 community repeater", nullptr, 4, pf::CH_COMMUNITY_REPEATER, "DD"},
      {"channel 5 rx CTCSS", nullptr, 5, pf::CH_RX_CTCSS, "DD"},
      {"channel mute CTCSS", pf::general_channel_form, GeneralChannel::MUTE_CTCSS, pf::CH_NUMBER, "ED"},
      {"hardware RTB", pf::hardware_form, Hardware::RTB, pf::CH_NUMBER, "ED"},
      {"microphone mute CTCSS", pf::microphone_form, Microphone::REPLACE_CRADLE_MUTE_CTCSS, pf::CH_NUMBER, "ED"},
      {"microphone unmute CTCSS", pf::microphone_form, Microphone::REMOVE_CRADLE_UNMUTE_CTCSS, pf::CH_NUMBER, "ED"},
      {"timed reset mute CTCSS", pf::timed_reset_form, TimedReset::MUTE_CTCSS, pf::CH_NUMBER, "ED"},
  };
  std::vector<std::string> seen(std::size(rows));
  auto look = [&] {
    for (size_t i = 0; i < std::size(rows); ++i)
      seen[i] += rows[i].form ? StateOf(rows[i].form, rows[i].field) : ChannelState(rows[i].field, rows[i].member);
  };
  pf::set_option(pf::factory_form, Factory::SELCALL_MODE, SELCALL_MODE_ENC_DEC);
  // Selcall stays fitted in both stages, so the second letter shows the loss of CTCSS alone.
  FitHardware(true, true);
  look();
  FitHardware(true, false);
  look();
  for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(seen[i], rows[i].states) << rows[i].name;
  // Without selcall hardware the timed reset has nothing to mute.
  FitHardware(false, true);
  // The two mutes differ in what they need. The timed reset's needs both selcall and CTCSS, while
  // the general channel form's needs CTCSS only and stays enabled here.
  EXPECT_EQ(StateOf(pf::timed_reset_form, TimedReset::MUTE_CTCSS), OFF);
  EXPECT_EQ(StateOf(pf::general_channel_form, GeneralChannel::MUTE_CTCSS), ON);
}

TEST_F(OptionRules, TheSelcallModeSwitchesTheDecoderOptions) {
  // Here the mode's own rule runs, with no hardware fitted by the test. The decoder's headings go
  // from "S" to "D" along with their fields. The CTCSS mute stays off in both modes for want of
  // CTCSS, and the French caller option also stays off, so Enc/Dec does not switch on the French
  // form as a whole.
  const Reach rows[] = {
      {"decode identity", pf::decode_form, Decode::INDIVIDUAL_IDENTITY, "ED"},
      {"decode remote reset heading", pf::decode_form, Decode::REMOTE_RESET_HEADING, "SD"},
      {"timed reset wait", pf::timed_reset_form, TimedReset::WAIT_TIME, "ED"},
      {"timed reset heading", pf::timed_reset_form, TimedReset::ACTIONS_HEADING, "SD"},
      {"timed reset mute CTCSS (no CTCSS)", pf::timed_reset_form, TimedReset::MUTE_CTCSS, "DD"},
      {"timed reset kill timer", pf::timed_reset_form, TimedReset::KILL_TIMER, "ED"},
      {"microphone enable timed reset", pf::microphone_form, Microphone::REPLACE_CRADLE_ENABLE_TIMED_RESET, "ED"},
      {"microphone set on-call", pf::microphone_form, Microphone::REMOVE_CRADLE_SET_ON_CALL, "ED"},
      {"selcall third tone reset", pf::selcall_form, Selcall::THIRD_TONE_RESET, "ED"},
      {"selcall group type", pf::selcall_form, Selcall::DECODE_GROUP_TYPE, "ED"},
      {"selcall extended first tone", pf::selcall_form, Selcall::EXTENDED_FIRST_TONE, "ED"},
      {"selcall Send-2 timed reset", pf::selcall_form, Selcall::SEND_2_START_TIMED_RESET, "ED"},
      {"channel mute selcall", pf::general_channel_form, GeneralChannel::MUTE_SELCALL, "ED"},
      {"channel queued encodes", pf::general_channel_form, GeneralChannel::REMOVE_QUEUED_ENCODES, "ED"},
      {"french decoding", pf::french_form, French::FRENCH_DECODING, "ED"},
      {"french caller first", pf::french_form, French::CALLER_IDENTITY_FIRST, "DD"},
  };
  std::string seen[std::size(rows)];
  // Enc/Dec comes first so that Encode has something to switch off; in the opposite order, fields
  // that began disabled would prove little.
  for (int mode : {SELCALL_MODE_ENC_DEC, SELCALL_MODE_ENCODE}) {
    pf::set_option(pf::factory_form, Factory::SELCALL_MODE, mode);
    // Checked before the rule runs: the answer comes from the option as it stands, with no
    // validation needed first.
    EXPECT_EQ(is_selcall_mode_encode_only(), mode == SELCALL_MODE_ENCODE);
    EXPECT_EQ(Validate(pf::factory_form, Factory::SELCALL_MODE), 0);
    for (size_t i = 0; i < std::size(rows); ++i) seen[i] += StateOf(rows[i].form, rows[i].field);
  }
  for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(seen[i], rows[i].states) << rows[i].name;
}

// Toggles that enable or disable a neighbour.
TEST_F(OptionRules, TogglesThatSwitchAnotherField) {
  struct Case {
    const char* name;
    FormRecord* form;
    int toggle;
    bool on;
    int other;
    char other_state;
    // Whether the neighbour still holds its value of 1. Open selcall and covert microphone exclude
    // each other, so switching one on also sets the other to No. The kill timer and the RTB toggle
    // are only disabled and keep their values, ready for when they are enabled again.
    bool other_value;  // the other toggle's value after, from Yes
  };
  const Case cases[] = {
      {"open selcall on", pf::alarm_form, Alarm::OPEN_SELCALL, true, Alarm::COVERT_MICROPHONE, OFF, false},
      {"open selcall off", pf::alarm_form, Alarm::OPEN_SELCALL, false, Alarm::COVERT_MICROPHONE, ON, true},
      {"covert microphone on", pf::alarm_form, Alarm::COVERT_MICROPHONE, true, Alarm::OPEN_SELCALL, OFF, false},
      {"covert microphone off", pf::alarm_form, Alarm::COVERT_MICROPHONE, false, Alarm::OPEN_SELCALL, ON, true},
      {"kill feature on", pf::timed_reset_form, TimedReset::KILL_FEATURE, true, TimedReset::KILL_TIMER, ON, true},
      {"kill feature off", pf::timed_reset_form, TimedReset::KILL_FEATURE, false, TimedReset::KILL_TIMER, OFF, true},
      {"RTB on", pf::hardware_form, Hardware::RTB, true, Hardware::RTB_FITTED, ON, true},
      {"RTB off", pf::hardware_form, Hardware::RTB, false, Hardware::RTB_FITTED, OFF, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The neighbour starts in the opposite state, so the rule must act in each case.
    c.form->fields[static_cast<size_t>(c.other)].options = c.other_state == ON ? DISABLED : 0;
    // One call serves both kinds of neighbour: 1 is Yes for a toggle and a valid time for the kill
    // timer. It is set before the toggle, so the rule meets both switched on in the exclusive
    // cases.
    pf::set_number(c.form, c.other, 1);
    pf::set_toggle(c.form, c.toggle, c.on);
    EXPECT_EQ(Validate(c.form, c.toggle), 0);
    EXPECT_EQ(StateOf(c.form, c.other), c.other_state);
    EXPECT_EQ(pf::number_of(c.form, c.other) != 0, c.other_value);
  }
}

// --- The pass over a decoded personality ------------------------------------------------

class DecodedPersonality : public OptionRules {
 protected:
  // A 64-channel selcall and CTCSS radio with a Send-1 and a Scan key and
  // three channels, through the image and back.
  void ReadPersonality(int32_t application_code) {
    // Values are set without running any rule, because it is the values that go through the image.
    // The field states must then be worked out afresh by apply_option_rules.
    pf::set_toggle(pf::hardware_form, Hardware::SELCALL_FITTED, true);
    pf::set_toggle(pf::hardware_form, Hardware::CTCSS_FITTED, true);
    Configure(64);
    pf::set_option(pf::factory_form, Factory::SELCALL_MODE, SELCALL_MODE_ENC_DEC);
    pf::set_number(pf::factory_form, Factory::APPLICATION_CODE, application_code);
    SetKey(Key::KEY_1, KEY_SEND_1);
    SetKey(Key::KEY_2, KEY_SCAN);
    // Channel 40 is receive only, and its number lies beyond what a 9-channel radio has. Only
    // channel 2 gets a CTCSS code, which separates its community repeater state from channel 1's.
    for (int ch : {1, 2, 40}) Channel(ch, 1, ch == 40 ? 0 : 1, 1);
    pf::channel_rows[2].rx_ctcss = 'A';
    pf::set_text(pf::alarm_form, Alarm::ALARM_CHANNEL, "2");
    // The image is written and read back with the same mask, and it must be complete before the
    // forms it is taken from are destroyed.
    pf::encode_image(pf::IMAGE_MASK_4);
    // A fresh program reads it: new forms in place of these.
    DropPersonalityForms();
    build_personality_forms(3);
    // The rows and their states are global and survive the change of forms. Clearing them ensures
    // that what the test finds later came from the image.
    for (size_t ch = 0; ch < pf::CHANNEL_ROW_COUNT; ++ch) pf::channel_rows[ch] = pf::ChannelRow{};
    pf::channel_field_states.fill(pf::INITIAL_CHANNEL_FIELD_STATES);
    // Set to the 9-channel value, so that a 1 found later shows the pass took the configuration
    // from the decoded form.
    mobile_configuration = 0;
    pf::decode_image(pf::IMAGE_MASK_4);
  }
  void TearDown() override {
    // The rows and the image are wiped for the tests that follow, and the base class detaches the
    // shared hooks afterwards.
    for (size_t ch = 0; ch < pf::CHANNEL_ROW_COUNT; ++ch) {
      pf::channel_rows[ch] = pf::ChannelRow{};
      pf::channel_rows[ch].channel_number = static_cast<int16_t>(ch);
    }
    pf::eeprom_image = pf::EepromImage{};
    OptionRules::TearDown();
  }
};

TEST_F(DecodedPersonality, AReadDerivesEveryFormAndReappliesThePlan) {
  ReadPersonality(1234);
  // Stops the test if the channels did not come through the image, since the states checked below
  // would then be wrong for a reason outside the rules.
  ASSERT_EQ(pf::channel_rows[40].rx_valid, 1);
  apply_option_rules(1);
  EXPECT_EQ(mobile_configuration, 1);
  // Two calls, as when a new code is typed: the plan is applied, the rules run, and the plan is
  // applied again over their changes.
  EXPECT_EQ(g_plan_calls.size(), 2u);
  const Reach rows[] = {
      {"decode identity", pf::decode_form, Decode::INDIVIDUAL_IDENTITY, "E"},
      {"decode heading", pf::decode_form, Decode::RESPONSES_HEADING, "S"},
      {"timed reset wait", pf::timed_reset_form, TimedReset::WAIT_TIME, "E"},
      {"timed reset mute CTCSS", pf::timed_reset_form, TimedReset::MUTE_CTCSS, "E"},
      {"selcall Send-1 identity", pf::selcall_form, Selcall::SEND_1_IDENTITY, "E"},
      {"selcall Send-1 French", pf::selcall_form, Selcall::SEND_1_FRENCH_ENCODING, "E"},
      {"selcall Send-2 identity", pf::selcall_form, Selcall::SEND_2_IDENTITY, "D"},
      {"scan slot", pf::scan_group_form, ScanGroup::SCAN_CHANNEL_1, "E"},
      {"scan changes priority (64 channels)", pf::scan_group_form, ScanGroup::SCAN_CHANGES_PRIORITY, "D"},
      {"key 4 (64 channels)", pf::key_function_form, Key::KEY_4, "E"},
      {"power-on status (64 channels)", pf::general_channel_form, GeneralChannel::POWER_ON_STATUS, "E"},
      {"channel mute CTCSS", pf::general_channel_form, GeneralChannel::MUTE_CTCSS, "E"},
      {"alarm channel", pf::alarm_form, Alarm::ALARM_CHANNEL, "E"},
      {"factory selcall mode", pf::factory_form, Factory::SELCALL_MODE, "E"},
      {"french repeaters heading", pf::french_form, French::REPEATERS_HEADING, "D"},
  };
  // The rows were looked at once, so each letter is turned into a one-character string to compare
  // with the table.
  for (const Reach& r : rows) EXPECT_EQ(std::string(1, StateOf(r.form, r.field)), r.states) << r.name;
  // Channel 40 receives, so selcall and Valid scan are on, the latter because key 2 is Scan;
  // without transmit its transmit code is off. Channel 2 has a receive code and so a community
  // repeater, channel 1 has none, and on the blank channel 41 even the receive frequency is off.
  EXPECT_EQ(ChannelState(40, pf::CH_SELCALL), ON);
  EXPECT_EQ(ChannelState(40, pf::CH_VALID_SCAN), ON);
  EXPECT_EQ(ChannelState(40, pf::CH_TX_CTCSS), OFF);
  EXPECT_EQ(ChannelState(2, pf::CH_COMMUNITY_REPEATER), ON);
  EXPECT_EQ(ChannelState(1, pf::CH_COMMUNITY_REPEATER), OFF);
  EXPECT_EQ(ChannelState(41, pf::CH_RX_FREQUENCY), OFF);
  // The stored alarm channel survives the pass, which must derive states without disturbing values
  // that fit.
  EXPECT_EQ(pf::text_of(pf::alarm_form, Alarm::ALARM_CHANNEL), "2");
  // The same pass for another reason leaves the plan alone.
  g_plan_calls.clear();
  // The argument decides whether the plan is reapplied. With 0 the states are still derived, so
  // the decoder's field has to be enabled as before.
  apply_option_rules(0);
  EXPECT_TRUE(g_plan_calls.empty());
  EXPECT_EQ(StateOf(pf::decode_form, Decode::INDIVIDUAL_IDENTITY), ON);
}

// A code no plan can have is refused without a word: the plan is not
// applied again, and the marks of the code before stay.
TEST_F(DecodedPersonality, AReadOfACodeOfNoPlanLeavesThePlanAlone) {
  for (int32_t code : {65534, 65535}) {
    SCOPED_TRACE(code);
    // Runs once per code in the same test, so the second read replaces the forms of the first;
    // form pointers from the earlier round must not be kept.
    ReadPersonality(code);
    // Makes sure the code itself came back from the image unchanged. If it did not, an empty plan
    // record would say nothing about this code.
    ASSERT_EQ(pf::number_of(pf::factory_form, Factory::APPLICATION_CODE), code);
    // Set by hand, as if an earlier plan had fixed this field. Reapplying a plan could change the
    // mark, so finding it afterwards shows that the refused code left it alone.
    pf::encode_form->fields[Encode::TONE_SET].options |= forms::FIELD_OPT_PLAN_FIXED;
    g_plan_calls.clear();
    apply_option_rules(1);
    EXPECT_TRUE(g_plan_calls.empty());
    EXPECT_TRUE(pf::encode_form->fields[Encode::TONE_SET].options & forms::FIELD_OPT_PLAN_FIXED);
    // Refusing the code stops only the plan. The rest of the pass still runs and enables the
    // decoder for the hardware that was read.
    EXPECT_EQ(StateOf(pf::decode_form, Decode::INDIVIDUAL_IDENTITY), ON);
  }
}

}  // namespace
