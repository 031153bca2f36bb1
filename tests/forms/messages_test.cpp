/*
 * Checks how numbered texts are fetched and how the system message file behind them is opened,
 * read and, when something is wrong with it, reported. Most tests put a file on the fixture's
 * drive, open it and then ask for a text; a failed request gives the empty text and puts a window
 * on the screen, which the fixture collects in shown. Two table-driven suites leave the library
 * unopened and judge the return codes of opening damaged files and headers. The last test runs a
 * whole program, because the failure it provokes ends the process.
 */
#include <cstring>
#include <functional>

#include "library_fixture.h"

namespace {

using forms::GetMessage;
using testlib::LibraryTest;

class Messages : public LibraryTest {};

TEST_F(Messages, CatalogueSlotsAndLibraryTexts) {
  OpenLibrary();
  EXPECT_STREQ(GetMessage(2), "ZLP WQ530");
  const char* mine = "caller's text";
  // The setter returns the pointer it was given, so success can be told from the nullptr that a
  // refused slot gives.
  EXPECT_EQ(forms::SetMessageSlot(-10, mine), mine);
  EXPECT_EQ(GetMessage(-10), mine);  // the slot keeps the pointer itself
  // Slot -11 exists but was not set: it reads as the empty text without a report, which the check
  // of shown at the end confirms. Number -1 in the next test also gives the empty text, but with a
  // report.
  EXPECT_STREQ(GetMessage(-11), "");
  EXPECT_EQ(std::string(GetMessage(platform::LIB_MESSAGE_LABEL)), LibraryText(platform::LIB_MESSAGE_LABEL));
  EXPECT_TRUE(shown.empty());
}

TEST_F(Messages, MissingNumberIsReportedAndGivesTheEmptyText) {
  OpenLibrary();
  // The report waits for a key, so the answer has to be arranged before the call that brings it
  // up.
  AnswerEsc();
  EXPECT_STREQ(GetMessage(-1), "");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].Contains(LibraryText(platform::LIB_NO_MESSAGE_NUMBER))) << shown[0].Dump();
}

TEST_F(Messages, SameLibraryTextTwiceReadsTheFileOnce) {
  OpenLibrary();
  GetMessage(platform::LIB_ERROR_TITLE);
  // The count is compared with its own earlier value, since opening the library may have read the
  // file as well. The different text asked for afterwards must raise it, which shows that the
  // counter does move and the equality above means something.
  int reads = forms::MessageFileReads();
  GetMessage(platform::LIB_ERROR_TITLE);
  EXPECT_EQ(forms::MessageFileReads(), reads);
  GetMessage(platform::LIB_SEVERITY_LABEL);
  EXPECT_GT(forms::MessageFileReads(), reads);
}

TEST_F(Messages, BadSlotNumberIsReportedAndNothingStored) {
  OpenLibrary();
  AnswerEsc();
  // -12 lies one below -11, which the first test reads as a valid slot.
  EXPECT_EQ(forms::SetMessageSlot(-12, "x"), nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].Contains(platform::FormatText(LibraryText(platform::LIB_NO_SUCH_SLOT), {-12})))
      << shown[0].Dump();
}

TEST_F(Messages, TableEntryZeroReportsEachTime) {
  // 0x8100 .. has texts; leave a gap in the table at 0x8140.
  messages[0x8141] = "after the gap";
  // Both changes to the map come before OpenLibrary(), so that the file it opens already has the
  // gap and the text after it.
  messages.erase(0x8140);
  OpenLibrary();
  AnswerEsc();
  // Library numbers have the top bit set, so as int16_t they are negative: 0x8140 becomes -32448.
  EXPECT_STREQ(GetMessage(static_cast<int16_t>(0x8140)), "");
  EXPECT_STREQ(GetMessage(static_cast<int16_t>(0x8140)), "");
  // Two requests give two windows: a failed lookup is not remembered as an answer.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].Contains(LibraryText(platform::LIB_MESSAGE_MISSING)));
  EXPECT_STREQ(GetMessage(static_cast<int16_t>(0x8141)), "after the gap");
}

TEST_F(Messages, TextsEndAtWhatWasReadWithoutStaleTails) {
  // The long text is fetched first on purpose. If the two shared a buffer and the end were not set
  // after reading, "short" would be followed by 250 left-over letters.
  messages[0x8150] = std::string(255, 'L');
  messages[0x8151] = "short";
  OpenLibrary();
  EXPECT_EQ(std::strlen(GetMessage(static_cast<int16_t>(0x8150))), 255u);
  EXPECT_STREQ(GetMessage(static_cast<int16_t>(0x8151)), "short");
}

TEST_F(Messages, TextWithOneReadableByteIsAReadFailure) {
  messages[0x8151] = "placeholder";
  OpenLibrary();
  // The file is cut after it was opened whole: text 0x151 now starts at
  // its very last byte.
  databuild::Bytes file = databuild::build_message_file(messages);
  // The table starts right behind the header, and its offsets count from there, not from the start
  // of the file. That is why base is added to find entry 0x151 and subtracted from the position
  // stored in it.
  size_t base = databuild::build_kit_header(2, 1, 0).size();
  databuild::put_u32(file, base + 4 * 0x151, static_cast<uint32_t>(file.size() - 1 - base));
  drive.Write("SYS$MSG.DAT", file);
  AnswerEsc();
  EXPECT_STREQ(GetMessage(static_cast<int16_t>(0x8151)), "");
  ASSERT_EQ(shown.size(), 1u);
  // Error class 0x8003: one byte read where two were needed.
  int16_t message = 0;
  // GetError() returns the class name and also sets message to the number of the text that
  // describes the error; both are needed to rebuild what the window should say.
  std::string name = forms::GetError(platform::ERROR_CLASS_FILE_READ, 1, message);
  EXPECT_TRUE(shown[0].Contains(platform::FormatText(LibraryText(platform::LIB_CLASS_LINE), {name, 1})))
      << shown[0].Dump();
  // The text wraps in the error window's 68 columns: its words are compared.
  std::string window;
  // Rows 6 to 19 are joined with a blank between them, so that the last word of one row does not
  // run into the first word of the next.
  for (int row = 6; row < 20; ++row) window += shown[0].Text(row, 6, 68) + " ";
  const std::string expected = harness::Words(platform::FormatText(LibraryText(message), {"SYS$MSG.DAT", 2}));
  // An empty text would be found in any window, and the comparison below would then prove nothing.
  ASSERT_FALSE(expected.empty());
  EXPECT_NE(harness::Words(window).find(expected), std::string::npos) << shown[0].Dump();
}

// A message file is checked whole when it is opened: a text its table
// names that lies outside the file would fail only when it is asked for,
// and the report of that failure needs texts of the same file.
struct WholeFileCase {
  const char* name;
  // Damages the freshly built file in place; base is the position of table entry 0.
  std::function<void(databuild::Bytes& file, size_t base)> change;
  int open;  // OpenMessageFile
};
// GoogleTest picks this up to print the parameter by its name instead of as raw bytes.
void PrintTo(const WholeFileCase& c, std::ostream* os) { *os << c.name; }

// Entries are four bytes wide, so entry 0x50 lies 320 bytes after base. The offset stored there
// counts from base too.
void SetEntry(databuild::Bytes& file, size_t base, int k, uint32_t offset) {
  databuild::put_u32(file, base + 4 * static_cast<size_t>(k), offset);
}
uint32_t Entry(const databuild::Bytes& file, size_t base, int k) {
  return testlib::GetU32(file, base + 4 * static_cast<size_t>(k));
}

class WholeMessageFile : public LibraryTest, public ::testing::WithParamInterface<WholeFileCase> {};

TEST_P(WholeMessageFile, IsCheckedWhenOpened) {
  databuild::Bytes file = databuild::build_message_file(messages);
  size_t base = databuild::build_kit_header(2, 1, 0).size();
  GetParam().change(file, base);
  drive.Write("SYS$MSG.DAT", file);
  EXPECT_EQ(forms::OpenMessageFile(), GetParam().open);
  // A refused file must not stay open: the open state has to agree with the return code in both
  // directions.
  EXPECT_EQ(forms::MessageFileOpen(), GetParam().open == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeMessageFile,
    ::testing::Values(
        WholeFileCase{"as_built", [](databuild::Bytes&, size_t) {}, 0},
        // The lowest text, not the first entry, ends the table.
        WholeFileCase{"texts_in_another_order",
                      [](databuild::Bytes& f, size_t base) {
                        // The map is ordered by number, so its last key gives the index of the
                        // last table entry.
                        const int highest = testlib::LibraryMessages().rbegin()->first - 0x8000;
                        // Both offsets are read before either entry is written, or the first write
                        // would destroy the value that the second one needs.
                        uint32_t first = Entry(f, base, 1), last = Entry(f, base, highest);
                        SetEntry(f, base, 1, last);
                        SetEntry(f, base, highest, first);
                      },
                      0},
        WholeFileCase{"text_of_two_bytes_at_the_end",
                      [](databuild::Bytes& f, size_t base) {
                        // Two bytes are the least that a text needs, so this is the last start
                        // position that is accepted; one byte further on, in a case below, the
                        // file is refused.
                        SetEntry(f, base, 0x50, testlib::DataLength(f, base) - 2);
                      },
                      0},
        WholeFileCase{"cut_to_half", [](databuild::Bytes& f, size_t) { f.resize(f.size() / 2); }, -1},
        WholeFileCase{"cut_inside_the_table",
                      [](databuild::Bytes& f, size_t base) { f.resize(base + 4 * 0x10 + 2); }, -1},
        WholeFileCase{"text_of_one_byte_at_the_end",
                      [](databuild::Bytes& f, size_t base) {
                        SetEntry(f, base, 0x50, testlib::DataLength(f, base) - 1);
                      },
                      -1},
        WholeFileCase{"text_past_the_end",
                      [](databuild::Bytes& f, size_t base) { SetEntry(f, base, 0x50, 0xFFFFFFF0); }, -1},
        // No text at all: the table runs to the end, and its last entry is cut.
        WholeFileCase{"table_of_zeros_cut_inside_an_entry",
                      [](databuild::Bytes& f, size_t base) {
                        // Cutting back to the header first removes the built table. The second
                        // resize then adds six zero bytes: one whole entry and half of the next.
                        f.resize(base);
                        f.resize(base + 6, 0);
                      },
                      -1}),
    [](const auto& c) { return std::string(c.param.name); });

struct HeaderCase {
  const char* name;
  databuild::Bytes file;
  // The two codes differ for the same file: a bad header gives -1 or -2 here and -3 from
  // OpenMessageFile(), while an empty file gives -3 here and -1 there.
  int check;  // CheckFileHeader
  int open;   // OpenMessageFile
};
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

// Fills the free text in front of the end-of-file byte, which moves the rest of the header back.
// The cases use it to try both sides of the limit on how far that byte is looked for.
databuild::Bytes WithFreeText(size_t length) {
  return databuild::build_kit_header(2, 1, 0, std::string(length, 'x'));
}

class HeaderTest : public LibraryTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderTest, ChecksTheHeader) {
  const HeaderCase& c = GetParam();
  drive.Write("SYS$MSG.DAT", c.file);
  int16_t h = forms::OpenOnPath("SYS$MSG.DAT", 0);
  ASSERT_GE(h, 0);
  uint32_t base = 0;
  EXPECT_EQ(forms::CheckFileHeader(h, 2, 1, 0, base), c.check);
  // This handle served only the direct check; it is closed before OpenMessageFile() opens the same
  // file for itself.
  platform::dos::Close(h);
  EXPECT_EQ(forms::OpenMessageFile(), c.open);
  EXPECT_EQ(forms::MessageFileOpen(), c.open == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderTest,
    ::testing::Values(HeaderCase{"good", WithFreeText(20), 0, 0},
                      HeaderCase{"header_ends_at_409", WithFreeText(402), 0, 0},
                      HeaderCase{"eof_byte_beyond_410", WithFreeText(410), -1, -3},
                      HeaderCase{"no_eof_byte", databuild::Bytes(100, 'x'), -1, -3},
                      HeaderCase{"other_version", databuild::build_kit_header(2, 1, 1), -2, -3},
                      HeaderCase{"other_type", databuild::build_kit_header(3, 1, 0), -1, -3},
                      HeaderCase{"bad_signature", databuild::Bytes{'a', 0x1A, 1, 0x24, 0xFA, 2, 1, 0}, -1, -3},
                      HeaderCase{"truncated_header", databuild::Bytes{'a', 0x1A, 1, 0x23}, -1, -3},
                      HeaderCase{"empty", databuild::Bytes{}, -3, -1}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Messages, MissingFileIsNotFound) { EXPECT_EQ(forms::OpenMessageFile(), -2); }

TEST_F(Messages, OpenOnPathTriesTheNameThenEachPathDirectory) {
  harness::TempDir first, second;
  second.Write("ONPATH.DAT", "found");
  // The old value is copied into a string before setenv(), which may invalidate the pointer that
  // getenv() returned.
  std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  // The double colon makes an empty entry between the directories; the search has to get past it,
  // and past the first directory without the file, to reach the second. The name is also asked for
  // in lower case while the file is stored in upper case.
  setenv("PATH", (first.Path() + "::" + second.Path()).c_str(), 1);
  int16_t h = forms::OpenOnPath("onpath.dat", 0);
  EXPECT_GE(h, 0);
  if (h >= 0) platform::dos::Close(h);
  // A drive letter or a leading backslash: only the name itself.
  EXPECT_EQ(forms::OpenOnPath("c:onpath.dat", 0), -1);
  EXPECT_EQ(forms::OpenOnPath("\\onpath.dat", 0), -1);
  drive.Write("ONPATH.DAT", "here");
  h = forms::OpenOnPath("\\onpath.dat", 0);
  EXPECT_GE(h, 0);
  if (h >= 0) platform::dos::Close(h);
  // PATH belongs to the whole process. The checks above are EXPECT and not ASSERT, so a failing
  // one still lets this line run.
  setenv("PATH", old_path.c_str(), 1);
}

TEST(MessagesFatal, FailureThreeDeepEndsTheProgramWithStatusOne) {
  harness::TempDir drive;
  // A message file with no texts at all: the report of the failure needs
  // texts too, and so on until the third level.
  drive.Write("SYS$MSG.DAT", databuild::build_message_file({{0x8000, "only"}}));
  drive.Write("SYS$ERR.DAT", databuild::build_error_file(testlib::ErrorClasses()));
  harness::ProgramRun run;
  run.setup = [&] { platform::dos::SetDriveMap({drive.Path(), "", ""}); };
  run.program = [] {
    forms::ResetFormsServices();
    // The value 9 keeps a failed set-up apart from the expected status 1, and 0 would mean that
    // GetMessage() had returned.
    if (forms::OpenMessageFile() != 0 || forms::OpenErrorFile() != 0) return 9;
    forms::GetMessage(static_cast<int16_t>(0x8050));
    return 0;
  };
  run.keys = [](platform::ScriptedKeys& k) {
    // The Esc keys are a generous supply for the report windows, so that the run does not stall
    // for lack of input.
    for (int i = 0; i < 20; ++i) k.Logical(platform::LK_ESC);
  };
  harness::ProgramResult r = harness::RunProgram(run);
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.stdout_text,
            "GetMessage unable to access the system message file \"SYS$MSG.DAT\".\r\n"
            "The system message file is probably not the most current version.\r\n");
}

}  // namespace
