// The rules of the selcall forms: identities, tones and numbers, the
// responses that exclude each other and the options that open and close
// each other.
#include <string>
#include <vector>

#include "catalogue/radioprog.h"
#include "programmer/form_tools.h"
#include "programmer/signalling_rules.h"
#include "rules_fixture.h"

namespace {

using namespace radioprog_catalogue;

namespace pf = personality;
using namespace programmer;
using D = pf::DecodeField;
using E = pf::EncodeField;
using F = pf::FrenchField;
using M = pf::MicrophoneField;
using S = pf::SelcallField;

// Each test puts a value into the shared personality forms, calls the form's validator directly,
// and checks the returned message number. Many also check what the rule did to other fields:
// whether they were opened, closed, cleared or left alone. The forms are globals that one loop
// uses for several cases, so a case often resets what could influence the next. The last test
// takes another path: it registers the validators and lets apply_option_rules run them. OK is the
// result of an accepted value.
constexpr int16_t OK = 0;

class SignallingRules : public testprog::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    // Tests start with the 64-channel configuration off, and those that need it switch it on
    // themselves. The identity, Tx inhibit and power-on status rules give different results in the
    // two configurations.
    SetSixtyFourChannels(false);
  }
  // The validator gets only the form and the field number, with 0 as its last argument, so the
  // value under test must already be in the form. The form pointer is dereferenced here and must
  // not be null.
  static int16_t Run(Validator v, forms::FormRecord* form, int field) { return v(*form, field, 0); }
  // Sets a toggle and runs its rule.
  static int16_t Toggle(Validator v, forms::FormRecord* form, int field, bool on) {
    // The value is stored before the rule runs, because the rule reads it from the form. The
    // helper does not restore the old value when the rule refuses the new one.
    pf::set_toggle(form, field, on);
    return Run(v, form, field);
  }
  static int16_t Number(Validator v, forms::FormRecord* form, int field, int32_t n) {
    // As with toggles, a refused number is not taken back here, so a loop that tries values out of
    // range has to put a good one back itself.
    pf::set_number(form, field, n);
    return Run(v, form, field);
  }
  static void Open(forms::FormRecord* form, std::initializer_list<int> fields) {
    // Assigning 0 drops all the option bits, not just the disabled one, so nothing from an earlier
    // case is left on the field.
    for (int f : fields) form->fields[static_cast<size_t>(f)].options = 0;
  }
};

// --- Identities ---------------------------------------------------------------------------

struct IdentityCase {
  const char* name;
  // A pointer to the global form pointer. The table is initialised before any SetUp runs, so the
  // form itself is looked up only when the loop dereferences this.
  forms::FormRecord** form;
  int field;
  Validator validator;
  const char* text;
  // These two are the surroundings of the case, not the value under test: the channel
  // configuration and the 5+1 toggle of the Selcall form.
  bool sixty_four, five_plus_one;
  const char* elsewhere;  // the Decode form's group identity
  int16_t expected;
};

// The rows also fix which message wins. "1GV4" without 64 channels breaks two rules, the G and the
// V, and must report the variable digit. A D is refused only together with a V: "ABCDEF" passes
// with "1D" elsewhere, while "1VD" fails on its own. The 5+1 limit of five tones holds for the
// Encode and French identities here, but the Decode identity takes six. An empty identity is
// accepted.
const IdentityCase IDENTITY_CASES[] = {
    {"V in 9 channels", &pf::encode_form, E::INDIVIDUAL_IDENTITY_1, validate_encode_field, "12V4", false, false, "",
     MSG_NO_VARIABLE_DIGITS},
    {"V in 64 channels", &pf::encode_form, E::INDIVIDUAL_IDENTITY_1, validate_encode_field, "12V4", true, false, "", OK},
    {"V with a D elsewhere", &pf::encode_form, E::INDIVIDUAL_IDENTITY_1, validate_encode_field, "12V4", true, false, "1D",
     MSG_VARIABLE_DIGIT_WITH_TONE_D},
    {"D without a V", &pf::encode_form, E::RESET_CALL_ACK, validate_encode_field, "ABCDEF", false, false, "1D", OK},
    {"G", &pf::encode_form, E::EMERGENCY_IDENTITY_2, validate_encode_field, "12G4", true, false, "",
     MSG_INVALID_IDENTITY},
    {"G and V in 9 channels", &pf::encode_form, E::INDIVIDUAL_IDENTITY_2, validate_encode_field, "1GV4", false, false, "",
     MSG_NO_VARIABLE_DIGITS},
    {"blank", &pf::encode_form, E::INDIVIDUAL_IDENTITY_1, validate_encode_field, "12 4", true, false, "",
     MSG_INVALID_IDENTITY},
    {"small letters", &pf::encode_form, E::INDIVIDUAL_IDENTITY_1, validate_encode_field, "abcef1", false, false, "", OK},
    {"two Vs in 64 channels", &pf::encode_form, E::INDIVIDUAL_CALL_ACK, validate_encode_field, "VV12", true, false, "",
     OK},
    {"three Vs in 64 channels", &pf::encode_form, E::INDIVIDUAL_CALL_ACK, validate_encode_field, "VVV1", true, false, "",
     MSG_TOO_MANY_VARIABLE_DIGITS},
    {"six tones with 5+1", &pf::encode_form, E::INDIVIDUAL_IDENTITY_3, validate_encode_field, "123456", false, true, "",
     MSG_TOO_MANY_TONES_FOR_5_PLUS_1},
    {"five tones with 5+1", &pf::encode_form, E::INDIVIDUAL_IDENTITY_3, validate_encode_field, "12345", false, true, "",
     OK},
    {"six tones without 5+1", &pf::encode_form, E::INDIVIDUAL_IDENTITY_3, validate_encode_field, "123456", false, false,
     "", OK},
    {"empty", &pf::encode_form, E::INDIVIDUAL_IDENTITY_1, validate_encode_field, "", false, true, "", OK},
    {"decode: six tones with 5+1", &pf::decode_form, D::INDIVIDUAL_IDENTITY, validate_decode_field, "123456", false, true,
     "", OK},
    {"decode: V in 9 channels", &pf::decode_form, D::RESET_IDENTITY, validate_decode_field, "1V", false, false, "",
     MSG_NO_VARIABLE_DIGITS},
    {"decode: V and D in one", &pf::decode_form, D::INDIVIDUAL_IDENTITY, validate_decode_field, "1VD", true, false, "",
     MSG_VARIABLE_DIGIT_WITH_TONE_D},
    {"decode: G", &pf::decode_form, D::RESET_IDENTITY, validate_decode_field, "1G", true, false, "",
     MSG_INVALID_IDENTITY},
    {"French: six tones with 5+1", &pf::french_form, F::REPEATER_IDENTITY_1, validate_french_field, "123456", false,
     true, "", MSG_TOO_MANY_TONES_FOR_5_PLUS_1},
    {"French: V in 9 channels", &pf::french_form, F::REPEATER_IDENTITY_2, validate_french_field, "V1", false, false, "",
     MSG_NO_VARIABLE_DIGITS},
    {"French: V with a D elsewhere", &pf::french_form, F::REPEATER_IDENTITY_2, validate_french_field, "V1", true, false,
     "D", MSG_VARIABLE_DIGIT_WITH_TONE_D},
};

TEST_F(SignallingRules, IdentitiesByConfigurationAnd5Plus1) {
  for (const IdentityCase& c : IDENTITY_CASES) {
    SCOPED_TRACE(c.name);
    // Configuration, 5+1 and the Decode group identity are set for every case, even when false or
    // empty, so that nothing carries over from the row before.
    SetSixtyFourChannels(c.sixty_four);
    pf::set_toggle(pf::selcall_form, S::FIVE_PLUS_ONE, c.five_plus_one);
    pf::set_text(pf::decode_form, D::GROUP_IDENTITY, c.elsewhere);
    pf::set_text(*c.form, c.field, c.text);
    EXPECT_EQ(Run(c.validator, *c.form, c.field), c.expected);
    // The global must match the returned value for accepted text too, so an error left by the
    // previous case has to be gone after an OK.
    EXPECT_EQ(validation_error, c.expected);
    // Cleared because the rule looks at other identities as well: "1VD" left in the Decode form
    // would still be there when a later row tests a V.
    pf::set_text(*c.form, c.field, "");
  }
}

// --- Numbers and tones --------------------------------------------------------------------

struct RangeCase {
  const char* name;
  forms::FormRecord** form;
  int field;
  Validator validator;
  // Both bounds are themselves valid. The test derives the refused values from them as low - 1 and
  // high + 1.
  int32_t low, high;
  int16_t message;
};

// A row needs one unbroken range with the same message below and above it. For the lead in delay,
// 0 and 10000 pass while -1 and 10001 give the message; for an encode number, 1 and 2 pass while 0
// and 3 do not.
const RangeCase RANGE_CASES[] = {
    {"lead in delay", &pf::encode_form, E::LEAD_IN_DELAY, validate_encode_field, 0, 10000, MSG_INVALID_LEAD_IN_DELAY},
    {"lead out delay", &pf::encode_form, E::LEAD_OUT_DELAY, validate_encode_field, 0, 255, MSG_NUMBER_OVER_255},
    {"Tx limit timer", &pf::microphone_form, M::TX_LIMIT_TIMER, validate_microphone_field, 0, 255, MSG_NUMBER_OVER_255},
    {"Re-PTT limit timer", &pf::microphone_form, M::RE_PTT_LIMIT_TIMER, validate_microphone_field, 0, 255,
     MSG_NUMBER_OVER_255},
    {"timed ANI timer", &pf::microphone_form, M::TIMED_ANI_TIMER, validate_microphone_field, 0, 255,
     MSG_NUMBER_OVER_255},
    {"conversation timer", &pf::microphone_form, M::CONVERSATION_TIMER, validate_microphone_field, 0, 255,
     MSG_NUMBER_OVER_255},
    {"re-conversation timer", &pf::microphone_form, M::RE_CONVERSATION_TIMER, validate_microphone_field, 0, 255,
     MSG_NUMBER_OVER_255},
    {"remove cradle encode", &pf::microphone_form, M::REMOVE_CRADLE_INDIVIDUAL_ENCODE, validate_microphone_field, 1, 2,
     MSG_INVALID_ENCODE_NUMBER},
    {"replace cradle encode", &pf::microphone_form, M::REPLACE_CRADLE_INDIVIDUAL_ENCODE, validate_microphone_field, 1,
     2, MSG_INVALID_ENCODE_NUMBER},
    {"power-on repeater", &pf::french_form, F::POWER_ON_REPEATER, validate_french_field, 1, 2, MSG_INVALID_REPEATER},
    {"French ignore timer", &pf::french_form, F::IGNORE_TIMER, validate_french_field, 0, 25, MSG_NUMBER_OVER_25},
};

TEST_F(SignallingRules, NumbersWithinTheirRangesInclusive) {
  for (const RangeCase& c : RANGE_CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Number(c.validator, *c.form, c.field, c.low), OK);
    EXPECT_EQ(Number(c.validator, *c.form, c.field, c.high), OK);
    EXPECT_EQ(Number(c.validator, *c.form, c.field, c.low - 1), c.message);
    EXPECT_EQ(Number(c.validator, *c.form, c.field, c.high + 1), c.message);
    // The last value tried was out of range and is still in the form. Putting the low bound back
    // matters most for the limit and conversation timers, where a number other than 0 in one
    // affects the others.
    pf::set_number(*c.form, c.field, c.low);
  }
}

TEST_F(SignallingRules, SendKeyIdentitiesAreOneOrThree) {
  // These fields cannot join the range table, because 2 lies between the two valid values and is
  // still refused.
  for (int field : {S::SEND_1_IDENTITY, S::SEND_2_IDENTITY}) {
    SCOPED_TRACE(field);
    // The first pair is spelled out to give the list its element type; a bare pair of braces has
    // no type to deduce from.
    for (auto [n, expected] : {std::pair{1, OK}, {3, OK}, {0, MSG_INVALID_SEND_IDENTITY},
                               {2, MSG_INVALID_SEND_IDENTITY}, {4, MSG_INVALID_SEND_IDENTITY}})
      EXPECT_EQ(Number(validate_selcall_field, pf::selcall_form, field, n), expected) << n;
  }
}

TEST_F(SignallingRules, EncodeTonesAreHexadecimalDigits) {
  // A tone is a single character with a narrower set than an identity. V, which an identity may
  // hold with 64 channels, is refused here, and so is a blank. Small f passes like capital F.
  for (int field : {E::LEAD_IN_TONE, E::REPEAT_TONE, E::GROUP_TONE, E::RESET_TONE}) {
    SCOPED_TRACE(field);
    for (auto [c, expected] : {std::pair{'0', OK}, {'9', OK}, {'A', OK}, {'F', OK}, {'f', OK},
                               {'G', MSG_INVALID_TONE}, {'V', MSG_INVALID_TONE}, {' ', MSG_INVALID_TONE}}) {
      pf::set_character(pf::encode_form, field, static_cast<uint8_t>(c));
      EXPECT_EQ(Run(validate_encode_field, pf::encode_form, field), expected) << c;
    }
  }
}

// --- Options that open and close each other -------------------------------------------------

TEST_F(SignallingRules, ToggleOpensItsDependentFields) {
  struct Case {
    const char* name;
    forms::FormRecord** form;
    Validator validator;
    int toggle;
    // Fields that must be open while the toggle is on and closed while it is off.
    std::vector<int> dependents;
  };
  const Case cases[] = {
      {"lead in tone", &pf::encode_form, validate_encode_field, E::LEAD_IN_TONE_REQUIRED, {E::LEAD_IN_TONE}},
      {"replace cradle ANI", &pf::microphone_form, validate_microphone_field, M::REPLACE_CRADLE_SEND_ANI,
       {M::REPLACE_CRADLE_INDIVIDUAL_ENCODE}},
      {"repeater identity", &pf::french_form, validate_french_field, F::ENCODE_REPEATER_IDENTITY,
       {F::POWER_ON_REPEATER, F::REPEATER_IDENTITY_1, F::REPEATER_1_TONE_PERIOD, F::REPEATER_IDENTITY_2,
        F::REPEATER_2_TONE_PERIOD, F::CALLED_PARTY_ONLY}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // On comes before off, so the closed state checked at the end must come from the second run
    // and not from how the form started.
    EXPECT_EQ(Toggle(c.validator, *c.form, c.toggle, true), OK);
    for (int f : c.dependents) EXPECT_TRUE(IsEnabled(*c.form, f)) << f;
    EXPECT_EQ(Toggle(c.validator, *c.form, c.toggle, false), OK);
    for (int f : c.dependents) EXPECT_TRUE(IsDisabled(*c.form, f)) << f;
  }
  // The remove-cradle list closes its encode number only for "Disabled".
  pf::set_option(pf::microphone_form, M::REMOVE_CRADLE_SEND_ANI, SEND_ANI_DISABLED);
  EXPECT_EQ(Run(validate_microphone_field, pf::microphone_form, M::REMOVE_CRADLE_SEND_ANI), OK);
  EXPECT_TRUE(IsDisabled(pf::microphone_form, M::REMOVE_CRADLE_INDIVIDUAL_ENCODE));
  // The encode number has just been seen closed, so finding it enabled after this run shows that
  // the rule opened it.
  pf::set_option(pf::microphone_form, M::REMOVE_CRADLE_SEND_ANI, 1);
  EXPECT_EQ(Run(validate_microphone_field, pf::microphone_form, M::REMOVE_CRADLE_SEND_ANI), OK);
  EXPECT_TRUE(IsEnabled(pf::microphone_form, M::REMOVE_CRADLE_INDIVIDUAL_ENCODE));
}

TEST_F(SignallingRules, ExclusiveAlertsClearEachOtherAndReopenKeepingTheValue) {
  // Each pair is listed in both directions, because either alert may be the one switched on and
  // each has to clear the other.
  const std::pair<int, int> pairs[] = {{D::INDIVIDUAL_CONTINUOUS_ALERT, D::INDIVIDUAL_URGENT_ALERT},
                                       {D::INDIVIDUAL_URGENT_ALERT, D::INDIVIDUAL_CONTINUOUS_ALERT},
                                       {D::GROUP_NORMAL_ALERT, D::GROUP_GROUP_ALERT},
                                       {D::GROUP_GROUP_ALERT, D::GROUP_NORMAL_ALERT}};
  for (auto [field, other] : pairs) {
    SCOPED_TRACE(field);
    // The previous pair or the form's starting state may have left either field closed. Both start
    // open, so the closing checked below is the work of this run.
    Open(pf::decode_form, {field, other});
    // The other alert is on beforehand; otherwise the check that it gets cleared would pass
    // without the rule doing anything.
    pf::set_toggle(pf::decode_form, other, true);
    EXPECT_EQ(Toggle(validate_decode_field, pf::decode_form, field, true), OK);
    EXPECT_FALSE(pf::is_on(pf::decode_form, other));
    EXPECT_TRUE(IsDisabled(pf::decode_form, other));
    pf::set_toggle(pf::decode_form, other, true);  // as a plan may leave it
    EXPECT_EQ(Toggle(validate_decode_field, pf::decode_form, field, false), OK);
    EXPECT_TRUE(IsEnabled(pf::decode_form, other));
    // Reopening must not touch the value: the toggle set while the field was closed is still on
    // afterwards.
    EXPECT_TRUE(pf::is_on(pf::decode_form, other));
    pf::set_toggle(pf::decode_form, other, false);
  }
}

TEST_F(SignallingRules, UrgentDecodeClosesTheOtherResetResponses) {
  // The loop walks the field numbers from first to last inclusive, so it relies on the reset
  // responses being numbered consecutively. A field inserted between these two is drawn into the
  // test.
  for (int f = D::RESET_MUTE_SELCALL; f <= D::RESET_EXT_OUTPUT_OFF; ++f) pf::set_toggle(pf::decode_form, f, true);
  EXPECT_EQ(Toggle(validate_decode_field, pf::decode_form, D::RESET_URGENT_DECODE_1, true), OK);
  for (int f = D::RESET_MUTE_SELCALL; f <= D::RESET_EXT_OUTPUT_OFF; ++f) {
    EXPECT_FALSE(pf::is_on(pf::decode_form, f)) << f;
    EXPECT_TRUE(IsDisabled(pf::decode_form, f)) << f;
  }
  EXPECT_EQ(Toggle(validate_decode_field, pf::decode_form, D::RESET_URGENT_DECODE_1, false), OK);
  // Only the opening is checked here. The toggles were cleared on the way in, and the test does
  // not ask for their old values back.
  for (int f = D::RESET_MUTE_SELCALL; f <= D::RESET_EXT_OUTPUT_OFF; ++f) EXPECT_TRUE(IsEnabled(pf::decode_form, f)) << f;
}

// Delayed Ack and Ext O/P Timed use the timer of every timed reset.
TEST_F(SignallingRules, TimedResetAndTheTimedResponsesExcludeEachOther) {
  // The exclusion crosses forms: two of these resets are on the Decode form and two on the Selcall
  // form, while both responses are on the Decode form. A rule of one form therefore changes fields
  // of the other.
  const std::vector<std::pair<forms::FormRecord**, int>> timed_resets = {
      {&pf::decode_form, D::INDIVIDUAL_TIMED_RESET},
      {&pf::decode_form, D::GROUP_TIMED_RESET},
      {&pf::selcall_form, S::SEND_1_START_TIMED_RESET},
      {&pf::selcall_form, S::SEND_2_START_TIMED_RESET}};
  const int timed_responses[] = {D::INDIVIDUAL_DELAYED_ACK, D::INDIVIDUAL_EXT_OUTPUT_TIMED};
  for (auto [form, field] : timed_resets) {
    SCOPED_TRACE(field);
    // The validator has to belong to the form that holds the field, since field numbers are
    // counted per form.
    Validator v = *form == pf::decode_form ? validate_decode_field : validate_selcall_field;
    for (int f : timed_responses) pf::set_toggle(pf::decode_form, f, true);
    EXPECT_EQ(Toggle(v, *form, field, true), OK);
    for (int f : timed_responses) {
      EXPECT_FALSE(pf::is_on(pf::decode_form, f)) << f;
      EXPECT_TRUE(IsDisabled(pf::decode_form, f)) << f;
    }
    // The responses open again only because no other timed reset is on at this point. The last
    // part of the test covers the opposite case.
    EXPECT_EQ(Toggle(v, *form, field, false), OK);
    for (int f : timed_responses) EXPECT_TRUE(IsEnabled(pf::decode_form, f)) << f;
  }

  for (int field : timed_responses) {
    SCOPED_TRACE(field);
    // The two responses also exclude each other, so whichever is not under test must close along
    // with the four resets.
    const int other = field == D::INDIVIDUAL_DELAYED_ACK ? D::INDIVIDUAL_EXT_OUTPUT_TIMED : D::INDIVIDUAL_DELAYED_ACK;
    // All four are set directly, without running their rules, because a rule would clear the
    // response about to be tested. Starting with them on makes the clearing visible.
    for (auto [form, f] : timed_resets) pf::set_toggle(*form, f, true);
    EXPECT_EQ(Toggle(validate_decode_field, pf::decode_form, field, true), OK);
    for (auto [form, f] : timed_resets) {
      EXPECT_FALSE(pf::is_on(*form, f)) << f;
      EXPECT_TRUE(IsDisabled(*form, f)) << f;
    }
    EXPECT_TRUE(IsDisabled(pf::decode_form, other));
    // Off again: the Send keys' options come back only for keys that send.
    pf::set_option(pf::key_function_form, pf::KeyFunctionField::KEY_1, KEY_SEND_1);
    // The key functions must be in place before the rule runs, as it consults them when reopening.
    // Key 1 is a Send key and gets its timed reset option back; key 2 does nothing, so its option
    // stays closed.
    pf::set_option(pf::key_function_form, pf::KeyFunctionField::KEY_2, KEY_NOTHING);
    EXPECT_EQ(Toggle(validate_decode_field, pf::decode_form, field, false), OK);
    // The int braces bring the enumerators to the type of other, since a braced list needs one
    // element type.
    for (int f : {int{D::INDIVIDUAL_TIMED_RESET}, int{D::GROUP_TIMED_RESET}, other}) EXPECT_TRUE(IsEnabled(pf::decode_form, f)) << f;
    EXPECT_TRUE(IsEnabled(pf::selcall_form, S::SEND_1_START_TIMED_RESET));
    EXPECT_TRUE(IsDisabled(pf::selcall_form, S::SEND_2_START_TIMED_RESET));
  }

  // Off while a timed reset is on: nothing opens.
  pf::set_toggle(pf::selcall_form, S::SEND_1_START_TIMED_RESET, true);
  // The loop above ended with these fields open, so they are closed by hand. If the rule then
  // opened any of them, the check below would see it.
  for (int f : {D::INDIVIDUAL_TIMED_RESET, D::GROUP_TIMED_RESET, D::INDIVIDUAL_EXT_OUTPUT_TIMED})
    pf::decode_form->fields[static_cast<size_t>(f)].options = forms::FIELD_OPT_DISABLED;
  // Delayed Ack goes off, but the timed reset of Send key 1 is still on and keeps the timer in
  // use, so the closed fields must stay closed.
  EXPECT_EQ(Toggle(validate_decode_field, pf::decode_form, D::INDIVIDUAL_DELAYED_ACK, false), OK);
  for (int f : {D::INDIVIDUAL_TIMED_RESET, D::GROUP_TIMED_RESET, D::INDIVIDUAL_EXT_OUTPUT_TIMED})
    EXPECT_TRUE(IsDisabled(pf::decode_form, f)) << f;
}

TEST_F(SignallingRules, LimitTimersAndConversationTimersExcludeEachOther) {
  struct Case {
    // The partner belongs to the same group as the field and may count alongside it. The others
    // form the opposite group, which must be 0 and closed while either of the two is in use.
    int field, partner;
    std::vector<int> others;
  };
  const Case cases[] = {
      {M::TX_LIMIT_TIMER, M::RE_PTT_LIMIT_TIMER, {M::CONVERSATION_TIMER, M::RE_CONVERSATION_TIMER}},
      {M::RE_PTT_LIMIT_TIMER, M::TX_LIMIT_TIMER, {M::CONVERSATION_TIMER, M::RE_CONVERSATION_TIMER}},
      {M::CONVERSATION_TIMER, M::RE_CONVERSATION_TIMER, {M::TX_LIMIT_TIMER, M::RE_PTT_LIMIT_TIMER}},
      {M::RE_CONVERSATION_TIMER, M::CONVERSATION_TIMER, {M::TX_LIMIT_TIMER, M::RE_PTT_LIMIT_TIMER}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // A value other than 0 makes the clearing visible. For the first case, setting the Tx limit
    // timer to 30 must turn both conversation timers from 40 to 0 and close them.
    for (int f : c.others) pf::set_number(pf::microphone_form, f, 40);
    EXPECT_EQ(Number(validate_microphone_field, pf::microphone_form, c.field, 30), OK);
    for (int f : c.others) {
      EXPECT_EQ(pf::number_of(pf::microphone_form, f), 0) << f;
      EXPECT_TRUE(IsDisabled(pf::microphone_form, f)) << f;
    }
    // Back to 0 while the partner still counts: they stay closed.
    pf::set_number(pf::microphone_form, c.partner, 5);
    // The field itself is 0 now but its partner holds 5, so the group is still in use. A rule that
    // looked only at the field just changed would open the others too early.
    EXPECT_EQ(Number(validate_microphone_field, pf::microphone_form, c.field, 0), OK);
    for (int f : c.others) EXPECT_TRUE(IsDisabled(pf::microphone_form, f)) << f;
    pf::set_number(pf::microphone_form, c.partner, 0);
    // The partner was set to 0 without running its own rule, so the field's rule is run again to
    // see that both are 0 and open the others.
    EXPECT_EQ(Number(validate_microphone_field, pf::microphone_form, c.field, 0), OK);
    for (int f : c.others) EXPECT_TRUE(IsEnabled(pf::microphone_form, f)) << f;
  }
  // A refused value changes nothing.
  pf::set_number(pf::microphone_form, M::CONVERSATION_TIMER, 40);
  // The range check has to come before the exclusion: 256 is refused, and the conversation timer
  // keeps its 40 instead of being cleared for a value that was never accepted.
  EXPECT_EQ(Number(validate_microphone_field, pf::microphone_form, M::TX_LIMIT_TIMER, 256), MSG_NUMBER_OVER_255);
  EXPECT_EQ(pf::number_of(pf::microphone_form, M::CONVERSATION_TIMER), 40);
}

TEST_F(SignallingRules, TxInhibitIsRefusedWhileAChannelOfTheConfigurationHasACommunityRepeater) {
  struct Case {
    bool sixty_four;
    size_t channel;
    int16_t expected;
  };
  // Without 64 channels, rows 0 to 9 belong to the configuration: a repeater on row 0 or row 9
  // refuses the toggle, and one on row 10 is ignored. With 64 channels the check reaches row 64.
  const Case cases[] = {{false, 9, MSG_TX_INHIBIT_WITH_REPEATER}, {false, 0, MSG_TX_INHIBIT_WITH_REPEATER},
                        {false, 10, OK}, {true, 64, MSG_TX_INHIBIT_WITH_REPEATER}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    SetSixtyFourChannels(c.sixty_four);
    pf::channel_rows[c.channel].community_repeater = 1;
    EXPECT_EQ(Toggle(validate_microphone_field, pf::microphone_form, M::TX_INHIBIT, true), c.expected);
    // Switching Tx inhibit off is accepted even while the repeater is still set, since only the
    // combination of the two is refused.
    EXPECT_EQ(Toggle(validate_microphone_field, pf::microphone_form, M::TX_INHIBIT, false), OK);
    // Taken out again so that each case has just its own repeater; one left on row 9 would make
    // the row 10 case fail.
    pf::channel_rows[c.channel].community_repeater = 0;
  }
}

TEST_F(SignallingRules, FivePlusOneOpensThePowerOnStatusAndNineChannelsCloseIt) {
  // The field belongs to the General Channel form although the rule under test is that of the
  // Selcall form.
  forms::FieldRecord& status = pf::general_channel_form->fields[pf::GeneralChannelField::POWER_ON_STATUS];
  EXPECT_EQ(Toggle(validate_selcall_field, pf::selcall_form, S::FIVE_PLUS_ONE, true), OK);
  EXPECT_EQ(status.options, 0);
  // The status closes only when 5+1 is off and the 64-channel configuration is off too. Here 5+1
  // goes off with 64 channels, so the field must stay open.
  SetSixtyFourChannels(true);
  EXPECT_EQ(Toggle(validate_selcall_field, pf::selcall_form, S::FIVE_PLUS_ONE, false), OK);
  EXPECT_EQ(status.options, 0);
  // The configuration changes first and the toggle's rule is run again after it, so that the rule
  // sees both conditions for closing.
  SetSixtyFourChannels(false);
  EXPECT_EQ(Toggle(validate_selcall_field, pf::selcall_form, S::FIVE_PLUS_ONE, false), OK);
  // The whole option word is compared, so an extra or a missing bit fails, not just a wrong
  // disabled state.
  EXPECT_EQ(status.options, 0x38);
}

// --- The Send ANI warning -----------------------------------------------------------------

TEST_F(SignallingRules, SendAniWithoutIndividualIdentityTwoWarnsAndKeepsTheSelection) {
  const std::string warning = forms::GetMessage(MSG_ANI_WITHOUT_IDENTITY_2);
  struct Case {
    const char* name;
    int field;
    int16_t option;
    const char* identity_2;
    // Whether a window is expected. The return value is OK in either case, so it cannot tell the
    // two apart.
    bool warns;
  };
  // Two different selections warn, 0 and 2, on two different fields. Either SEND_ANI_DISABLED or a
  // filled second identity is enough to keep the rule quiet.
  const Case cases[] = {
      {"PTT on, everytime, no identity", M::PTT_ON_SEND_ANI, 0, "", true},
      {"PTT off, not called, no identity", M::PTT_OFF_SEND_ANI, 2, "", true},
      {"PTT on, disabled", M::PTT_ON_SEND_ANI, SEND_ANI_DISABLED, "", false},
      {"PTT on, everytime, with identity", M::PTT_ON_SEND_ANI, 0, "1234", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list of shown windows grows across runs, so it is emptied to count just the ones of this
    // case.
    shown.clear();
    pf::set_text(pf::encode_form, E::INDIVIDUAL_IDENTITY_2, c.identity_2);
    pf::set_option(pf::microphone_form, c.field, c.option);
    EXPECT_EQ(Run(validate_microphone_field, pf::microphone_form, c.field), OK);  // shown even when silent
    // An assertion that ends the test, because the next check reads the first element and must not
    // do so on an empty list.
    ASSERT_EQ(shown.size(), c.warns ? 1u : 0u);
    if (c.warns) {
      EXPECT_TRUE(shown[0].Contains("WARNING")) << shown[0].Dump();
    }
    // The warning leaves the choice to the user: the option must still be the one set above, not
    // moved back to disabled.
    EXPECT_EQ(pf::option_of(pf::microphone_form, c.field), c.option);
  }
  pf::set_text(pf::encode_form, E::INDIVIDUAL_IDENTITY_2, "");
}

// --- The whole pass -----------------------------------------------------------------------

TEST_F(SignallingRules, ThePassKeepsTheHeadingsOutOfTheCursorsWay) {
  // The pass finds validators by form title, so they have to be registered before
  // apply_option_rules is called.
  set_validator(TITLE_ENCODE, validate_encode_field);
  set_validator(TITLE_DECODE, validate_decode_field);
  set_validator(TITLE_FRENCH, validate_french_field);
  set_validator(TITLE_MICROPHONE, validate_microphone_field);
  set_validator(TITLE_SELCALL, validate_selcall_field);
  SetHardware(true, true);
  // Set without running the rule. The tone field found open at the end shows that the pass itself
  // ran the Encode validator for this toggle.
  pf::set_toggle(pf::encode_form, E::LEAD_IN_TONE_REQUIRED, true);
  apply_option_rules(0);
  // The int braces turn enumerators of different forms into one type, so that all the pairs in the
  // list match.
  for (auto [form, heading] : {std::pair{pf::microphone_form, int{M::CRADLE_HEADING}},
                               {pf::microphone_form, int{M::PTT_HEADING}},
                               {pf::selcall_form, int{S::SEND_KEYS_HEADING}}}) {
    SCOPED_TRACE(heading);
    EXPECT_TRUE(is_field_skipped(form->fields[static_cast<size_t>(heading)]));
  }
  EXPECT_TRUE(IsEnabled(pf::encode_form, E::LEAD_IN_TONE));
  // The registrations are kept outside the fixture object and are removed here. The checks above
  // do not end the test when they fail, so this line is still reached.
  for (int16_t t : {TITLE_ENCODE, TITLE_DECODE, TITLE_FRENCH, TITLE_MICROPHONE, TITLE_SELCALL}) set_validator(t, nullptr);
}

}  // namespace
