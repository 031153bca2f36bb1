// The signalling plan inside the rule pass: re-applied for a read (reason
// 1) only, and a plan's page 2 reaching the channels the view shows
// without a stale view ever being stored over a read's channels.
#include <string>

#include "databuild.h"
#include "forms/messages.h"
#include "personality/forms.h"
#include "personality/programmer_interface.h"
#include "personality/signal_plan.h"
#include "platform/dos.h"
#include "program_fixture.h"
#include "programmer/channel_window.h"
#include "programmer/radioprog.h"
#include "programmer/rules.h"
#include "screen_session.h"

namespace {

namespace pf = personality;
using namespace programmer;
using forms::FIELD_OPT_PLAN_FIXED;

// What the Factory form's rule does with an accepted application code.
int16_t ApplyCodeRule(forms::FormRecord&, int field, int16_t) {
  if (field == pf::FactoryField::APPLICATION_CODE) {
    pf::apply_signalling_plan();
    apply_option_rules(0);
    pf::apply_signalling_plan();
  }
  return 0;
}

class PlanInRules : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_rows = pf::channel_rows;
    saved_states = pf::channel_field_states;
    forms::SetMessageCatalogue(programmer::Edition().messages, programmer::Edition().message_count);
    build_personality_forms(3);
    connect_personality();
    set_validator(TITLE_FACTORY, ApplyCodeRule);
    platform::dos::SetDriveMap({drive.Path(), "", ""});
    // Row 1 of the view: Rx lockout and Power.
    const auto files = databuild::build_signal_files(databuild::read_plans(
        "plan 9\npage 2\n" + std::to_string(pf::channel_field_index(1, pf::CH_RX_LOCKOUT)) + " byte 1\n" +
        std::to_string(pf::channel_field_index(1, pf::CH_POWER)) + " byte 1\nend\n"));
    drive.Write(pf::SIGNAL_INDEX_FILE, files.index);
    drive.Write(pf::SIGNAL_DATA_FILE, files.data);
  }
  void TearDown() override {
    set_validator(TITLE_FACTORY, nullptr);
    pf::channel_rows = saved_rows;
    pf::channel_field_states = saved_states;
    platform::dos::ResetDos();
    forms::SetMessageCatalogue(nullptr, 0);
  }
  // A read's channels: every one has a frequency of its own.
  static std::string Frequency(int channel) { return "450" + std::to_string(10000 + channel); }
  void Decode() {
    for (int ch = 0; ch < static_cast<int>(pf::CHANNEL_ROW_COUNT); ++ch) {
      pf::ChannelRow& row = pf::channel_rows[static_cast<size_t>(ch)];
      row.rx_valid = 1;
      row.rx_frequency = Frequency(ch);
      row.power = 0;
      row.rx_lockout = 0;
    }
    mark_channel_table_changed();
  }

  harness::ScreenSession session;
  harness::TempDir drive;
  decltype(pf::channel_rows) saved_rows;
  decltype(pf::channel_field_states) saved_states;
};

TEST_F(PlanInRules, AReadWithAPageTwoPlanKeepsEveryDecodedChannel) {
  load_channel_rows();  // the view of the personality before the read
  const int first = first_channel_in_view();
  pf::set_number(pf::factory_form, pf::FactoryField::APPLICATION_CODE, 9);
  Decode();
  apply_option_rules(1);
  for (int ch = 0; ch < static_cast<int>(pf::CHANNEL_ROW_COUNT); ++ch) {
    SCOPED_TRACE(ch);
    const pf::ChannelRow& row = pf::channel_rows[static_cast<size_t>(ch)];
    EXPECT_EQ(row.rx_frequency, Frequency(ch));
    EXPECT_EQ(row.power, ch == first + 1 ? 1 : 0);
    EXPECT_EQ(row.rx_lockout, ch == first + 1 ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(pf::channel_field_states[static_cast<size_t>(ch)][pf::CH_POWER] & FIELD_OPT_PLAN_FIXED),
              ch == first + 1);
  }
  // The view, loaded again, shows the read's channels with the plan's marks.
  refresh_channel_view();
  forms::FieldRecord& power = pf::channel_table_form->fields[pf::channel_field_index(1, pf::CH_POWER)];
  EXPECT_EQ(*power.ByteValue(), 1);
  EXPECT_TRUE(power.options & FIELD_OPT_PLAN_FIXED);
  EXPECT_EQ(*pf::channel_table_form->fields[pf::channel_field_index(2, pf::CH_RX_FREQUENCY)].TextValue(),
            Frequency(first + 2));
}

TEST_F(PlanInRules, OnlyTheRulePassOfAReadReappliesThePlan) {
  load_channel_rows();
  const int first = first_channel_in_view();
  pf::set_number(pf::factory_form, pf::FactoryField::APPLICATION_CODE, 9);
  apply_option_rules(0);
  EXPECT_FALSE(pf::channel_field_states[static_cast<size_t>(first + 1)][pf::CH_POWER] & FIELD_OPT_PLAN_FIXED);
  apply_option_rules(1);
  EXPECT_TRUE(pf::channel_field_states[static_cast<size_t>(first + 1)][pf::CH_POWER] & FIELD_OPT_PLAN_FIXED);
}

}  // namespace
