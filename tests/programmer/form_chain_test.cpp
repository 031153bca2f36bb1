// The personality forms and the chain the editor pages through.
#include "forms/messages.h"
#include "personality/forms.h"
#include "program_fixture.h"
#include "screen_session.h"

namespace {

namespace pf = personality;

// Builds the personality forms at different levels and checks which of them the editor pages
// through, and in what order. The titles are read from the chain itself, with "?" for a missing
// form or title, so a gap shows as a failed comparison and not as a crash. The last test looks at
// the links at both ends of a form's fields.
std::vector<std::string> ChainTitles() {
  std::vector<std::string> titles;
  for (forms::FormRecord* f : programmer::chain_forms()) titles.push_back(f && f->title ? *f->title : "?");
  return titles;
}

class FormChain : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::SetMessageCatalogue(programmer::Edition().messages, programmer::Edition().message_count);
  }
  // The catalogue is shared by the whole program, so it is taken out again after each test.
  void TearDown() override { forms::SetMessageCatalogue(nullptr, 0); }
  harness::ScreenSession session;
};

TEST_F(FormChain, ElevenFormsInOrderAtTheFullLevel) {
  programmer::build_personality_forms(3);
  EXPECT_EQ(ChainTitles(), (std::vector<std::string>{
                               "Key Function Selection", "General Selcall Options", "Encode Signalling Options",
                               "Decode Signalling Options", "French Signalling Options", "Microphone Operations",
                               "Timed Reset & Kill Operations", "CHANNEL TABLE", "Scan Group Selection",
                               "General Channel Options", "Alarm Operation"}));
  std::vector<forms::FormRecord*> chained = programmer::chain_forms();
  // These two are built but stay outside the chain, which is how thirteen forms give a chain of
  // eleven.
  for (forms::FormRecord* outside : {pf::hardware_form, pf::factory_form}) {
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(std::count(chained.begin(), chained.end(), outside), 0);
  }
}

TEST_F(FormChain, SevenFormsBelowLevelTwoWhileAllThirteenExist) {
  programmer::build_personality_forms(1);
  // Four forms leave the chain at this level: the general selcall, timed reset, general channel
  // and alarm forms.
  EXPECT_EQ(ChainTitles(), (std::vector<std::string>{"Key Function Selection", "Encode Signalling Options",
                                                     "Decode Signalling Options", "French Signalling Options",
                                                     "Microphone Operations", "CHANNEL TABLE",
                                                     "Scan Group Selection"}));
  // A form outside the chain is still built, so its pointer can be used at the low level too.
  for (forms::FormRecord* f : {pf::key_function_form, pf::selcall_form, pf::encode_form, pf::decode_form,
                               pf::french_form, pf::microphone_form, pf::timed_reset_form, pf::channel_table_form,
                               pf::scan_group_form, pf::general_channel_form, pf::alarm_form, pf::hardware_form,
                               pf::factory_form})
    EXPECT_NE(f, nullptr);
}

TEST_F(FormChain, BackFromTheFirstFieldLeavesAndOnFromTheLastStays) {
  programmer::build_personality_forms(3);
  // The two ends differ: the first field's back link is 250, while the last field's forward link
  // is LINK_NONE. The forms outside the chain follow the same rule.
  for (forms::FormRecord* f : {pf::key_function_form, pf::channel_table_form, pf::hardware_form, pf::factory_form}) {
    EXPECT_EQ(f->fields[f->first].previous, 250);
    EXPECT_EQ(f->fields[f->last].next, forms::LINK_NONE);
  }
}

}  // namespace
