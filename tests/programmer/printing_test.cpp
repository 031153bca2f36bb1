// The printouts on the fake printer: the job summary's bytes from a small
// personality, the channel ranges, the screen printout page by page with
// its pauses on the fake clock, to a printer port (CP437, paced) and to a
// spooler (UTF-8, unpaced), and printer faults, each reported once with
// the time-out byte put back; the printout session on every path.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/radioprog.h"
#include "forms/messages.h"
#include "personality/forms.h"
#include "platform/bios.h"
#include "platform/boxes.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/printer.h"
#include "platform/printer_fake.h"
#include "platform/screen.h"
#include "program_fixture.h"
#include "programmer/printer_check.h"
#include "programmer/printing.h"
#include "programmer/radioprog.h"

namespace {

using namespace radioprog_catalogue;

namespace pf = personality;
using platform::FakePrinter;
using platform::PrinterStatus;
using testprog::Text;

// Keeps every sleep, so that a test can read the pauses back.
class RecordingClock : public platform::FakeClock {
 public:
  // The base call still moves the fake clock on, so code that waits by reading the time comes to
  // an end.
  void SleepMs(int64_t ms) override {
    sleeps.push_back(ms);
    FakeClock::SleepMs(ms);
  }
  std::vector<int64_t> sleeps;
};

// Splits at each CR LF and keeps what follows the last one, even when that is empty: "a\r\nb"
// gives {"a", "b"}, "a\r\n" gives {"a", ""}, and empty input gives one empty line. Callers that
// count lines must allow for that last element.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(bytes.substr(start, at - start));
  lines.push_back(bytes.substr(start));
  return lines;
}

// Adding the divisor less one makes the integer division round up, so the result is the first
// whole millisecond by which the ticks have passed. The LL literal keeps the product in 64 bits:
// 28 ticks already give 2,419,200,000, more than a signed 32-bit number holds.
int64_t PauseMs(int ticks) {
  return (ticks * 86'400'000LL + platform::TICKS_PER_DAY - 1) / platform::TICKS_PER_DAY;
}

// Fixture for the printouts. It puts the fake printer and the recording clock in place of the
// platform's, and samples the LPT1 time-out at every write, so a test can tell the value during
// printing from the value left behind.
class Printing : public testprog::RadioFormsTest {
 protected:
  void SetUp() override {
    RadioFormsTest::SetUp();
    programmer::connect_personality();
    platform::dos::InstallCriticalErrorHandler(programmer::on_critical_error);
    platform::SetPrinterFactory(printer.Factory());
    platform::SetClock(&clock);
    // The field states are shared by the whole program, so every channel starts from the same
    // state whatever ran before.
    for (auto& states : pf::channel_field_states) states = pf::INITIAL_CHANNEL_FIELD_STATES;
    printer.OnWrite([this](std::string_view) { timeouts.push_back(platform::GetLpt1Timeout()); });
  }
  // The platform holds a pointer to the clock and a factory for the printer, both members of this
  // fixture, so they are unhooked here while the members still exist.
  void TearDown() override {
    platform::SetClock(nullptr);
    platform::ResetPrinter();
    platform::dos::InstallCriticalErrorHandler(nullptr);
    RadioFormsTest::TearDown();
  }
  // Fills one channel row with fixed values, so tests know its printed text: "06850000" comes out
  // as 068.50000 and "07025000" as 070.25000. The states are cleared first, so an earlier
  // receive-only setting does not linger; receive_only then hides the three transmit fields with
  // 0x18.
  void Channel(int ch, bool rx, bool tx, bool receive_only = false) {
    pf::ChannelRow& row = pf::channel_rows[static_cast<size_t>(ch)];
    row.rx_valid = rx;
    row.tx_valid = tx;
    row.rx_frequency = "06850000";
    row.tx_frequency = "07025000";
    row.rx_ctcss = 'A';
    row.tx_ctcss = 'B';
    row.rx_lockout = 1;
    row.selcall = 1;
    row.valid_scan = 1;
    row.power = 1;
    auto& states = pf::channel_field_states[static_cast<size_t>(ch)];
    states.fill(0);
    if (receive_only)
      for (int m : {pf::CH_TX_FREQUENCY, pf::CH_TX_LOCKOUT, pf::CH_TX_CTCSS}) states[static_cast<size_t>(m)] = 0x18;
  }
  // Counts the snapshots that show the message, not its occurrences within one. Only the message's
  // first line is looked for, since a message of several lines is spread over several screen rows.
  // Without a line break find gives npos, and substr then takes the whole text.
  size_t Shown(int message) {
    return static_cast<size_t>(std::count_if(shown.begin(), shown.end(), [&](const harness::Snapshot& s) {
      return s.Contains(Text(message).substr(0, Text(message).find('\n')));
    }));
  }
  FakePrinter printer;
  RecordingClock clock;
  // One entry for each write that reached the printer, the printer check's own write included.
  std::vector<int> timeouts;
};

// Sets fields that are shown, empty or hidden, prints once, and then checks the job in three ways:
// fixed positions for the header, single lines found anywhere, and whole sections, where an extra
// line fails too.
TEST_F(Printing, JobSummaryPrintsTheHeaderSectionsAndChannelRows) {
  pf::set_number(pf::factory_form, pf::FactoryField::SERIAL_NUMBER, 1234567);
  // 40000 is above 32767, so it would come out negative if the code were printed as a signed
  // 16-bit number.
  pf::set_number(pf::factory_form, pf::FactoryField::HARDWARE_CODE, 40000);
  pf::set_number(pf::factory_form, pf::FactoryField::APPLICATION_CODE, 12);
  pf::set_option(pf::factory_form, pf::FactoryField::CONFIGURATION, 0);  // 9 channels
  pf::set_option(pf::factory_form, pf::FactoryField::BAND, 0);           // E
  pf::set_text(pf::encode_form, pf::EncodeField::INDIVIDUAL_IDENTITY_1, "12345");
  pf::set_text(pf::encode_form, pf::EncodeField::INDIVIDUAL_IDENTITY_2, "22222");
  pf::set_text(pf::encode_form, pf::EncodeField::INDIVIDUAL_IDENTITY_3, "33333");
  // New forms have every field disabled (0x18) until the rules run: these
  // are shown. Disabled with its label (0x38) still prints; only 0x18 hides.
  pf::field_of(pf::encode_form, pf::EncodeField::INDIVIDUAL_IDENTITY_1)->options = 0;
  for (int f : std::initializer_list<int>{pf::ScanGroupField::PRIORITY_CHANNEL, pf::scan_channel_field(0), pf::scan_channel_field(1),
                pf::scan_channel_field(2)})
    pf::field_of(pf::scan_group_form, f)->options = 0;
  pf::field_of(pf::encode_form, pf::EncodeField::INDIVIDUAL_IDENTITY_2)->options = 0x38;
  pf::field_of(pf::encode_form, pf::EncodeField::INDIVIDUAL_IDENTITY_3)->options = 0x18;
  pf::set_option(pf::encode_form, pf::EncodeField::INDIVIDUAL_IDENTITY_1_TONE_PERIOD, 6);  // 100 ms
  pf::set_option(pf::encode_form, pf::EncodeField::INDIVIDUAL_IDENTITY_2_TONE_PERIOD, 12);  // 250 ms
  pf::set_option(pf::encode_form, pf::EncodeField::TONE_SET, 5);                            // CML EEA
  pf::set_number(pf::encode_form, pf::EncodeField::LEAD_IN_DELAY, 1500);
  pf::set_number(pf::encode_form, pf::EncodeField::LEAD_OUT_DELAY, 100);
  // Decode: one identity shown, one shown but empty, one hidden.
  pf::set_text(pf::decode_form, pf::DecodeField::INDIVIDUAL_IDENTITY, "1234");
  // An empty identity loses its whole line, as the Decode section below shows. An empty priority
  // channel is different: it keeps its line and prints "---".
  pf::set_text(pf::decode_form, pf::DecodeField::GROUP_IDENTITY, "");
  pf::set_text(pf::decode_form, pf::DecodeField::RESET_IDENTITY, "99999");
  pf::set_option(pf::decode_form, pf::DecodeField::TONE_PERIOD, 6);  // 100 ms
  pf::set_option(pf::decode_form, pf::DecodeField::TONE_SET, 9);     // CML ZVEI
  pf::set_toggle(pf::scan_group_form, pf::ScanGroupField::SCAN_CHANGES_PRIORITY, true);
  for (int f : {pf::EncodeField::TONE_SET, pf::EncodeField::LEAD_IN_DELAY, pf::EncodeField::LEAD_OUT_DELAY})
    pf::field_of(pf::encode_form, f)->options = 0;
  for (int f : {pf::DecodeField::INDIVIDUAL_IDENTITY, pf::DecodeField::GROUP_IDENTITY, pf::DecodeField::TONE_PERIOD,
                pf::DecodeField::TONE_SET})
    pf::field_of(pf::decode_form, f)->options = 0;
  pf::field_of(pf::scan_group_form, pf::ScanGroupField::SCAN_CHANGES_PRIORITY)->options = 0;
  pf::set_text(pf::scan_group_form, pf::ScanGroupField::PRIORITY_CHANNEL, "");
  // Scan field 1 is enabled but gets no text here, and the expected line is "3 7 ": an empty entry
  // is passed over without leaving a gap.
  pf::set_text(pf::scan_group_form, pf::scan_channel_field(0), "3");
  pf::set_text(pf::scan_group_form, pf::scan_channel_field(2), "7");
  Channel(1, true, true);
  Channel(2, true, false, true);
  Channel(3, false, true);  // transmit only: not printed

  ASSERT_TRUE(session.Run([] { programmer::print_job_summary(); }));

  ASSERT_EQ(printer.Jobs().size(), 2u);
  EXPECT_EQ(printer.Jobs()[0], "\r\n") << "the printer check's line";
  const std::string job = printer.Jobs()[1];
  ASSERT_FALSE(job.empty());
  EXPECT_EQ(job.back(), '\f');
  // Lines() splits only at the CR LF pair, so a bare line feed would leave two printed lines
  // joined in one element. This check comes first to make such a failure plain.
  for (size_t at = job.find('\n'); at != std::string::npos; at = job.find('\n', at + 1)) ASSERT_EQ(job[at - 1], '\r');
  const std::vector<std::string> lines = Lines(job);
  // Compares whole lines, so trailing blanks count: the scan group line must end with the blank
  // after its last channel.
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], Text(MSG_TITLE) + " " + Text(MSG_VERSION) + "   " + Text(MSG_PROGRAMMER));
  EXPECT_EQ(lines[1], Text(MSG_NOTICE));
  EXPECT_EQ(lines[2], testprog::CODE_NUMBER);
  EXPECT_EQ(lines[3], "ZLP S/N: 4001");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "Serial Number                      1234567");
  EXPECT_TRUE(has("Hardware code (KXN4):     8470 003 40000"));
  EXPECT_TRUE(has("Application Code                   12"));
  EXPECT_TRUE(has("Frequency Band                     E  (68-88 MHz)"));
  const std::string period = pf::option_text(pf::encode_form, pf::EncodeField::INDIVIDUAL_IDENTITY_1_TONE_PERIOD);
  EXPECT_TRUE(has("Individual Identity (1)            12345           " + period));
  EXPECT_TRUE(has("Individual Identity (2)            22222           " +
                  pf::option_text(pf::encode_form, pf::EncodeField::INDIVIDUAL_IDENTITY_2_TONE_PERIOD)));
  EXPECT_EQ(job.find("33333"), std::string::npos);
  EXPECT_TRUE(has("Initial Priority Channel           ---"));
  EXPECT_TRUE(has("Channels in Scan Group             3 7 "));
  EXPECT_TRUE(has("Ch   Freq    Lock CTCSS       Freq    Lock CTCSS     Selc Comm.Rep Scan Power"));
  EXPECT_TRUE(has(" 1 068.50000  Yes   A       070.25000  No    B       Yes    No     Yes  High"));
  // Receive only: blanks where the transmit columns stand, and selcall,
  // scan and power under their headings at 53, 67 and 72.
  const std::string receive_only = " 2 068.50000  Yes   A       " + std::string(25, ' ') + "Yes    No     Yes  High";
  EXPECT_TRUE(has(receive_only));
  EXPECT_EQ(receive_only.substr(53, 3), "Yes");
  EXPECT_EQ(receive_only.substr(67, 3), "Yes");
  EXPECT_EQ(receive_only.substr(72, 4), "High");
  EXPECT_EQ(job.find(" 3 068.50000"), std::string::npos);
  // The signalling and scan sections whole, title to the blank line after.
  auto section = [&](const std::string& title) {
    auto from = std::find(lines.begin(), lines.end(), title);
    return std::vector<std::string>(from, std::find(from, lines.end(), ""));
  };
  EXPECT_EQ(section("Encode Signalling Options"),
            (std::vector<std::string>{"Encode Signalling Options",
                                      "-------------------------",
                                      "Encode Type                         Identity     Tone Period",
                                      "Individual Identity (1)            12345           100 ms",
                                      "Individual Identity (2)            22222           250 ms",
                                      "Encode Tone Set                    CML EEA",
                                      "Lead in Delay              mSec    1500",
                                      "Lead out Delay             mSec    100"}));
  // The tone period's label is one column short of the others.
  EXPECT_EQ(section("Decode Signalling Options"),
            (std::vector<std::string>{"Decode Signalling Options",
                                      "-------------------------",
                                      "Indiv Decode Identity              1234",
                                      "Decode Tone Period                100 ms",
                                      "Decode Tone Set                    CML ZVEI"}));
  EXPECT_EQ(section("Scan Group Selection"),
            (std::vector<std::string>{"Scan Group Selection",
                                      "--------------------",
                                      "Does SCAN Key change the Priority Channel  Yes",
                                      "Initial Priority Channel           ---",
                                      "Channels in Scan Group             3 7 "}));
  // The loop below would pass on an empty list, so this makes sure that some writes were sampled.
  EXPECT_FALSE(timeouts.empty());
  for (int t : timeouts) EXPECT_EQ(t, 1);
  EXPECT_EQ(platform::GetLpt1Timeout(), 20);
  EXPECT_TRUE(shown.empty());
}

// first and last are the channel numbers at both ends of the printed table, both included: 0 to 9
// is ten rows.
struct RangeCase {
  int configuration;  // item: 0 nine channels, 1 sixty-four
  bool french;
  int first, last;
};

TEST_F(Printing, ChannelTablePrintsTheConfigurationsRange) {
  const RangeCase cases[] = {{0, false, 0, 9}, {1, false, 1, 64}, {1, true, 0, 60}};
  // Every row is made printable, so the only thing that can limit the table is the configuration
  // and the French setting.
  for (int ch = 0; ch < static_cast<int>(pf::CHANNEL_ROW_COUNT); ++ch) Channel(ch, true, true);
  for (const RangeCase& c : cases) {
    pf::set_option(pf::factory_form, pf::FactoryField::CONFIGURATION, static_cast<int16_t>(c.configuration));
    pf::set_toggle(pf::french_form, pf::FrenchField::FRENCH_DECODING, c.french);
    // The same printer serves all three cases and keeps its jobs, so each run is measured by the
    // two it adds: the check's and the summary's.
    const size_t before = printer.Jobs().size();
    ASSERT_TRUE(session.Run([] { programmer::print_job_summary(); }));
    ASSERT_EQ(printer.Jobs().size(), before + 2);
    std::vector<int> printed;
    // A channel row is known by the receive frequency in columns 3 to 12, and its number stands in
    // the first three columns. Headings and other sections lack that frequency and are passed
    // over, so stoi sees only channel numbers.
    for (const std::string& line : Lines(printer.Jobs().back()))
      if (line.size() > 13 && line.substr(3, 10) == "068.50000 ") printed.push_back(std::stoi(line.substr(0, 3)));
    ASSERT_FALSE(printed.empty()) << c.configuration << c.french;
    EXPECT_EQ(printed.front(), c.first) << c.configuration << c.french;
    EXPECT_EQ(printed.back(), c.last) << c.configuration << c.french;
    // The two ends alone would not reveal a row missing in between; the count does. For 0 to 60 it
    // must be 61.
    EXPECT_EQ(printed.size(), static_cast<size_t>(c.last - c.first + 1));
  }
}

TEST_F(Printing, NoPrinterShowsNotConnectedOnceAndPrintsNothing) {
  // The first open belongs to the printer check, so the printout itself is never started.
  printer.FailAt(FakePrinter::Op::Open, 1);
  ASSERT_TRUE(session.Run([] { programmer::print_job_summary(); }));
  EXPECT_EQ(Shown(MSG_PRINTER_NOT_CONNECTED), 1u);
  EXPECT_EQ(printer.Opens(), 1) << "no second open after a failed check";
  EXPECT_EQ(printer.Printed(), "");
  EXPECT_EQ(platform::GetLpt1Timeout(), 20);
}

TEST_F(Printing, FailedSecondOpenEndsThePrintoutAsNotReady) {
  for (auto routine : {programmer::print_job_summary, programmer::print_all_screens}) {
    shown.clear();
    // A new printer for each routine starts the open count again, so that the second open is the
    // printout's own both times. Its factory is replaced by the next round or by TearDown before
    // anything else prints.
    FakePrinter fresh;
    platform::SetPrinterFactory(fresh.Factory());
    fresh.FailAt(FakePrinter::Op::Open, 2);
    ASSERT_TRUE(session.Run(routine));
    EXPECT_EQ(Shown(MSG_PRINTER_NOT_CONNECTED), 1u);
    // The check's line went out, which shows that the first open succeeded and that nothing of the
    // printout followed.
    EXPECT_EQ(fresh.Printed(), "\r\n");
    EXPECT_EQ(platform::GetLpt1Timeout(), 20);
  }
  EXPECT_EQ(platform::Screen().RowText(24), Text(MSG_KEY_LINE)) << "the key line is back";
}

TEST_F(Printing, FaultMidSummaryIsReportedOnceAndTheStreamClosed) {
  for (int ch = 0; ch <= 9; ++ch) Channel(ch, true, true);  // more than one buffer
  pf::set_option(pf::factory_form, pf::FactoryField::CONFIGURATION, 0);
  // Write 1 is the check's line and write 2 the first buffer of the summary. The summary must fill
  // more than one buffer, or there would be no later write for the fault to prevent.
  printer.FailAt(FakePrinter::Op::Write, 2, PrinterStatus::WriteFault);
  ASSERT_TRUE(session.Run([] { programmer::print_job_summary(); }));
  EXPECT_EQ(Shown(MSG_NOT_ON_LINE), 1u);
  EXPECT_EQ(printer.Writes(), 2) << "nothing written after the fault";
  EXPECT_EQ(printer.Closes(), 2);
  EXPECT_EQ(platform::GetLpt1Timeout(), 20);
}

// Adds a comparison made during printing: each printed screen line is held against the live screen
// at the moment it is written, because the next form will have replaced that screen by the end of
// the run.
class ScreenPrintout : public Printing {
 protected:
  // The screen row each line was taken from, as the screen held it then.
  void SetUp() override {
    Printing::SetUp();
    printer.OnWrite([this](std::string_view bytes) {
      timeouts.push_back(platform::GetLpt1Timeout());
      const std::string text(bytes);
      // A screen row is 80 characters and CR LF, sent in a single write. Blank lines and form
      // feeds are shorter and do not count as rows.
      if (text.size() == 82 && text.substr(80) == "\r\n") {
        const int row = static_cast<int>(screen_lines % platform::SCREEN_ROWS);
        if (platform::Screen().RowText(row) == text.substr(0, 80)) ++screen_lines;
        else mismatches.push_back(screen_lines);
      }
    });
  }
  size_t screen_lines = 0;
  std::vector<size_t> mismatches;
};

TEST_F(ScreenPrintout, PrintsEveryFormScreenTwoAPageWithItsPauses) {
  // A "%" on the screen goes out as it is, never as a format.
  const std::string percent = "Rate 100% %s %d %%";
  // A copy, because the new title is written through the form's own pointer and the old one has to
  // be put back after the run.
  const std::string title = *pf::key_function_form->title;
  *pf::key_function_form->title = percent;
  ASSERT_TRUE(session.Run([] { programmer::print_all_screens(); }));
  *pf::key_function_form->title = title;

  ASSERT_EQ(printer.Jobs().size(), 2u);
  const std::string job = printer.Jobs()[1];
  std::vector<std::string> pages;
  size_t start = 0;
  for (size_t at; (at = job.find('\f', start)) != std::string::npos; start = at + 1)
    pages.push_back(job.substr(start, at - start));
  EXPECT_EQ(start, job.size()) << "the job ends with a form feed";
  ASSERT_EQ(pages.size(), 6u) << "five pages of screens and the channel table";

  // firsts[p] and seconds[p] are the upper and lower screen of page p + 1, so the order of both
  // lists is the order of printing.
  const forms::FormRecord* const firsts[] = {pf::key_function_form, pf::encode_form, pf::french_form,
                                          pf::timed_reset_form, pf::general_channel_form};
  const forms::FormRecord* const seconds[] = {pf::selcall_form, pf::decode_form, pf::microphone_form,
                                           pf::scan_group_form, pf::alarm_form};
  for (size_t p = 0; p < 5; ++p) {
    // Each page's text ends with CR LF just before the form feed, so Lines() leaves one empty
    // element at the end, which is dropped before counting.
    std::vector<std::string> lines = Lines(pages[p]);
    ASSERT_EQ(lines.back(), "");
    lines.pop_back();
    // The first page has one more blank line between its screens: 25 + 2 + 25 + 9 = 61 lines,
    // against 60 on the other four.
    const size_t first_blanks = p == 0 ? 2 : 1;
    ASSERT_EQ(lines.size(), 25 + first_blanks + 25 + 9) << "page " << p + 1;
    auto screen_has = [&](size_t from, const std::string& text) {
      for (size_t i = from; i < from + 25; ++i)
        if (lines[i].find(text) != std::string::npos) return true;
      return false;
    };
    // The first form's title has already been put back by now, so page 1 is checked against the
    // text it was printed with.
    EXPECT_TRUE(screen_has(0, p == 0 ? percent : *firsts[p]->title)) << "page " << p + 1;
    EXPECT_TRUE(screen_has(25 + first_blanks, *seconds[p]->title)) << "page " << p + 1;
    for (size_t i = 0; i < 25; ++i) EXPECT_EQ(lines[i].size(), 80u);
    // While printing, the bottom row holds the printing message in place of the key line, and it
    // is printed with the rest of the screen.
    EXPECT_EQ(lines[24], Text(MSG_PRINTING));
    for (size_t i = 25; i < 25 + first_blanks; ++i) EXPECT_EQ(lines[i], "");
    for (size_t i = 50 + first_blanks; i < lines.size(); ++i) EXPECT_EQ(lines[i], "");
  }
  EXPECT_NE(pages[0].find(percent), std::string::npos);
  EXPECT_EQ(Lines(pages[5])[1], Text(MSG_CHANNEL_TITLE));

  // Every screen line is the screen's row as it stood, character for
  // character, row 0 to 24, ten screens.
  EXPECT_EQ(screen_lines, 250u);
  // The message is built only when the expectation fails, so front() is never called on an empty
  // vector.
  EXPECT_TRUE(mismatches.empty()) << "first line unlike its screen row: " << mismatches.front();

  std::vector<int64_t> pauses;
  // Each page of screens pauses after its 50 screen rows and once more at its end, 255 sleeps in
  // all. The blank lines and the channel table add none.
  for (int page = 0; page < 5; ++page) {
    pauses.insert(pauses.end(), 50, PauseMs(programmer::LINE_PAUSE_TICKS));
    pauses.push_back(PauseMs(programmer::PAGE_PAUSE_TICKS));
  }
  EXPECT_EQ(clock.sleeps, pauses);
  for (int t : timeouts) EXPECT_EQ(t, 1);
  EXPECT_EQ(platform::GetLpt1Timeout(), 20);
  EXPECT_EQ(platform::Screen().RowText(24), Text(MSG_KEY_LINE));
  for (const forms::FormRecord* form : firsts) EXPECT_EQ(form->window, platform::NO_WINDOW) << "windows left as found";
}

// The frames' box characters and a degree sign in a title, through a
// printer port (CP437 bytes, every line and page paused) and a spooler or
// file (UTF-8, no pause).
TEST_F(ScreenPrintout, PortGetsCp437PacedAndASpoolerUtf8AtOnce) {
  struct Case {
    bool spooler;
    std::string box, degree;              // as the printer gets them
    std::string other_box, other_degree;  // as it must not
    size_t pauses;
  };
  const Case cases[] = {{false, "\xCD", "\xF8", "═", "°", 5 * (50 + 1)},
                        {true, "═", "°", "\xCD", "\xF8", 0}};
  // The literal below is split before the C because a hex escape takes in every hex digit that
  // follows, and C is one.
  const std::string title = *pf::key_function_form->title;
  *pf::key_function_form->title = "Cab 21\xF8" "C";
  std::vector<size_t> lines;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spooler ? "spooler" : "port");
    FakePrinter fresh;
    if (c.spooler) fresh.ActAsSpooler();
    platform::SetPrinterFactory(fresh.Factory());
    // The clock belongs to the fixture and is shared by both cases, so the first case's pauses
    // must go before the second is counted.
    clock.sleeps.clear();
    ASSERT_TRUE(session.Run([] { programmer::print_all_screens(); }));
    ASSERT_EQ(fresh.Jobs().size(), 2u);
    EXPECT_EQ(fresh.Jobs()[0], "\r\n") << "the printer check's line";
    const std::string job = fresh.Jobs()[1];
    EXPECT_NE(job.find(c.box + c.box + c.box), std::string::npos);
    EXPECT_NE(job.find("Cab 21" + c.degree + "C"), std::string::npos);
    // In UTF-8 the double line is E2 95 90 and the degree sign C2 B0. Neither contains its CP437
    // byte, CD or F8, so a hit here means that text went out in the wrong encoding.
    EXPECT_EQ(job.find(c.other_box), std::string::npos);
    EXPECT_EQ(job.find(c.other_degree), std::string::npos);
    EXPECT_EQ(std::count(job.begin(), job.end(), '\f'), 6);
    lines.push_back(Lines(job).size());
    EXPECT_EQ(clock.sleeps.size(), c.pauses);
  }
  *pf::key_function_form->title = title;
  EXPECT_EQ(lines[0], lines[1]) << "the same lines either way";
  EXPECT_TRUE(shown.empty());
}

TEST_F(ScreenPrintout, FaultStopsAtTheFirstFailedLine) {
  printer.FailAt(FakePrinter::Op::Write, 30);  // the check, then line 29 of page 1
  ASSERT_TRUE(session.Run([] { programmer::print_all_screens(); }));
  EXPECT_EQ(Shown(MSG_PRINTER_NOT_CONNECTED), 1u);
  // The check's line, 25 rows, 2 blank lines and row 0 of the second screen make 29 good writes;
  // the 30th fails, gets no pause, and nothing follows it.
  EXPECT_EQ(printer.Writes(), 30);
  EXPECT_EQ(printer.Closes(), 2);
  // 25 rows of the first screen, its 2 blank lines (no pause), row 0 of
  // the second screen: 26 pauses.
  EXPECT_EQ(clock.sleeps, std::vector<int64_t>(26, PauseMs(programmer::LINE_PAUSE_TICKS)));
  EXPECT_EQ(platform::GetLpt1Timeout(), 20);
  EXPECT_EQ(platform::Screen().RowText(24), Text(MSG_KEY_LINE));
}

// --- The printout session both programs print in ----------------------------------------

// The faults the handler was told of; it fails each call.
std::vector<uint16_t> handled_faults;
// A plain function, so that the test can later get its address back from the installed handler. It
// cannot capture anything, which is why the codes are kept outside it.
platform::dos::CriticalReply record_fault(uint16_t, uint16_t code, const std::string&) {
  handled_faults.push_back(code);
  return {platform::dos::CriticalAction::Fail, -1};
}

// One path through a printout session: the nth call of op fails with status, and the remaining
// fields are what the session, the handler and the printer must then report.
struct SessionCase {
  const char* name;
  FakePrinter::Op op;  // the check's open, write and close are the first of each
  int nth;
  PrinterStatus status;
  bool ready, printed;
  std::vector<uint16_t> handled;
  std::optional<uint16_t> first_fault;  // only from the printout's open on
  int closes;
};

TEST_F(Printing, SessionEndsEveryPathWithTheTimeOutAtRestAndTheHandlerBack) {
  constexpr uint16_t NOT_READY = platform::dos::CRIT_DRIVE_NOT_READY, WRITE_FAULT = platform::dos::CRIT_WRITE_FAULT;
  // In the first case the 100th write is never reached, so nothing fails. A failed open leaves no
  // job to end, hence one close there. In the last case all three lines are accepted, yet the
  // printout still counts as failed because its close did.
  const SessionCase cases[] = {
      {"printed", FakePrinter::Op::Write, 100, PrinterStatus::WriteFault, true, true, {}, std::nullopt, 2},
      {"check not ready", FakePrinter::Op::Write, 1, PrinterStatus::NotReady, false, false, {NOT_READY}, std::nullopt, 1},
      {"open not ready", FakePrinter::Op::Open, 2, PrinterStatus::NotReady, true, false, {NOT_READY}, NOT_READY, 1},
      {"fault mid-printout", FakePrinter::Op::Write, 3, PrinterStatus::WriteFault, true, false, {WRITE_FAULT}, WRITE_FAULT, 2},
      {"close fault", FakePrinter::Op::Close, 2, PrinterStatus::WriteFault, true, false, {WRITE_FAULT}, WRITE_FAULT, 2},
  };
  for (const SessionCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakePrinter fresh;
    platform::SetPrinterFactory(fresh.Factory());
    fresh.FailAt(c.op, c.nth, c.status);
    timeouts.clear();
    fresh.OnWrite([this](std::string_view) { timeouts.push_back(platform::GetLpt1Timeout()); });
    handled_faults.clear();
    // Installed before the session begins, since this is the handler that the session must leave
    // in place when it ends.
    platform::dos::InstallCriticalErrorHandler(record_fault);
    bool ready = false, printed = false;
    std::optional<uint16_t> first_fault;
    ASSERT_TRUE(session.Run([&] {
      // The session lives only inside this lambda, so its destructor has run before the time-out,
      // the wait box and the handler are checked.
      programmer::PrintoutSession printout;
      ready = printout.Ready();
      printed = printout.Print([](platform::PrinterStream& stream) {
        // Without a buffer each line is a write of its own, so write 3 in the fault case is the
        // line "two".
        stream.SetUnbuffered();
        bool wrote = true;
        // Write stands before the && so that it is called for every line even after a failure. The
        // handler must still hear of just one fault.
        for (const char* line : {"one\n", "two\n", "three\n"}) wrote = stream.Write(line) && wrote;
        return wrote;
      });
      first_fault = printout.FirstFault();
    }));
    EXPECT_EQ(ready, c.ready);
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(first_fault, c.first_fault);
    EXPECT_EQ(handled_faults, c.handled) << "every fault reaches the handler";
    EXPECT_EQ(fresh.Closes(), c.closes) << "every job opened is ended";
    if (c.printed) {
      EXPECT_EQ(fresh.Jobs(), (std::vector<std::string>{"\r\n", "one\r\ntwo\r\nthree\r\n"}));
    }
    for (int t : timeouts) EXPECT_EQ(t, programmer::LPT1_TIMEOUT_WHILE_PRINTING);
    EXPECT_EQ(platform::GetLpt1Timeout(), programmer::LPT1_TIMEOUT_AT_REST);
    EXPECT_FALSE(platform::WaitBoxShown());
    // target() gives null unless the stored callable has exactly this type, so the pointer is
    // checked before it is followed.
    auto* const* handler = platform::dos::InstalledCriticalErrorHandler().target<decltype(&record_fault)>();
    ASSERT_NE(handler, nullptr) << "the handler of before the printout";
    EXPECT_EQ(*handler, &record_fault);
  }
}

// The BIOS tick count starts again from zero at midnight, so a plain difference of two readings
// would go wrong in this wait. The result may be one tick over, but the time slept may not exceed
// the first millisecond by which 28 ticks have passed.
TEST(WaitTicks, SleepsUntilTheTicksHavePassedAcrossMidnight) {
  platform::FakeClock clock(24LL * 3600 * 1000 - 100);  // 100 ms before midnight
  platform::SetClock(&clock);
  const uint16_t waited = programmer::wait_ticks(28);
  EXPECT_GE(waited, 28);
  EXPECT_LE(waited, 29);
  EXPECT_LE(clock.TotalSlept(), PauseMs(28));
  EXPECT_EQ(programmer::wait_ticks(0), 0);
  // The bound is unchanged from before the zero wait, which therefore may not add to it.
  EXPECT_LE(clock.TotalSlept(), PauseMs(28));
  // The clock is local to this test, so the platform must let go of it before it is destroyed.
  platform::SetClock(nullptr);
}

}  // namespace
