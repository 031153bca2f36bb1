// Each form drawn in its window as the program starts: its title, labels
// and the values that are not hidden.
#include <ostream>
#include <string>
#include <vector>

#include "form_builders.h"
#include "personality_fixture.h"

namespace testpers {
namespace {

// Text expected at a position of the form's content area.
struct Shows {
  int row, col;
  // Its length sets how many cells are read, so trailing blanks count: "No " also proves that the
  // third cell of the value is empty.
  std::string text;
};

struct ScreenCase {
  const char* builder;
  const char* title;
  std::vector<Shows> shows;
};

// The count must not be negative, as the cast would turn it into a huge length. Runs of blanks
// stand where a disabled field must keep its value hidden.
std::string blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Disabled fields (0x18) show their label but no value; with 0x20 as well
// the label goes too.
const std::vector<ScreenCase>& screen_cases() {
  static const std::vector<ScreenCase> cases = {
      {"channel_table",
       "CHANNEL TABLE",
       {{0, 1, "Ch     Valid  Frequency  Lockout CTCSS    Per Channel Options"},
        {2, 0, "  1  Rx   No "},
        {2, 16, blanks(10)},
        {2, 43, "Selcall:       Comm. Repeater:    "},
        {3, 5, "Tx" + blanks(8)},
        {3, 43, "Power  :       Valid Scan Ch :    "},
        {17, 0, "  6  Rx   No "}}},
      {"decode",
       "Decode Signalling Options",
       {{0, 20, "Indiv Decode Identity  " + blanks(9)},
        {7, 1, "Indiv. Decode Responses   Group Decode Responses   Reset Decode Responses"},
        {8, 3, "Continuous Alert"},
        {16, 36, "Group Remote Reset Responses :"},
        {18, 54, "Ext output off" + blanks(6)}}},
      {"encode",
       "Encode Signalling Options",
       {{1, 2, "Encode Type                           Identity      Tone Period   Queueing"},
        {3, 2, "Individual Identity (1)"},
        {3, 40, blanks(34)},
        {15, 2, "Lead in Delay              mSec" + blanks(8)},
        {18, 41, "Reset Tone"}}},
      {"microphone",
       "Microphone Operations",
       {{1, 4, "Enable TX Inhibit     No "},
        {1, 45, "Timed ANI Timer       " + blanks(4)},
        {3, 2, "Tx Limit Timer          0    Secs"},
        {8, 4, "Send Cradle ANI       Disabled   "},
        {8, 45, "Send Cradle ANI       No "},
        {9, 26, "1  "},
        {18, 45, "Send ANI              Disabled"}}},
      {"selcall",
       "General Selcall Options",
       {{1, 19, "Is Third Tone Reset Required" + blanks(5)},
        {7, 19, "5+1 Encoding (Austrailia Only)No "},
        {9, 19, "Extended First Tone Decode    No "},
        {11, 2, "Send-1 Key Actions                       Send-2 Key Actions"},
        {16, 44, "Individual Identity " + blanks(7)}}},
      {"french",
       "French Signalling Options",
       {{1, 17, "Enable French Decoding"},
        {9, 7, "Encode Type                            Identity      Tone Period"},
        {11, 7, "Repeater Identity   (1)"},
        {11, 46, blanks(25)},
        {16, 17, "French Decode Ignore Timer                  Secs"}}},
      {"alarm",
       "Alarm Operation",
       {{1, 17, "What is the Alarm Channel Number    " + blanks(4)},
        {7, 17, "Alarm Display Mode" + blanks(25)},
        {13, 17, "Send an Emergency Identity Every       secs"}}},
      {"hardware",
       "Radio Hardware Options",
       {{2, 23, "Reference Crystal Value     10.0 MHz"},
        {5, 23, "Is Selcall Hardware Fitted  No "},
        {13, 23, "Is a Correlator Fitted      No "}}},
      {"scan_group",
       "Scan Group Selection",
       {{2, 10, "Does SCAN Key change the Priority Channel" + blanks(5)},
        {3, 20, "Initial Priority Channel"},
        {14, 20, "10th Channel in Scan Group" + blanks(10)}}},
      {"general_channel",
       "General Channel Options",
       {{3, 22, "Default Power-On Channel" + blanks(10)},
        {4, 22, blanks(34)},  // kept disabled, label and all
        {6, 22, "Channel Change Options"},
        {8, 24, "Mute Squelch Defeat          No "},
        {9, 24, "Mute Selcall" + blanks(20)}}},
      {"key_function",
       "Key Function Selection",
       {{3, 17, "Are key beeps required  No "},
        {7, 17, "Key Number 1 Function   Nothing"},
        {13, 17, "Key Number 4 Function   Nothing"}}},
      {"timed_reset",
       "Timed Reset & Kill Operations",
       {{2, 23, "Timed Reset Wait Time      Secs"},
        {2, 46, blanks(4)},
        {4, 23, "Timed Reset Actions"},
        {16, 23, "Kill Timer Value            Secs"}}},
      {"factory",
       "Factory Programming Options",
       {{2, 23, "Serial Number          0"},
        {4, 23, "Plant of Manufacture   Marrick"},
        {6, 23, "Hardware KXN4          5807 1193 0"},
        {7, 23, "Application Code       0"},
        {8, 23, "Mobile Configuration   9  Channels"},
        {9, 23, "Frequency Band         E"},
        {11, 23, blanks(31)}}},  // the selcall mode waits for the hardware rules
  };
  return cases;
}

// GoogleTest finds this overload by the argument's type and prints the builder name in failure
// messages instead of the bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.builder; }

class FormScreenTest : public PersonalityTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(FormScreenTest, ShowsTitleLabelsAndValues) {
  const ScreenCase& c = GetParam();
  // Built at the default level, because lower levels hide labels and values that the cases expect
  // to see.
  forms::FormRecord& form = Keep(builder(c.builder).build(personality::DEFAULT_FEATURE_LEVEL));
  Show(form);
  // Has to follow Show, or the form would not be on the captured screen. The same capture serves
  // the title check and the dumps in failure messages.
  const harness::Snapshot screen = session.Now();
  // The window fills the screen from the top; the title sits in its frame.
  int top = 0, left = 0;
  // Both variables start at 0, which neither check below accepts, so an origin that was not filled
  // in cannot pass.
  platform::GetWindowOrigin(form.window, top, left);
  EXPECT_EQ(top, 3);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(screen.Find(c.title), 1) << screen.Dump();
  // EXPECT rather than ASSERT lets one run report every wrong position of the form. Each message
  // adds the row, the column and the whole screen, since a shifted label is hard to tell from a
  // missing one by the two strings alone.
  for (const Shows& s : c.shows)
    EXPECT_EQ(Shown(form, s.row, s.col, static_cast<int>(s.text.size())), s.text)
        << "at " << s.row << ", " << s.col << "\n"
        << screen.Dump();
}

// The last argument names each test after its builder instead of a number, so a single form can be
// picked with a test filter. GoogleTest needs these names to be unique.
INSTANTIATE_TEST_SUITE_P(AllForms, FormScreenTest, ::testing::ValuesIn(screen_cases()),
                         [](const ::testing::TestParamInfo<ScreenCase>& p) { return std::string(p.param.builder); });

}  // namespace
}  // namespace testpers
