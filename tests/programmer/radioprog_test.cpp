// Start-up, Initial Menu and main loop of radioprog.
#include <filesystem>
#include <map>

#include "catalogue/radioprog.h"
#include "program_fixture.h"
#include "personality/image.h"
#include "platform/screen.h"

namespace {

using namespace radioprog_catalogue;

using platform::LK_DOWN;
using platform::LK_ENTER;
using platform::LK_ESC;
using platform::LK_EXIT;
using platform::LK_HELP;
using platform::ScriptedKeys;
using testprog::Esc;
using testprog::ProgramTest;
using testprog::Text;

// It opens with its own line break because the reason is printed without one. StartupFailures
// compares the whole standard output with the reason plus this text, so a change to either line
// break shows there.
const std::string CLOSING = "\r\nProgram Initialization Failure - Execution Terminated.\r\n";

class Radioprog : public ProgramTest {};

// Status 0 together with two snapshots means that the menu waited twice, once before the two
// seconds passed and once after them, and that a single Esc then ended the program.
TEST_F(Radioprog, StartScreenThenTitleBarAndInitialMenuThenEscEndsWithStatusZero) {
  // No keys are queued at first, so the first wait is the Initial Menu itself. The first batch
  // only lets 2000 ms pass, which takes the clock from 09:00:01 to 09:00:03 in the second
  // snapshot.
  harness::ProgramResult r = Run(nullptr, {[](ScriptedKeys& k) { k.Wait(2000); }, Esc});
  EXPECT_EQ(r.exit_status, 0);
  // The start screen came first.
  bool start_screen = false;
  // The start screen does not wait for a key, so it can be found among the frames but not among
  // the snapshots. All three rows must match in one and the same frame; rfind from position 0 is a
  // prefix test, so whatever follows on a row is ignored.
  for (const harness::Snapshot& f : r.frames)
    start_screen = start_screen || (f.Row(0).rfind(std::string("ZLP WQ530  ") + testprog::VERSION, 0) == 0 &&
                                    f.Row(1).rfind(Text(MSG_PROGRAMMER), 0) == 0 && f.Row(2).rfind(Text(MSG_NOTICE), 0) == 0);
  EXPECT_TRUE(start_screen);
  // This has to stop the test, because both snapshots are indexed below.
  ASSERT_EQ(r.snapshots.size(), 2u);
  const harness::Snapshot& menu = r.snapshots[0];
  EXPECT_EQ(menu.Text(1, 2, 16), std::string("ZLP WQ530  ") + testprog::VERSION) << menu.Dump();
  EXPECT_EQ(menu.Text(2, 2, 14), testprog::CODE_NUMBER);
  EXPECT_EQ(menu.Class(2, 2), '2');
  EXPECT_TRUE(menu.Contains("09:00:01"));
  EXPECT_TRUE(menu.Contains(Text(MSG_INITIAL_MENU)));
  // A failed search must end the test here, or the next check would compare against a row that was
  // never found. The second menu item has to follow the first directly.
  int item = menu.Find(Text(MSG_READ_RADIO));
  ASSERT_GE(item, 0);
  EXPECT_EQ(menu.Find(Text(MSG_READ_ORDER_OR_JOB)), item + 1);
  EXPECT_TRUE(r.snapshots[1].Contains("09:00:03"));  // the clock runs while the menu waits
  // Esc in the Initial Menu: no function-key line, no exit question.
  for (const harness::Snapshot& f : r.frames) EXPECT_FALSE(f.Contains("F1-Help"));
  EXPECT_FALSE(r.final_screen.Contains(Text(MSG_READ_RADIO)));
}

TEST_F(Radioprog, HelpKeyOnTheInitialMenuShowsItsTopic) {
  // The expected words come from the help source in the tree, so rewording the topic needs no
  // change here. at() throws if topic 141 or its first page is gone, and only the first 12
  // characters are compared.
  auto help = databuild::read_help(databuild::read_text_file(testprog::SourceFile("data/help/radioprog.txt")));
  std::string first_line = help.topics.at(141).pages.at(0).text.substr(0, 12);
  // The help key is queued before the first wait, so the first snapshot already shows the topic.
  // One Esc leaves the help and the other leaves the menu under it.
  harness::ProgramResult r = Run([](ScriptedKeys& k) { k.Logical(LK_HELP); }, {Esc, Esc});
  ASSERT_GE(r.snapshots.size(), 1u);
  EXPECT_TRUE(r.snapshots[0].Contains(first_line)) << r.snapshots[0].Dump();
  EXPECT_EQ(r.exit_status, 0);
}

// F1 twice opens the list of keys; its pages say what radioprog's keys do.
TEST_F(Radioprog, TheKeysListSaysWhatTheProgrammersKeysDo) {
  // Each page of the list is a wait of its own and so gives a snapshot of its own. KeysListLines
  // needs them all, as the keys are spread over the pages. The batches hold no Esc, so the exit
  // status is not checked here.
  auto pgdn = [](ScriptedKeys& k) { k.Logical(platform::LK_PGDN); };
  harness::ProgramResult r = Run([](ScriptedKeys& k) { k.Logical(LK_HELP); },
                                 {[](ScriptedKeys& k) { k.Logical(LK_HELP); }, pgdn, pgdn, pgdn, pgdn, pgdn});
  const std::map<std::string, std::string> keys = harness::KeysListLines(r.snapshots);
  // at() throws on a missing key, so an unread list must stop the test here, with the last screen
  // shown.
  ASSERT_TRUE(keys.count("F7")) << r.snapshots.back().Dump();
  EXPECT_EQ(keys.at("F7"), "Not used | This key has no function");
  // No screen turns to a first or a last page.
  EXPECT_EQ(keys.at("Ctrl-PgUp"), "Not used | This key has no function");
  EXPECT_EQ(keys.at("Ctrl-PgDn"), "Not used | This key has no function");
  EXPECT_EQ(keys.at("F2"), "Application code | Enter or look up a code");
  EXPECT_EQ(keys.at("F4"), "EEPROM menu | Read or program the radio");
  EXPECT_EQ(keys.at("F8"), "Print | Open the Print menu");
}

TEST_F(Radioprog, ExitKeyAsksAndEndsWithStatusZeroOnYes) {
  // The exit question is the only wait. Enter alone would take the item that is current when the
  // box opens, so Down comes first to reach Yes.
  harness::ProgramResult r = Run([](ScriptedKeys& k) { k.Logical(LK_EXIT); },
                                 {[](ScriptedKeys& k) { k.Logical(LK_DOWN).Logical(LK_ENTER); }});
  EXPECT_EQ(r.exit_status, 0);
  // The program has to end by its own decision, not because the scripted keys ran out.
  EXPECT_FALSE(r.script_ended);
  ASSERT_EQ(r.snapshots.size(), 1u);
  EXPECT_TRUE(r.snapshots[0].Contains("ZLP WQ530?")) << r.snapshots[0].Dump();
}

// One damaged state of the signal files: `change` works on the test's copy of the work directory,
// and `message` is the number of the text that the program must then show.
struct SignalCase {
  const char* name;
  std::function<void(harness::TempDir&)> change;
  int message;
};
// GoogleTest finds this by the parameter's type. Without it a failing case would be printed as raw
// bytes of the struct instead of by its name.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

// ProgramTest already derives from the GoogleTest base class, so only the parameter interface is
// added. TestWithParam would bring in a second copy of that base.
class SignalFiles : public ProgramTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalFiles, BadSignalFilesEndTheProgramWithItsMessageAndStatusZero) {
  // The change has to come before Run, since the program looks at these files during its start.
  GetParam().change(work);
  harness::ProgramResult r = Run(nullptr, {Esc});
  EXPECT_EQ(r.exit_status, 0);
  // Exactly one wait is allowed: the message box. Its Esc ends the program, so the Initial Menu is
  // never reached, yet the status is 0, unlike in StartupFailures.
  ASSERT_EQ(r.snapshots.size(), 1u);
  // Only the first 40 characters are compared, so a longer text may go on in another line of the
  // box.
  EXPECT_TRUE(r.snapshots[0].Contains(Text(GetParam().message).substr(0, 40))) << r.snapshots[0].Dump();
  EXPECT_FALSE(r.snapshots[0].Contains(Text(MSG_INITIAL_MENU)));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores. With both files gone the data file is the one reported, which fixes the
// order of the two checks.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignalFiles,
    ::testing::Values(
        SignalCase{"no_index", [](harness::TempDir& w) { w.Remove("signal.ndx"); }, MSG_NO_NDX},
        SignalCase{"no_data", [](harness::TempDir& w) { w.Remove("signal.dta"); }, MSG_NO_DTA},
        SignalCase{"no_files", [](harness::TempDir& w) { w.Remove("signal.dta"); w.Remove("signal.ndx"); }, MSG_NO_DTA},
        // Neither a FIFO nor a device is a file: they are missing, and
        // never hold up the start.
        SignalCase{"data_is_a_fifo", [](harness::TempDir& w) { w.MakeFifo("signal.dta"); }, MSG_NO_DTA},
        SignalCase{"data_is_dev_zero", [](harness::TempDir& w) { w.MakeLink("signal.dta", "/dev/zero"); }, MSG_NO_DTA},
        SignalCase{"index_is_a_fifo", [](harness::TempDir& w) { w.MakeFifo("signal.ndx"); }, MSG_NO_NDX},
        SignalCase{"sum_differs", [](harness::TempDir& w) { w.Write("signal.dta", std::string("X\x01")); }, MSG_BAD_SUM},
        SignalCase{"index_too_short", [](harness::TempDir& w) { w.Write("signal.ndx", std::string("abc")); }, MSG_BAD_SUM},
        // Longer than the plans' 32-bit offsets reach: refused unread.
        SignalCase{"data_beyond_the_offsets",
                   [](harness::TempDir& w) {
                     // The file grows to 4294967297 bytes, one more than 2^32, without its
                     // contents being written. The shift needs the wide type, as 1 << 32 overflows
                     // an int.
                     std::filesystem::resize_file(w.File("signal.dta"), (uintmax_t{1} << 32) + 1);
                   },
                   MSG_BAD_SUM}),
    [](const auto& c) { return std::string(c.param.name); });

// `text` is a function, not a string, because the library texts are read from a file. That read
// then happens when the test runs and not while the cases are being registered.
struct StartupFailure {
  const char* name;
  std::function<void(harness::TempDir&)> change;
  std::function<std::string()> text;
};
void PrintTo(const StartupFailure& c, std::ostream* os) { *os << c.name; }

class StartupFailures : public ProgramTest, public ::testing::WithParamInterface<StartupFailure> {};

// These failures come before any screen waits for a key, so the two Esc batches must remain
// unused. They are there so that a program which wrongly went on would still come to an end.
TEST_P(StartupFailures, PrintTheReasonAndTheClosingLineWithStatusOne) {
  GetParam().change(work);
  harness::ProgramResult r = Run(nullptr, {Esc, Esc});
  EXPECT_EQ(r.exit_status, 1);
  // The comparison covers the complete output, so anything printed before the reason or after the
  // closing line fails the test.
  EXPECT_EQ(r.stdout_text, GetParam().text() + CLOSING);
  EXPECT_FALSE(r.script_ended);
}

// Puts the argument into the library text's placeholder, as the program is expected to do: "$RUN"
// for an overlay that cannot be opened, "1.2" for one of the wrong version. The message file is
// read again at each call, and an unknown number throws.
std::string Library(int16_t number, const std::string& arg) {
  return platform::FormatText(testprog::LibraryText(number), {arg});
}

// Keeps the first half of a file of the work directory.
void CutToHalf(harness::TempDir& w, const std::string& name) {
  // The division drops a remainder, so 5 bytes become 2. A missing file throws instead of being
  // created.
  std::filesystem::resize_file(w.File(name), std::filesystem::file_size(w.File(name)) / 2);
}

// The SYS$MSG.DAT cases spell their texts out, because a program that cannot use its message file
// cannot take the text from it. From the overlay on, the texts come from the library. A missing,
// differing or cut SYS$ERR.DAT gives one and the same message.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupFailures,
    ::testing::Values(
        StartupFailure{"no_message_file", [](harness::TempDir& w) { w.Remove("SYS$MSG.DAT"); },
                       [] { return std::string("The system message library file \"SYS$MSG.DAT\" could not be opened."); }},
        StartupFailure{"message_file_is_a_fifo", [](harness::TempDir& w) { w.MakeFifo("SYS$MSG.DAT"); },
                       [] { return std::string("The system message library file \"SYS$MSG.DAT\" could not be opened."); }},
        StartupFailure{"message_file_is_dev_zero", [](harness::TempDir& w) { w.MakeLink("SYS$MSG.DAT", "/dev/zero"); },
                       [] { return std::string("The system message library file \"SYS$MSG.DAT\" could not be opened."); }},
        StartupFailure{"message_file_of_another_version",
                       [](harness::TempDir& w) { w.Write("SYS$MSG.DAT", databuild::build_message_file(testprog::LibraryMessages(), 1, 1)); },
                       [] { return std::string("The system message library file \"SYS$MSG.DAT\" is the wrong\nversion for this utility."); }},
        StartupFailure{"empty_message_file", [](harness::TempDir& w) { w.Write("SYS$MSG.DAT", std::string()); },
                       [] { return std::string("A Read error occurred while attempting to initialize\nthe system message library file \"SYS$MSG.DAT\"."); }},
        // Cut files are refused at once, not at the first text or class
        // beyond the cut.
        StartupFailure{"message_file_cut_to_half", [](harness::TempDir& w) { CutToHalf(w, "SYS$MSG.DAT"); },
                       [] { return std::string("A Read error occurred while attempting to initialize\nthe system message library file \"SYS$MSG.DAT\"."); }},
        StartupFailure{"no_overlay", [](harness::TempDir& w) { w.Remove("$RUN.OVL"); },
                       [] { return Library(platform::LIB_DRIVER_NOT_OPENED, "$RUN"); }},
        StartupFailure{"overlay_of_another_version",
                       [](harness::TempDir& w) { w.Write("$RUN.OVL", databuild::build_overlay({}, 1, 1)); },
                       [] { return Library(platform::LIB_DRIVER_WRONG_VERSION, "1.2"); }},
        StartupFailure{"damaged_overlay", [](harness::TempDir& w) { w.Write("$RUN.OVL", databuild::build_kit_header(1, 1, 2)); },
                       [] { return Library(platform::LIB_DRIVER_READ_ERROR, "$RUN"); }},
        StartupFailure{"no_error_file", [](harness::TempDir& w) { w.Remove("SYS$ERR.DAT"); },
                       [] { return Library(platform::LIB_ERROR_FILE_MISSING, "SYS$ERR.DAT"); }},
        StartupFailure{"error_file_of_another_version",
                       [](harness::TempDir& w) { w.Write("SYS$ERR.DAT", databuild::build_kit_header(3, 2, 0)); },
                       [] { return Library(platform::LIB_ERROR_FILE_MISSING, "SYS$ERR.DAT"); }},
        StartupFailure{"error_file_cut_to_half", [](harness::TempDir& w) { CutToHalf(w, "SYS$ERR.DAT"); },
                       [] { return Library(platform::LIB_ERROR_FILE_MISSING, "SYS$ERR.DAT"); }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Radioprog, MessageFileFailureLeavesTheScreenUntouched) {
  work.Remove("SYS$MSG.DAT");
  harness::ProgramResult r = Run(nullptr);
  EXPECT_EQ(r.exit_status, 1);
  // All frames are searched, not just the last, so a start screen that was drawn and then cleared
  // would be noticed too.
  for (const harness::Snapshot& f : r.frames) EXPECT_FALSE(f.Contains("ZLP WQ530"));
}

TEST_F(Radioprog, MissingHelpFileIsReportedAndStartUpGoesOn) {
  work.Remove("WQ530HLP.HLP");
  // There are two waits, first the box that names the missing file and then the Initial Menu, with
  // one Esc for each. Unlike the files in StartupFailures, the help file is not needed to go on.
  harness::ProgramResult r = Run(nullptr, {Esc, Esc});
  EXPECT_EQ(r.exit_status, 0);
  ASSERT_EQ(r.snapshots.size(), 2u);
  EXPECT_TRUE(r.snapshots[0].Contains("WQ530HLP.HLP")) << r.snapshots[0].Dump();
  EXPECT_TRUE(r.snapshots[1].Contains(Text(MSG_INITIAL_MENU)));
}

// `drive` is the expected result; an empty one means that no drive was selected.
struct DriveCase {
  std::vector<std::string> args;
  const char* drive;
};

TEST(JobDrive, OneArgumentNamingADriveSelectsIt) {
  // Accepted are a or b in either case, with an optional slash before and an optional colon after.
  // The result is in lower case with a colon, so "/B:" gives "b:". Another letter, further
  // characters as in "/a:x", or a second argument select nothing.
  const DriveCase cases[] = {
      {{"a"}, "a:"},   {{"A:"}, "a:"},   {{"/a"}, "a:"},       {{"/A:"}, "a:"},
      {{"b"}, "b:"},   {{"/B:"}, "b:"},  {{"c:"}, ""},         {{"a", "b"}, ""},
      {{}, ""},        {{"ab"}, ""},     {{"/a:x"}, ""},
  };
  for (const DriveCase& c : cases) {
    // All arguments must be in place before a pointer is taken. A vector that grows moves its
    // strings, and the pointers into short ones would then dangle.
    std::vector<std::string> storage = {"radioprog"};
    storage.insert(storage.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    // The null ends the array as it does for main. It is not counted, since the count is taken
    // from `storage`.
    argv.push_back(nullptr);
    EXPECT_EQ(programmer::parse_job_drive(static_cast<int>(storage.size()), argv.data()), c.drive)
        << (c.args.empty() ? "" : c.args[0]);
  }
}

TEST(Build, PortableBuildOpensNoHelpFile) {
  // The null pointer is compared as a pointer, while the name below is compared by its characters,
  // as equal literals need not share an address.
  EXPECT_EQ(programmer::help_file_for_build(1), nullptr);
  EXPECT_STREQ(programmer::help_file_for_build(0), "WQ530HLP.HLP");
}

}  // namespace

namespace {

TEST(Edition, TheBandLimitsAreTheEditionsOwn) {
  programmer::connect_personality();
  // The addresses are compared, so a copy with equal values would not pass: the forms must look at
  // the edition's own table.
  EXPECT_EQ(&personality::band_limits(), &programmer::Edition().band_limits);
}

// Each edition's band limits and UHF CB range. The editions differ in
// bands A, TM, U, W1 and the UHF CB range only.
TEST(Edition, BandLimitsAndTheUhfCbRangeOfTheEdition) {
  struct Range {
    const char* low;
    const char* high;
  };
#ifdef WQ_EDITION_v3
  // The rows follow the order of BAND_TABLE and must cover all BAND_COUNT bands, because the loop
  // below indexes them by band number.
  const Range bands[] = {{"06800000", "08800000"}, {"13200000", "15600000"}, {"14400000", "17400000"},
                         {"17400000", "20800000"}, {"19200000", "22500000"}, {"40000000", "44000000"},
                         {"44000000", "47000000"}, {"47000000", "50000000"}, {"50000000", "52000000"},
                         {"42500000", "45000000"}};
  const Range uhf_cb = {"47642500", "47740001"};
#else
  // Neighbouring bands may overlap, so a frequency does not determine its band. Here 44500000 lies
  // in TM, U and T4, but with the v3 limits only in U and T4.
  const Range bands[] = {{"06800000", "08800000"}, {"13200000", "15600000"}, {"14600000", "17400000"},
                         {"17400000", "20800000"}, {"19200000", "22500000"}, {"40000000", "48000000"},
                         {"43000000", "48000000"}, {"46700000", "50000000"}, {"50000000", "52000000"},
                         {"42500000", "45000000"}};
  // This range holds just two values, 46800000 and 46800001.
  const Range uhf_cb = {"46800000", "46800001"};
#endif
  const personality::BandLimits& limits = programmer::Edition().band_limits;
  for (size_t b = 0; b < personality::BAND_COUNT; ++b) {
    // The band's letters are added to a failure, and the loop goes on, so one run names every band
    // that differs.
    EXPECT_STREQ(limits.bands[b].low, bands[b].low) << personality::BAND_TABLE[b].letters;
    EXPECT_STREQ(limits.bands[b].high, bands[b].high) << personality::BAND_TABLE[b].letters;
  }
  EXPECT_STREQ(limits.uhf_cb.low, uhf_cb.low);
  EXPECT_STREQ(limits.uhf_cb.high, uhf_cb.high);
#ifdef WQ_EDITION_v3
  // The first value is one step above the upper end of TM. The next two show that the lower end
  // belongs to the range: 47642500 is in, 47642499 is out.
  EXPECT_FALSE(limits.bands[personality::BAND_TM].holds("44000001"));
  EXPECT_TRUE(limits.uhf_cb.holds("47642500"));
  EXPECT_FALSE(limits.uhf_cb.holds("47642499"));
#else
  // Here the upper ends are tried, and they belong to the range as well: 46800001 is in, 46800002
  // is out.
  EXPECT_TRUE(limits.bands[personality::BAND_TM].holds("48000000"));
  EXPECT_TRUE(limits.uhf_cb.holds("46800001"));
  EXPECT_FALSE(limits.uhf_cb.holds("46800002"));
#endif
}

}  // namespace
