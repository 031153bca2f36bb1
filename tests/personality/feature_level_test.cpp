// Below feature level 2 the forms keep their fields (the codec and the plans
// still address them) but start with some disabled and their labels hidden.
#include <ostream>
#include <set>
#include <string>

#include "form_builders.h"
#include "personality_fixture.h"

namespace testpers {
namespace {

// Joins 0x18, which disables a field and hides its value, with 0x20, which hides its label too.
// The tests compare the whole word, so one further bit in a hidden field fails them.
constexpr uint16_t DISABLED_WITHOUT_LABEL = 0x38;

struct LevelCase {
  const char* builder;
  std::set<int> hidden_below_2;  // fields that start 0x38 below level 2
};

// Both ends are included: range(1, 4) gives 1, 2, 3 and 4. A first above last gives an empty set.
std::set<int> range(int first, int last) {
  std::set<int> s;
  for (int i = first; i <= last; ++i) s.insert(i);
  return s;
}

// The numbers are field positions in build order, so a field put into a form shifts them. Each
// builder with uses_level set has a row here; a new one needs its own, because the test of
// level-free forms skips it. general_channel starts at 2 since its field 1 is already 0x38 at
// level 3.
const LevelCase LEVEL_CASES[] = {
    {"decode", range(4, 33)},      {"encode", range(22, 31)},         {"microphone", range(6, 22)},
    {"selcall", range(3, 19)},     {"french", range(0, 10)},          {"alarm", range(1, 8)},
    {"general_channel", range(2, 9)}, {"key_function", range(1, 4)},
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.builder; }

class FeatureLevelTest : public PersonalityTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(FeatureLevelTest, BelowLevelTwoTheMarkedFieldsStartDisabledWithoutLabels) {
  const LevelCase& c = GetParam();
  const Builder& b = builder(c.builder);
  ASSERT_TRUE(b.uses_level);
  forms::FormRecord& at_3 = Keep(b.build(3));
  forms::FormRecord& at_2 = Keep(b.build(2));
  forms::FormRecord& at_1 = Keep(b.build(1));
  forms::FormRecord& at_0 = Keep(b.build(0));
  // The loop uses the level 3 indices on the other forms, so a difference in size has to stop the
  // test here.
  ASSERT_EQ(at_1.fields.size(), at_3.fields.size());
  ASSERT_EQ(at_2.fields.size(), at_3.fields.size());
  for (size_t i = 0; i < at_3.fields.size(); ++i) {
    SCOPED_TRACE("field " + std::to_string(i));
    const uint16_t normal = at_3.fields[i].options;
    const bool hidden = c.hidden_below_2.count(static_cast<int>(i)) > 0;
    if (hidden) {
      // A field that was 0x38 at every level would pass the level 1 check below without proving
      // anything.
      EXPECT_NE(normal, DISABLED_WITHOUT_LABEL) << "shows at level 3";
    }
    // Level 2 must still look like level 3, which puts the switch exactly between 1 and 2.
    EXPECT_EQ(at_2.fields[i].options, normal);
    EXPECT_EQ(at_1.fields[i].options, hidden ? DISABLED_WITHOUT_LABEL : normal);
    EXPECT_EQ(at_0.fields[i].options, at_1.fields[i].options);
    // Nothing else changes with the level.
    EXPECT_EQ(at_1.fields[i].type, at_3.fields[i].type);
    EXPECT_EQ(label_of(at_1.fields[i]), label_of(at_3.fields[i]));
  }
}

INSTANTIATE_TEST_SUITE_P(LevelForms, FeatureLevelTest, ::testing::ValuesIn(LEVEL_CASES),
                         [](const ::testing::TestParamInfo<LevelCase>& p) { return std::string(p.param.builder); });

TEST_F(PersonalityTest, FormsWithoutLevelOptionsAreTheSameAtEveryLevel) {
  for (const Builder& b : all_builders()) {
    if (b.uses_level) continue;
    SCOPED_TRACE(b.name);
    forms::FormRecord& high = Keep(b.build(3));
    forms::FormRecord& low = Keep(b.build(1));
    for (size_t i = 0; i < high.fields.size(); ++i) EXPECT_EQ(low.fields[i].options, high.fields[i].options);
  }
}

// On screen: the key lists of a low-level build show neither value nor label.
TEST_F(PersonalityTest, LowLevelKeyFunctionFormShowsOnlyTheKeyBeeps) {
  forms::FormRecord& form = Keep(personality::build_key_function_form(1));
  Show(form);
  EXPECT_EQ(Shown(form, 3, 17, 26), "Are key beeps required  No");
  // The 31 columns from 17 cover the label, the gap and the value "Nothing" at column 41.
  for (int row : {7, 9, 11, 13}) EXPECT_EQ(Shown(form, row, 17, 31), std::string(31, ' ')) << "row " << row;
}

}  // namespace
}  // namespace testpers
