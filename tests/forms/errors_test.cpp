/*
 * Checks how error classes and their messages are looked up, shown in the error window and
 * validated when their file is opened. The fixture's `messages` and `classes` maps are filled
 * first and OpenLibrary builds the drive's files from them, so a later change to a map does not
 * reach the files. A report waits for a key, so tests set a key callback beforehand; it also saves
 * the screen in `shown`, which the checks then read. The parameterised suite changes bytes of a
 * built error file before opening it, and the last test runs a whole program because its failure
 * ends one.
 */
#include <functional>

#include "library_fixture.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace {

using forms::GetError;
using testlib::LibraryTest;

class Errors : public LibraryTest {
 protected:
  // The base SetUp assigns both maps whole, so it has to run first; entries added before it would
  // be lost.
  void SetUp() override {
    LibraryTest::SetUp();
    messages[0x8123] = "code five";
    messages[0x8140] = "whatever the code: %d rows";
    // A code table is a list of word pairs. Here code 5 gives message 0x8123, and the pair with -1
    // as its second word ends the table without a match.
    classes[0x8010] = {"Five only", {{5, static_cast<int16_t>(0x8123)}, {0, -1}}};
    // With -2 as the second word the pair is a catch-all, and its first word is the message
    // instead of a code: whatever the code, 0x8011 gives 0x8140.
    classes[0x8011] = {"Any code", {{static_cast<int16_t>(0x8140), -2}}};
  }
};

TEST_F(Errors, CodeTablesMatchCodesOrEndInACatchAll) {
  OpenLibrary();
  int16_t message = 0;
  EXPECT_EQ(GetError(0x8010, 5, message), "Five only");
  // Library message numbers are negative as int16_t: 0x8123 is held as -32477, which would not
  // equal 33059 without the cast.
  EXPECT_EQ(static_cast<uint16_t>(message), 0x8123);
  // Code 6 does not match the entry for 5 and runs into the end mark, so the generic library
  // message comes back.
  GetError(0x8010, 6, message);
  EXPECT_EQ(message, platform::LIB_LIBRARY_ERROR);
  // Zero and a negative code are included because the catch-all must not treat them as special.
  for (int code : {0, 1, -7}) {
    EXPECT_EQ(GetError(0x8011, code, message), "Any code");
    EXPECT_EQ(static_cast<uint16_t>(message), 0x8140);
  }
}

TEST_F(Errors, ReportShowsClassMessageAndSeverityAndPutsTheScreenBack) {
  OpenLibrary();
  // A patterned background makes the final comparison meaningful: on a blank screen, cells wrongly
  // left blank by the closing window would go unnoticed.
  platform::FillScreenArea(0, 0, 25, 80, 0xB0, platform::CLASS_VALUE);
  auto before = platform::Screen().Cells();
  AnswerEsc();
  // The code 3 goes into the class line, while the argument 7 fills the %d of message 0x8140 and
  // gives "7 rows".
  forms::ReportError(0x8011, 3, forms::SEVERITY_ERROR, {7});
  ASSERT_EQ(shown.size(), 1u);
  const harness::Snapshot& s = shown[0];
  // The window takes rows 5-22; under its title its text starts at row 8,
  // column 6.
  EXPECT_EQ(s.Text(6, 5, 70).find(LibraryText(platform::LIB_ERROR_TITLE)) != std::string::npos, true) << s.Dump();
  EXPECT_EQ(s.Text(8, 7, static_cast<int>(LibraryText(platform::LIB_CLASS_LABEL).size())),
            LibraryText(platform::LIB_CLASS_LABEL))
      << s.Dump();
  EXPECT_EQ(s.Text(9, 10, 16), "Any code (code 3");
  EXPECT_EQ(s.Find(LibraryText(platform::LIB_MESSAGE_LABEL)), 11);
  EXPECT_EQ(s.Find("whatever the code: 7 rows"), 12);
  EXPECT_EQ(s.Find(LibraryText(platform::LIB_SEVERITY_ERROR)), 15);  // the error severity
  EXPECT_EQ(s.Find(LibraryText(platform::LIB_CONTINUE)), 21);        // the last text row
  EXPECT_EQ(s.beeps, 1);
  EXPECT_EQ(platform::Screen().Cells(), before);
}

TEST_F(Errors, ReportMessageHasNoClassLines) {
  OpenLibrary();
  AnswerEsc();
  forms::ReportMessage(platform::LIB_HELP_STACK_FULL, forms::SEVERITY_WARNING, {99});
  ASSERT_EQ(shown.size(), 1u);
  // With no class lines above it the message label takes row 8; in the report with a class it
  // stands at row 11.
  EXPECT_EQ(shown[0].Find(LibraryText(platform::LIB_MESSAGE_LABEL)), 8);
  EXPECT_FALSE(shown[0].Contains(LibraryText(platform::LIB_CLASS_LABEL)));
  EXPECT_TRUE(shown[0].Contains(platform::FormatText(LibraryText(platform::LIB_HELP_STACK_FULL), {99})));
  EXPECT_TRUE(shown[0].Contains(LibraryText(platform::LIB_SEVERITY_WARNING)));  // the warning severity
}

TEST_F(Errors, NothingIsShownWithoutTheErrorWindow) {
  WriteLibrary();
  // OpenErrorFile is left out on purpose, since it is what creates the error window. The reports
  // must then return without waiting for a key, so the Esc callback never runs and `shown` stays
  // empty.
  ASSERT_EQ(forms::OpenMessageFile(), 0);
  AnswerEsc();
  forms::ReportError(0x8011, 1, forms::SEVERITY_ERROR, {});
  forms::ReportMessage(platform::LIB_NO_MESSAGE_NUMBER, forms::SEVERITY_WARNING, {});
  EXPECT_TRUE(shown.empty());
}

TEST_F(Errors, UndefinedClassIsReportedThenShownWithTheGenericMessage) {
  // The class has to go before OpenLibrary builds the error file from the map.
  classes.erase(0x8020);
  OpenLibrary();
  AnswerEsc();
  forms::ReportError(0x8020, 4, forms::SEVERITY_ERROR, {});
  // Two windows are expected, in this order: the lookup's own report that the class is undefined,
  // then the report asked for, with a substitute class name and message.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0].Contains(LibraryText(platform::LIB_CLASS_NOT_DEFINED))) << shown[0].Dump();
  // The class line keeps its own copy of the name.
  EXPECT_TRUE(shown[1].Contains(
      platform::FormatText(LibraryText(platform::LIB_CLASS_LINE), {LibraryText(platform::LIB_UNDEFINED_CLASS), 4})))
      << shown[1].Dump();
  EXPECT_TRUE(shown[1].Contains(LibraryText(platform::LIB_LIBRARY_ERROR)));
}

TEST_F(Errors, OffsetsBeyondTheFileAreReportedNotFollowed) {
  OpenLibrary();
  // The file changes after it was opened whole.
  databuild::Bytes file = databuild::build_error_file(classes);
  // The header is measured by building one, because offsets in the file count from its end.
  size_t base = databuild::build_kit_header(3, 1, 0).size();
  // A class entry is 8 bytes, the name offset and then the code table offset, so for class 0x8011
  // the changed field is at 8 * 17 + 4 = 140 bytes past the header.
  databuild::put_u32(file, base + 8 * 0x11 + 4, 0x7FFFFFF0);  // the code table of 0x8011
  drive.Write("SYS$ERR.DAT", file);
  AnswerEsc();
  int16_t message = 0;
  EXPECT_EQ(GetError(0x8011, 1, message), LibraryText(platform::LIB_UNDEFINED_CLASS));
  EXPECT_EQ(message, platform::LIB_LIBRARY_ERROR);
}

TEST_F(Errors, PlaceholdersThatDoNotMatchTheirArgumentsPrintSafely) {
  messages[0x8140] = "%s and %d and %s";
  OpenLibrary();
  AnswerEsc();
  forms::ReportError(0x8011, 0, forms::SEVERITY_ERROR, {5});
  ASSERT_EQ(shown.size(), 1u);
  // The 5 meets %s, which does not take a number, and the two later placeholders have no argument
  // left. All three print as nothing, which leaves two spaces between the words.
  EXPECT_TRUE(shown[0].Contains(" and  and ")) << shown[0].Dump();
}

TEST_F(Errors, HelpKeyShowsNoTopicWhileTheWindowWaits) {
  OpenLibrary();
  forms::OpenHelpFiles(nullptr);
  forms::PushHelp(3);  // no help file: no topic
  int step = 0;
  session.Keys().SetOnEmpty([&] {
    shown.push_back(session.Now());
    // The first wait, in the report, gets the help key; later waits get Esc, closing the help
    // window and then the report. So shown[0] is the report and shown[1] the help window.
    session.Keys().Logical(step++ == 0 ? platform::LK_HELP : platform::LK_ESC);
    return true;
  });
  forms::ReportMessage(platform::LIB_NO_MESSAGE_NUMBER, forms::SEVERITY_WARNING, {});
  ASSERT_GE(shown.size(), 2u);
  EXPECT_TRUE(shown[1].Contains("There is no help")) << shown[1].Dump();
  EXPECT_EQ(forms::HelpStackCount(), 1);  // the report's -1 was popped
}

// An error file is checked whole when it is opened: a class whose name or
// code table lies outside the file would fail only inside a report, where
// the failure ends the program.
struct WholeErrorFileCase {
  const char* name;
  // Edits the built file in place; `base` is the header's length, where the class table starts.
  std::function<void(databuild::Bytes& file, size_t base)> change;
  int open;  // OpenErrorFile
};
void PrintTo(const WholeErrorFileCase& c, std::ostream* os) { *os << c.name; }

// Rewrites both offsets of class 0x8000 + k. For k = 5 they are at bytes 40 and 44 after the
// header.
void SetClass(databuild::Bytes& file, size_t base, int k, uint32_t name, uint32_t table) {
  databuild::put_u32(file, base + 8 * static_cast<size_t>(k), name);
  databuild::put_u32(file, base + 8 * static_cast<size_t>(k) + 4, table);
}
// Lets a case change a class's name offset and keep its code table valid, so only the name can
// cause the refusal.
uint32_t TableOf(const databuild::Bytes& file, size_t base, int k) {
  return testlib::GetU32(file, base + 8 * static_cast<size_t>(k) + 4);
}

class WholeErrorFile : public LibraryTest, public ::testing::WithParamInterface<WholeErrorFileCase> {};

TEST_P(WholeErrorFile, IsCheckedWhenOpened) {
  WriteLibrary();
  databuild::Bytes file = databuild::build_error_file(classes);
  size_t base = databuild::build_kit_header(3, 1, 0).size();
  GetParam().change(file, base);
  // Replaces the sound error file from WriteLibrary; the message file stays intact, so only the
  // error file decides the result.
  drive.Write("SYS$ERR.DAT", file);
  ASSERT_EQ(forms::OpenMessageFile(), 0);
  EXPECT_EQ(forms::OpenErrorFile(), GetParam().open);
  // The error window must exist exactly when the file was accepted.
  EXPECT_EQ(forms::GetErrorWindow() >= 0, GetParam().open == 0);
}

// The last class of the built file (0x8023) ends it: its code table is one
// `default` entry, the file's last four bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeErrorFile,
    ::testing::Values(
        WholeErrorFileCase{"as_built", [](databuild::Bytes&, size_t) {}, 0},
        // Only a class with both offsets is defined; the other is never read.
        WholeErrorFileCase{"undefined_class_with_a_stray_offset",
                           [](databuild::Bytes& f, size_t base) { SetClass(f, base, 0x05, 0, 0xFFFFFFF0); }, 0},
        WholeErrorFileCase{"class_name_of_two_bytes_at_the_end",
                           [](databuild::Bytes& f, size_t base) {
                             // Offsets count from the header's end, so this leaves two bytes for
                             // the name, the smallest room that is accepted; one byte less is
                             // refused below.
                             SetClass(f, base, 0x05, testlib::DataLength(f, base) - 2, TableOf(f, base, 0x05));
                           },
                           0},
        WholeErrorFileCase{"cut_to_half", [](databuild::Bytes& f, size_t) { f.resize(f.size() / 2); }, -1},
        WholeErrorFileCase{"class_name_past_the_end",
                           [](databuild::Bytes& f, size_t base) {
                             SetClass(f, base, 0x05, testlib::DataLength(f, base) + 100, TableOf(f, base, 0x05));
                           },
                           -1},
        WholeErrorFileCase{"class_name_of_one_byte_at_the_end",
                           [](databuild::Bytes& f, size_t base) {
                             SetClass(f, base, 0x05, testlib::DataLength(f, base) - 1, TableOf(f, base, 0x05));
                           },
                           -1},
        WholeErrorFileCase{"code_table_past_the_end",
                           [](databuild::Bytes& f, size_t base) {
                             databuild::put_u32(f, base + 8 * 0x05 + 4, 0x7FFFFFF0);
                           },
                           -1},
        // The last entry is no end mark: the table runs on past the end.
        WholeErrorFileCase{"code_table_without_its_end_mark",
                           [](databuild::Bytes& f, size_t) { databuild::put_u16(f, f.size() - 2, 5); }, -1},
        WholeErrorFileCase{"code_table_cut_inside_its_end_mark",
                           [](databuild::Bytes& f, size_t) { f.resize(f.size() - 2); }, -1},
        // No class at all: the table runs to the end, and its last entry is cut.
        WholeErrorFileCase{"class_table_of_zeros_cut_inside_an_entry",
                           [](databuild::Bytes& f, size_t base) {
                             // Growing a vector fills only the bytes it adds, so the old data is
                             // dropped first. The 12 zero bytes are one whole 8-byte entry and
                             // half of the next.
                             f.resize(base);
                             f.resize(base + 12, 0);
                           },
                           -1}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ErrorsFatal, ErrorFileFailingInsideAReportEndsTheProgram) {
  harness::TempDir drive;
  auto messages = testlib::LibraryMessages();
  // Once the file is open, class 0x8003 (a short read) comes to point at a
  // table beyond the file, so the report of the first failure fails in its
  // turn.
  auto classes = testlib::ErrorClasses();
  databuild::Bytes file = databuild::build_error_file(classes);
  drive.Write("SYS$MSG.DAT", databuild::build_message_file(messages));
  drive.Write("SYS$ERR.DAT", file);
  size_t base = databuild::build_kit_header(3, 1, 0).size();
  // Only the copy in memory changes here. The sound file is already on the drive, and the program
  // writes this one after its opening check has passed.
  for (int k : {0x02, 0x03}) databuild::put_u32(file, base + 8 * static_cast<size_t>(k) + 4, 0x7FFFFFF0);
  harness::ProgramRun run;
  run.setup = [&] { platform::dos::SetDriveMap({drive.Path(), "", ""}); };
  run.program = [&] {
    forms::ResetFormsServices();
    // Status 9 keeps a failed start-up apart from the expected exit status 1.
    if (forms::OpenMessageFile() != 0 || forms::OpenErrorFile() != 0) return 9;
    drive.Write("SYS$ERR.DAT", file);
    forms::ReportError(platform::ERROR_CLASS_FILE_READ, 0, forms::SEVERITY_ERROR, {"X", 4});
    return 0;
  };
  run.keys = [](platform::ScriptedKeys& k) {
    // More Esc keys than the reports should need, so that no window is left waiting.
    for (int i = 0; i < 10; ++i) k.Logical(platform::LK_ESC);
  };
  harness::ProgramResult r = harness::RunProgram(run);
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.stdout_text,
            "GetError unable to access the system error file \"SYS$ERR.DAT\".\r\n"
            "The system error file is probably not the most current version.\r\n");
}

}  // namespace
