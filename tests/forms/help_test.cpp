#include "library_fixture.h"
#include "platform/boxes.h"
#include "platform/window.h"

namespace {

using platform::LK_ESC;
using platform::LK_FLIP;
using platform::LK_HELP;
using platform::LK_PGDN;
using platform::LK_PGUP;
using testlib::LibraryTest;

databuild::HelpSource SmallHelp() {
  databuild::HelpSource h;
  h.count = 10;
  h.topics[1].pages = {{"Page one of three"}, {"Page two of three"}, {"Page three of three"}};
  h.topics[2].pages = {{"Only page"}};
  return h;  // topics 0 and 3-9 have no help
}

class Help : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    OpenLibrary();
  }
  void WriteHelp(const databuild::Bytes& file) { drive.Write("TEST.HLP", file); }
  // Runs ShowHelp with one key batch after each wait; keeps the screens.
  void RunHelp(std::vector<platform::Key> keys) {
    size_t next = 0;
    session.Keys().SetOnEmpty([&, keys] {
      shown.push_back(session.Now());
      session.Keys().Add(next < keys.size() ? keys[next++] : platform::Key::Logical(LK_ESC));
      return true;
    });
    forms::ShowHelp();
  }
  static platform::Key L(uint8_t k) { return platform::Key::Logical(k); }
};

TEST_F(Help, WithoutAHelpFileEveryTopicShowsNoHelp) {
  forms::OpenHelpFiles(nullptr);
  forms::PushHelp(1);
  EXPECT_EQ(forms::HelpStackTop(), -1);
  RunHelp({L(LK_ESC)});
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(shown[0].Contains("There is no help for this screen.")) << shown[0].Dump();
}

TEST_F(Help, MissingHelpFileIsReportedAndStartUpGoesOn) {
  AnswerEsc();
  EXPECT_EQ(forms::OpenHelpFiles("NOSUCH.HLP"), -1);
  ASSERT_EQ(shown.size(), 1u);
  // The text wraps in the window: its start is on one row.
  EXPECT_TRUE(shown[0].Contains(
      platform::FormatText(LibraryText(platform::LIB_HELP_FILE_MISSING), {"NOSUCH.HLP"}).substr(0, 40)))
      << shown[0].Dump();
}

TEST_F(Help, TopicWithoutPagesShowsNoHelp) {
  WriteHelp(databuild::build_help_file(SmallHelp()));
  ASSERT_EQ(forms::OpenHelpFiles("TEST.HLP"), 0);
  forms::PushHelp(4);
  RunHelp({L(LK_ESC)});
  EXPECT_TRUE(shown[0].Contains("There is no help for this screen."));
}

TEST_F(Help, PagesTurnAndTheEndsSaySoForThreeSeconds) {
  WriteHelp(databuild::build_help_file(SmallHelp()));
  ASSERT_EQ(forms::OpenHelpFiles("TEST.HLP"), 0);
  forms::PushHelp(1);
  int64_t t0 = session.Clock().MonotonicMs();
  RunHelp({L(LK_PGDN), L(LK_PGDN), L(LK_PGDN), L(LK_FLIP), L(LK_PGUP), L(LK_ESC)});
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_TRUE(shown[0].Contains("Page one of three")) << shown[0].Dump();
  EXPECT_TRUE(shown[1].Contains("Page two of three"));
  EXPECT_TRUE(shown[2].Contains("Page three of three"));
  // The third PgDn said "last page" for three seconds and stayed.
  EXPECT_TRUE(shown[3].Contains("Page three of three"));
  EXPECT_GE(session.Clock().MonotonicMs() - t0, 6000);  // and PgUp on page one likewise
  EXPECT_TRUE(shown[4].Contains("Page one of three"));  // Ctrl-T after the last page
  EXPECT_TRUE(shown[5].Contains("Page one of three"));
  EXPECT_EQ(shown[5].beeps, 2);
}

// The notices are on the display for their three seconds: presented before
// the wait, not only drawn in the buffer and taken away after it.
TEST_F(Help, TheFirstAndLastPageNoticesReachTheDisplayBeforeTheirWait) {
  WriteHelp(databuild::build_help_file(SmallHelp()));
  ASSERT_EQ(forms::OpenHelpFiles("TEST.HLP"), 0);
  forms::PushHelp(1);
  RunHelp({L(LK_PGUP), L(LK_PGDN), L(LK_PGDN), L(LK_PGDN), L(LK_ESC)});
  for (int16_t notice : {platform::LIB_FIRST_PAGE, platform::LIB_LAST_PAGE}) {
    ASSERT_FALSE(LibraryText(notice).empty());
    bool presented = false;
    for (const platform::ScreenBuffer& frame : session.Display().Frames()) {
      presented = presented || harness::TakeSnapshot(frame).Contains(LibraryText(notice));
    }
    EXPECT_TRUE(presented) << LibraryText(notice);
  }
}

TEST_F(Help, PageWindowIsCentredWhateverItsRowAndColumnSay) {
  databuild::Bytes file = databuild::build_help_file(SmallHelp());
  // The row and column bytes of topic 2's page.
  size_t base = databuild::build_kit_header(4, 1, 0).size();
  uint32_t first = file[base + 2 + 8] | file[base + 2 + 9] << 8;
  file[base + first + 8] = 1;
  file[base + first + 9] = 1;
  WriteHelp(file);
  ASSERT_EQ(forms::OpenHelpFiles("TEST.HLP"), 0);
  forms::PushHelp(2);
  RunHelp({L(LK_ESC)});
  int row = shown[0].Find("Only page");
  EXPECT_GT(row, 8);
  EXPECT_LT(row, 16);
}

TEST_F(Help, TheTwentySixthPushIsReportedAndHelpHasNoTopicUntilPopped) {
  WriteHelp(databuild::build_help_file(SmallHelp()));
  ASSERT_EQ(forms::OpenHelpFiles("TEST.HLP"), 0);
  AnswerEsc();
  for (int i = 0; i < 25; ++i) forms::PushHelp(2);
  EXPECT_TRUE(shown.empty());
  forms::PushHelp(1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].Contains(platform::FormatText(LibraryText(platform::LIB_HELP_STACK_FULL), {1})))
      << shown[0].Dump();
  EXPECT_EQ(forms::HelpStackOverflow(), 1);
  shown.clear();
  forms::ShowHelp();
  EXPECT_TRUE(shown.back().Contains("There is no help for this screen."));
  forms::PopHelp();
  shown.clear();
  forms::ShowHelp();
  EXPECT_TRUE(shown.back().Contains("Only page"));
  EXPECT_EQ(forms::HelpStackCount(), 25);
}

TEST_F(Help, TopicsBeyondTheFileAndPopsOfAnEmptyStackAreReported) {
  WriteHelp(databuild::build_help_file(SmallHelp()));
  ASSERT_EQ(forms::OpenHelpFiles("TEST.HLP"), 0);
  AnswerEsc();
  forms::PushHelp(10);
  EXPECT_EQ(forms::HelpStackTop(), -1);
  forms::PopHelp();
  forms::PopHelp();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0].Contains(platform::FormatText(LibraryText(platform::LIB_NO_SUCH_TOPIC), {10, 10})));
  EXPECT_TRUE(shown[1].Contains(LibraryText(platform::LIB_HELP_STACK_EMPTY)));
  // The library's own topics (bit 15) are no topic, silently.
  forms::SetHelp(static_cast<int16_t>(0x8005));
  EXPECT_EQ(forms::HelpStackTop(), -1);
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(Help, KeysListFromHelpAndTheWrongKeyWindowWithoutTheHelpLine) {
  forms::OpenHelpFiles(nullptr);
  forms::PushHelp(-1);
  RunHelp({L(LK_HELP), L(LK_HELP), platform::Key::Char('q'), L(LK_ESC), L(LK_ESC), L(LK_ESC)});
  ASSERT_GE(shown.size(), 4u);
  const harness::Snapshot& keys = shown[1];
  EXPECT_TRUE(keys.Contains(LibraryText(platform::LIB_KEYS_HEADING))) << keys.Dump();
  int row = keys.Find(messages[0x8080].substr(0, 12));  // the select key's description...
  ASSERT_GE(row, 0) << keys.Dump();
  EXPECT_EQ(keys.Text(row, 21, 5), "Enter");  // ...its name at column 20 of the text area
  // F1 in the keys list says so for three seconds and stays in the list.
  EXPECT_TRUE(shown[2].Contains(LibraryText(platform::LIB_KEYS_HEADING)));
  // A wrong key in the keys list: the window has no help-key line.
  const harness::Snapshot& wrong = shown[3];
  EXPECT_TRUE(wrong.Contains(LibraryText(platform::LIB_WRONG_KEY).substr(0, 20))) << wrong.Dump();
  EXPECT_FALSE(wrong.Contains(messages[0x8069].substr(0, 12)));
}

TEST_F(Help, WrongKeyInAPageShowsTheHelpKeyLine) {
  WriteHelp(databuild::build_help_file(SmallHelp()));
  ASSERT_EQ(forms::OpenHelpFiles("TEST.HLP"), 0);
  forms::PushHelp(2);
  RunHelp({platform::Key::Char('q'), L(LK_ESC), L(LK_ESC)});
  ASSERT_GE(shown.size(), 2u);
  EXPECT_TRUE(shown[1].Contains(messages[0x8069].substr(0, 12))) << shown[1].Dump();
}

struct BrokenPage {
  const char* name;
  size_t at;  // offset in the page head
  uint8_t value;
  int error_class;
};
void PrintTo(const BrokenPage& c, std::ostream* os) { *os << c.name; }

class HelpBroken : public Help, public ::testing::WithParamInterface<BrokenPage> {};

TEST_P(HelpBroken, DamagedPagesAreReportedNotShown) {
  const BrokenPage& c = GetParam();
  databuild::Bytes file = databuild::build_help_file(SmallHelp());
  size_t base = databuild::build_kit_header(4, 1, 0).size();
  uint32_t first = file[base + 2 + 8] | file[base + 2 + 9] << 8;
  file[base + first + c.at] = c.value;
  WriteHelp(file);
  ASSERT_EQ(forms::OpenHelpFiles("TEST.HLP"), 0);
  forms::PushHelp(2);
  RunHelp({L(LK_ESC), L(LK_ESC)});
  ASSERT_FALSE(shown.empty());
  int16_t message = 0;
  std::string name = forms::GetError(c.error_class, 0, message);
  EXPECT_TRUE(shown[0].Contains(name)) << shown[0].Dump();
  EXPECT_FALSE(shown[0].Contains("Only page"));
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpBroken,
                         ::testing::Values(BrokenPage{"too_high", 10, 40, platform::ERROR_CLASS_WINDOW_PLACEMENT},
                                           BrokenPage{"text_area_larger", 12, 30, platform::ERROR_CLASS_HELP_WINDOW},
                                           BrokenPage{"text_past_the_end", 23, 0x7F, platform::ERROR_CLASS_FILE_READ}),
                         [](const auto& c) { return std::string(c.param.name); });

// A first-page offset at or past the end of the file, however large, is a
// page past the end: the report gives the end of the file as the position
// reached, not what a wrapped sum would have found.
TEST_F(Help, OffsetsPastTheEndAreReportedAtTheEndOfTheFile) {
  const databuild::Bytes good = databuild::build_help_file(SmallHelp());
  const size_t base = databuild::build_kit_header(4, 1, 0).size();
  const uint32_t offsets[] = {
      0xFFFFFFFFu,
      static_cast<uint32_t>(0x100000000 - base),  // base + offset is 2^32: the file's start, wrapped
      static_cast<uint32_t>(0x100000000 - base + 24),  // ...or a page head inside the header
      static_cast<uint32_t>(good.size() - base),  // just past the end
  };
  int16_t message = 0;
  const std::string name = forms::GetError(platform::ERROR_CLASS_FILE_POSITION, 0, message);
  const std::string class_line =
      platform::FormatText(LibraryText(platform::LIB_CLASS_LINE), {name, static_cast<int>(good.size())});
  const std::string text = platform::FormatText(messages[0x8105], {"TEST.HLP"}).substr(0, 30);
  for (uint32_t offset : offsets) {
    SCOPED_TRACE(offset);
    databuild::Bytes file = good;
    databuild::put_u32(file, base + 2 + 4 * 2, offset);  // topic 2's first page
    WriteHelp(file);
    ASSERT_EQ(forms::OpenHelpFiles("TEST.HLP"), 0);
    forms::PushHelp(2);
    shown.clear();
    RunHelp({L(LK_ESC), L(LK_ESC)});
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown[0].Contains(class_line)) << shown[0].Dump();
    EXPECT_TRUE(shown[0].Contains(text)) << shown[0].Dump();
    forms::PopHelp();
  }
}

// As in radioprog's Initial Menu: a four-row title bar and the work area set
// to row 3. The keys list fills the screen below the bar, and keeps its
// whole frame when the bar's clock is redrawn a second later.
TEST_F(Help, KeysListUnderTheTitleBarShowsItsWholeFrame) {
  forms::OpenHelpFiles(nullptr);
  ASSERT_GE(platform::OpenTitleBar(2, 3, forms::FOUR_ROW_BAR), 0);
  platform::SetWorkAreaTop(3);
  forms::PushHelp(-1);
  int waits = 0;
  session.Keys().SetOnEmpty([&] {
    shown.push_back(session.Now());
    if (waits++ == 0) session.Keys().Logical(LK_HELP);  // from the no-help window
    else if (waits == 2) session.Keys().Wait(1000);     // the clock ticks over the list
    else session.Keys().Logical(LK_ESC);
    return true;
  });
  forms::ShowHelp();
  ASSERT_GE(shown.size(), 3u);
  const std::string rule(78, '\xCD');
  for (size_t i : {1u, 2u}) {
    const harness::Snapshot& keys = shown[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(keys.Row(3), "\xC8" + rule + "\xBC") << keys.Dump();  // the bar's bottom
    EXPECT_EQ(keys.Row(4), "\xC9" + rule + "\xBB") << keys.Dump();  // the list's top
    EXPECT_EQ(keys.Row(24), "\xC8" + rule + "\xBC");
    EXPECT_EQ(keys.Text(5, 1, 12), LibraryText(platform::LIB_KEYS_HEADING).substr(0, 12));
  }
}

}  // namespace
