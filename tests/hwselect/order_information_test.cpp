// The order information as a job's ".SA" file and on the fake printer,
// the printout of every stored code, the technical code of a key, and
// printer faults before and after the probe, each reported once.
#include "hwselect/order_information.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "databuild.h"
#include "forms/fields.h"
#include "forms/forms.h"
#include "forms/messages.h"
#include "hwselect/all_codes_printout.h"
#include "hwselect/code_files.h"
#include "hwselect/config_key.h"
#include "hwselect/main_loop.h"
#include "hwselect/program_state.h"
#include "hwselect/questionnaire.h"
#include "hwselect/selector_printer.h"
#include "personality/field_values.h"
#include "personality/options.h"
#include "platform/bios.h"
#include "platform/boxes.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "platform/printer_fake.h"
#include "platform/window.h"
#include "program_runner.h"
#include "questionnaire_fixture.h"
#include "screen_session.h"

namespace {

using namespace hwselect;
using F = QuestionField;
using platform::FakePrinter;
using platform::PrinterStatus;
namespace dos = platform::dos;

constexpr ConfigKey GERMANY = {0x03, 0x01, 0x20, 0x11, 0x11, 0, 0, 0, 0, 0, 0};
const std::string GERMANY_TECH_CODE = "03SE0111100000000000";
const std::string NOT_CONNECTED = "Printer not connected!";
const std::string NOT_ON_LINE = "Printer not on line!";

// The order information of GERMANY, lines without their ends: first the
// printout's, then where the ".SA" file differs.
const std::vector<std::string> GERMANY_PRINTOUT = {
    "WQ530 Mobile Order Information.",
    "-------------------------------",
    "",
    "Orthen Hardware KXN4     : 8470 003 04464",
    "Technical Reference Code : 03SE0111100000000000",
    "",
    "Radio Hardware Options",
    "----------------------",
    "",
    "Mobile Configuration     : WQ53010 Local Control.",
    "Marketing Country   : Germany",
    "Frequency Band           : E0 (68-88 MHz)",
    "Channel Spacing          : 12.5 kHz (S)",
    "Frequency Stability      :  5.0 ppm, -10 to +60 deg C",
    "CTCSS Signalling         : Not fitted",
    "Selcall Signalling       : Not fitted",
    "RF Power                 : 1 - 25 Watts VHF",
    "Noise Blanker            : Not Fitted",
    "",
    "Ancilliary Hardware Options",
    "-----------------------------",
    "",
    "Installation type        : No Installation Kit",
    "Microphone type          : Not Required",
    "Speaker type             : Not Required",
    "Equipment Label          : Orthen Label",
    "Power Switch             : Standard Connection",
    "Systems                  : Not fitted",
    "Mute                     : Variable",
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\r\n";
  return s;
}

std::vector<std::string> GermanyFile() {
  std::vector<std::string> lines = GERMANY_PRINTOUT;
  lines[3] = "Orthen Hardware KXN4     : 8403 003 04464";
  lines[11] = "Frequency Band           : E0";
  lines[27] = "Systems                  : Not Fitted";
  lines.erase(lines.begin() + 10);  // no country line
  return lines;
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(bytes.substr(start, at - start));
  lines.push_back(bytes.substr(start));
  return lines;
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class OrderInformation : public testsel::QuestionnaireTest {
 protected:
  OrderInformation() {
    dos::SetDriveMap({drive.Path(), "", ""});
    dos::InstallCriticalErrorHandler(on_selector_critical_error);
    platform::SetPrinterFactory(printer.Factory());
    printer.OnWrite([this](std::string_view) {
      timeouts.push_back(platform::GetLpt1Timeout());
      test_active.push_back(printer_test_active);
    });
    // Every box the routine waits in is kept and left with Esc.
    session.Keys().SetOnEmpty([this] {
      shown.push_back(session.Now());
      session.Keys().Logical(platform::LK_ESC);
      return true;
    });
  }
  ~OrderInformation() override {
    platform::ResetPrinter();
    dos::InstallCriticalErrorHandler(nullptr);
  }

  static int OptionCount(F f) {
    int n = 0;
    for (const platform::ListItem* item = Field(f).ListVal()->list.head; item; item = item->next) ++n;
    return n;
  }
  size_t Shown(const std::string& text) const {
    return static_cast<size_t>(
        std::count_if(shown.begin(), shown.end(), [&](const harness::Snapshot& s) { return s.Contains(text); }));
  }
  void Run(void (*routine)()) {
    ASSERT_TRUE(session.Run(routine));
    EXPECT_FALSE(platform::WaitBoxShown());
    EXPECT_EQ(platform::GetLpt1Timeout(), 20);
    for (int t : timeouts) EXPECT_EQ(t, 1) << "the time-out byte while printing";
  }
  // The printed job after the probe's.
  std::string Printout() const {
    const std::vector<std::string> jobs = printer.Jobs();
    EXPECT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs.empty() ? "" : jobs[0], "\r\n") << "the probe";
    return jobs.size() < 2 ? "" : jobs[1];
  }
  std::string WriteSa(const std::string& tech_code, uint32_t serial) {
    EXPECT_EQ(write_order_text_file("ORDER.SA", tech_code, serial), 0);
    return ReadHostFile(drive.File("ORDER.SA"));
  }

  FakePrinter printer;
  std::vector<int> timeouts;
  std::vector<int16_t> test_active;
  std::vector<harness::Snapshot> shown;
};

// --- The order information -------------------------------------------------------------

TEST_F(OrderInformation, PrintoutOfAKnownConfigurationIsByteForByte) {
  WriteCodeFiles({{GERMANY, 4464}});
  apply_config_key(GERMANY);
  Run(print_order_information);
  EXPECT_TRUE(shown.empty()) << shown.front().Dump();
  EXPECT_EQ(Printout(), Joined(GERMANY_PRINTOUT) + "\f");
  ASSERT_GE(test_active.size(), 2u);
  EXPECT_EQ(test_active.front(), 1) << "the probe";
  EXPECT_EQ(std::count(test_active.begin(), test_active.end(), 0), std::ssize(test_active) - 1) << "the printout";
  EXPECT_EQ(printer_test_active, 0);
}

TEST_F(OrderInformation, TextFileHasTheCountryInTheCodeAndCrLfLineEnds) {
  apply_config_key(GERMANY);
  ASSERT_EQ(TechCode(), GERMANY_TECH_CODE);
  EXPECT_EQ(WriteSa(TechCode(), 4464), Joined(GermanyFile()));
  EXPECT_EQ(printer.Opens(), 0);
}

TEST_F(OrderInformation, TextFileReplacesAnOldOneAndFailsWhereItCannotBeMade) {
  drive.Write("ORDER.SA", std::string(4000, 'x'));
  EXPECT_EQ(WriteSa(GERMANY_TECH_CODE, 40000), Joined([] {
              std::vector<std::string> lines = GermanyFile();
              lines[3] = "Orthen Hardware KXN4     : 8403 003 40000";
              return lines;
            }()));
  EXPECT_EQ(write_order_text_file("NOJOB\\ORDER.SA", GERMANY_TECH_CODE, 1), 1);
}

TEST_F(OrderInformation, ConfigurationWithoutACodePrintsInvalidInBothCodeLines) {
  WriteCodeFiles({{GERMANY, 4464}});
  apply_config_key(GERMANY);
  Answer(F::COUNTRY, 1);  // England: no code has it
  Run(print_order_information);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].Contains("You have selected an invalid hardware")) << shown[0].Dump();
  const std::vector<std::string> lines = Lines(Printout());
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[3], "Orthen Hardware KXN4     : Invalid Hardware Configuration");
  EXPECT_EQ(lines[4], "Technical Reference Code : Invalid Hardware Configuration");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[10], "Marketing Country   : England");
}

TEST_F(OrderInformation, UnansweredQuestionsShowTheirCountAndPrintNothing) {
  apply_config_key(GERMANY);
  Field(F::CTCSS).state |= forms::FIELD_STATE_BLANK;
  Field(F::MUTE).state |= forms::FIELD_STATE_BLANK;
  Run(print_order_information);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].Contains("There are 2 unanswered")) << shown[0].Dump();
  EXPECT_EQ(printer.Opens(), 0);
}

struct ValueCase {
  F field;
  int option;
  size_t file_line;  // the line in the ".SA" file; the printout's is one on
  std::string text;
};

TEST_F(OrderInformation, AnswersGiveTheirValueTextsInFileAndPrintout) {
  const ValueCase cases[] = {
      {F::CTCSS, 3, 13, "CTCSS Signalling         : Encode/Decode with 180 deg. RTB"},
      {F::CTCSS, 4, 13, "CTCSS Signalling         : Encode/Decode with 120 deg. RTB"},
      {F::RF_POWER, 2, 15, "RF Power                 : 1 - 6 Watts UHF"},
      {F::RF_POWER, 5, 15, "RF Power                 : 1 - 6 Watts VHF"},
      {F::STABILITY, 5, 12, "Frequency Stability      : 10.0 ppm, -30 to +60 deg C (XTAL HTR)"},
      {F::SPACING, 3, 11, "Channel Spacing          : 30.0 kHz (X)"},
      {F::MICROPHONE, 1, 22, "Microphone type          : Standard Fist Microphone"},
      {F::MUTE, 1, 27, "Mute                     : Fixed"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    apply_config_key(GERMANY);
    Answer(c.field, c.option);
    WriteCodeFiles({{Key(), 7}});
    const std::vector<std::string> file = Lines(WriteSa(TechCode(), 7));
    ASSERT_EQ(file.size(), 29u) << "28 lines, each with its end";
    EXPECT_EQ(file[c.file_line], c.text);

    const size_t before = printer.Jobs().size();
    Run(print_order_information);
    ASSERT_EQ(printer.Jobs().size(), before + 2);
    const std::vector<std::string> printed = Lines(printer.Jobs().back());
    ASSERT_EQ(printed.size(), 30u);
    EXPECT_EQ(printed[c.file_line + 1], c.text);
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(OrderInformation, BandsAndCountriesOfThePrintout) {
  apply_config_key(GERMANY);
  Answer(F::BAND, 6);     // T4
  Answer(F::COUNTRY, 6);  // Australia
  WriteCodeFiles({{Key(), 7}});
  Run(print_order_information);
  const std::vector<std::string> lines = Lines(Printout());
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[10], "Marketing Country   : Australia");
  EXPECT_EQ(lines[11], "Frequency Band           : T4 (425-450 MHz)");
}

TEST_F(OrderInformation, TechCodeCharacterOutsideItsListGivesNoTextAndNoLineEnd) {
  std::string code = GERMANY_TECH_CODE;
  code[9] = '7';  // no such CTCSS
  const std::vector<std::string> lines = Lines(WriteSa(code, 4464));
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines[13], "CTCSS Signalling         : Selcall Signalling       : Not fitted");
}

// --- Every code ------------------------------------------------------------------------

TEST_F(OrderInformation, AllCodesOfAFileHoldingOnlyItsTrailer) {
  WriteCodeFiles({});
  Run(print_all_hardware_codes);
  EXPECT_EQ(Printout(), "All KXN4's and Technical Codes printout.\r\n" + std::string(40, '-') + "\r\n\r\n\f");
}

TEST_F(OrderInformation, AllCodesPrintsARecordALine) {
  ConfigKey selcall = GERMANY, microphone = GERMANY, no_country = GERMANY;
  selcall[5] = 0x03;
  microphone[6] = 0x03;
  no_country[0] = 0xFF;
  WriteCodeFiles({{GERMANY, 4464}, {selcall, 40000}, {microphone, 12}, {no_country, 13}});
  Run(print_all_hardware_codes);
  const std::vector<std::string> lines = Lines(Printout());
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[3], " 8470 003 00012         03SE0111100030000000 ");
  EXPECT_EQ(lines[4], " 8470 003 00013         ??SE0111100000000000 ");
  EXPECT_EQ(lines[5], " 8470 003 04464         03SE0111100000000000 ");
  EXPECT_EQ(lines[6], " 8470 003 40000         03SE0111103000000000 ");
  EXPECT_EQ(lines[6][24 + 10], '3') << "selcall 3 at position 10";
  EXPECT_EQ(lines[3][24 + 12], '3') << "microphone 3 at position 12";
  EXPECT_EQ(lines[7], "\f");
}

TEST_F(OrderInformation, AllCodesWithoutTheCodeFileDoesNothing) {
  ASSERT_TRUE(session.Run(print_all_hardware_codes));
  EXPECT_EQ(printer.Opens(), 0);
  EXPECT_TRUE(shown.empty());
}

TEST_F(OrderInformation, TechCodeOfAKeyMarksValuesOutOfRange) {
  struct KeyCase {
    ConfigKey key;
    std::string code;
  };
  const KeyCase cases[] = {
      {GERMANY, GERMANY_TECH_CODE},
      {{0x06, 0x04, 0x74, 0x66, 0x32, 0x53, 0x56, 0x31, 0x21, 0x11, 0}, "06XW466325356312111" "0"},
      {{0xFF, 0x05, 0x99, 0x07, 0x43, 0x64, 0x67, 0x42, 0x32, 0x22, 0}, "???????????????????0"},
      {{0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0}, "00?E0????00000000000"},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(tech_code_of_key(c.key), c.code);
}

// The key of the answers gives the answers' TechCode: GERMANY with the
// last option of one question.
TEST_F(OrderInformation, TechCodeOfTheAnswersKeyIsTheAnswersTechCode) {
  struct LastOptionCase {
    F field;
    std::string code;
  };
  const LastOptionCase cases[] = {
      {F::COUNTRY, "06SE0111100000000000"},          {F::BAND, "03SW4111100000000000"},
      {F::SPACING, "03XE0111100000000000"},          {F::STABILITY, "03SE0611100000000000"},
      {F::RF_POWER, "03SE0161100000000000"},         {F::CTCSS, "03SE0111140000000000"},
      {F::SELCALL, "03SE0111102000000000"},          {F::VERSION, "03SE0111200000000000"},
      {F::INSTALLATION_KIT, "03SE0111100100000000"}, {F::MICROPHONE, "03SE0111100010000000"},
      {F::SPEAKER, "03SE0111100001000000"},          {F::NOISE_BLANKER, "03SE0111100000100000"},
      {F::SYSTEMS, "03SE0111100000000100"},          {F::MUTE, "03SE0111100000000010"},
  };
  for (const LastOptionCase& c : cases) {
    apply_config_key(GERMANY);
    Answer(c.field, OptionCount(c.field) - 1);
    SCOPED_TRACE(field_index(c.field));
    EXPECT_EQ(TechCode(), c.code);
    EXPECT_EQ(tech_code_of_key(Key()), c.code);
  }
}

// --- Printer faults --------------------------------------------------------------------

TEST_F(OrderInformation, NoPrinterShowsNotConnectedOnceAndPrintsNothing) {
  WriteCodeFiles({{GERMANY, 4464}});
  apply_config_key(GERMANY);
  for (auto routine : {print_order_information, print_all_hardware_codes}) {
    shown.clear();
    FakePrinter absent;
    platform::SetPrinterFactory(absent.Factory());
    absent.FailAt(FakePrinter::Op::Open, 1);
    Run(routine);
    EXPECT_EQ(absent.Opens(), 1) << "no printout after a failed probe";
    EXPECT_EQ(absent.Printed(), "");
    EXPECT_EQ(Shown(NOT_CONNECTED), 1u);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(printer_test_active, 0);
  }
}

struct FaultCase {
  const char* name;
  FakePrinter::Op op;
  PrinterStatus status;
  const std::string* message;
};

TEST_F(OrderInformation, PrinterFailingAfterTheProbeIsReportedOnce) {
  const FaultCase cases[] = {
      // Not ready after the probe: the handler is quiet, the printout says it.
      {"open fails", FakePrinter::Op::Open, PrinterStatus::NotReady, &NOT_CONNECTED},
      {"write not ready", FakePrinter::Op::Write, PrinterStatus::NotReady, &NOT_CONNECTED},
      {"spooler fails at close", FakePrinter::Op::Close, PrinterStatus::NotReady, &NOT_CONNECTED},
      // The handler has said it: not again.
      {"write fault", FakePrinter::Op::Write, PrinterStatus::WriteFault, &NOT_ON_LINE},
      {"close fault", FakePrinter::Op::Close, PrinterStatus::WriteFault, &NOT_ON_LINE},
  };
  WriteCodeFiles({{GERMANY, 4464}});
  apply_config_key(GERMANY);
  for (auto routine : {print_order_information, print_all_hardware_codes}) {
    for (const FaultCase& c : cases) {
      SCOPED_TRACE(c.name);
      shown.clear();
      FakePrinter failing;
      platform::SetPrinterFactory(failing.Factory());
      failing.FailAt(c.op, 2, c.status);
      Run(routine);
      EXPECT_EQ(Shown(*c.message), 1u);
      EXPECT_EQ(shown.size(), 1u);
      EXPECT_EQ(failing.Closes(), c.op == FakePrinter::Op::Open ? 1 : 2);
    }
  }
}

TEST_F(OrderInformation, HandlerReportsAPrinterNotReadyOnlyDuringTheProbe) {
  constexpr uint16_t PRINTER = dos::DEVICE_CHARACTER | dos::DEVICE_WRITE;
  for (int16_t active : {1, 0}) {
    shown.clear();
    printer_test_active = active;
    ASSERT_TRUE(session.Run([] { on_selector_critical_error(PRINTER, dos::CRIT_DRIVE_NOT_READY, "LPT1"); }));
    EXPECT_EQ(Shown(NOT_CONNECTED), active == 1 ? 1u : 0u) << active;
  }
  printer_test_active = 0;
}

TEST_F(OrderInformation, ProbeKeepsTheWaitBoxUpForItsCaller) {
  ASSERT_TRUE(session.Run([] { EXPECT_EQ(check_selector_printer(), 0); }));
  EXPECT_TRUE(platform::WaitBoxShown());
  platform::HideWaitBox();
  EXPECT_EQ(test_active, (std::vector<int16_t>{1}));
  EXPECT_EQ(printer_test_active, 0);
  EXPECT_EQ(printer.Printed(), "\r\n");
}

}  // namespace
