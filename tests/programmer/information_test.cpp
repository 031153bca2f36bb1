// The Information Menu's windows and the application-code dialog, on the
// memory display with scripted keys; the software version comes from a
// simulated radio on the fake port, the plans from the shipped files.
#include <algorithm>

#include "catalogue/radioprog.h"
#include "forms/fields.h"
#include "forms/messages.h"
#include "personality/field_values.h"
#include "personality/form_fields.h"
#include "personality/forms.h"
#include "personality/signal_plan.h"
#include "platform/dos.h"
#include "platform/window.h"
#include "program_fixture.h"
#include "programmer/channel_window.h"
#include "programmer/form_editor.h"
#include "programmer/information.h"
#include "programmer/menus.h"
#include "programmer/rules.h"

namespace {

using namespace radioprog_catalogue;

namespace pf = personality;
using namespace programmer;
using forms::FIELD_OPT_PLAN_FIXED;
using platform::LK_DOWN;
using platform::LK_ENTER;
using platform::LK_ESC;
using platform::ScriptedKeys;
using testprog::Text;
using Factory = pf::FactoryField;
using Hardware = pf::HardwareField;

using Batch = std::function<void(ScriptedKeys&)>;

// The keys are captured by value, so the batch can be stored and played long after the caller's
// list is gone.
Batch Keys(std::vector<uint8_t> logical) {
  return [logical](ScriptedKeys& k) {
    for (uint8_t key : logical) k.Logical(key);
  };
}
// Text and closing key go into the queue together, so the typing causes no waits, and no
// snapshots, of its own.
Batch Typed(std::string text, uint8_t then) {
  return [text, then](ScriptedKeys& k) { k.Text(text).Logical(then); };
}

// Every wait for a key is kept in `shown`; it is answered with the next
// batch, or with Esc once the batches are used up.
class Information : public testprog::RadioFormsTest {
 protected:
  // The base class goes first, as the hooks below build on what it prepares. The handler answers
  // each wait after taking the picture, so shown[i] is the screen that batch i acts on.
  void SetUp() override {
    RadioFormsTest::SetUp();
    connect_personality();
    platform::dos::SetDriveMap({WQ_WORK_DIR, "", ""});
    session.Keys().SetOnEmpty([this] {
      // Esc is supplied without end once the batches are used up, so a routine that ignores it
      // would loop forever. After 20 waits the handler gives up and the run ends.
      if (shown.size() >= 20) return false;  // a routine that never ends
      shown.push_back(session.Now());
      if (next < batches.size()) batches[next++](session.Keys());
      else session.Keys().Logical(LK_ESC);
      return true;
    });
  }
  void TearDown() override {
    // connect_menus fills these callbacks, so they are emptied here before the base class takes
    // its own things down.
    editor_menus() = EditorMenus{};
    platform::dos::SetDriveMap(platform::dos::DriveMapFromEnvironment());
    RadioFormsTest::TearDown();
  }
  // A test may call this twice. Index and snapshots start over, so shown[0] belongs to the newest
  // run.
  void Script(std::vector<Batch> b) {
    batches = std::move(b);
    next = 0;
    shown.clear();
  }
  // Counts screens and not occurrences: a message that stays up during two waits counts as two.
  int CountShowing(const std::string& text) const {
    return static_cast<int>(
        std::count_if(shown.begin(), shown.end(), [&](const harness::Snapshot& s) { return s.Contains(text); }));
  }
  void Choose(forms::FormRecord* form, int field, const std::string& item) {
    forms::ListValue* v = pf::field_of(form, field)->ListVal();
    for (platform::ListItem* it = v->list.head; it; it = it->next)
      if (it->text == item) v->chosen = it;
    // A misspelled item would leave the old choice in place without notice, so the result is read
    // back. The fatal check leaves only this helper; the test itself goes on, marked as failed.
    ASSERT_EQ(pf::option_text(form, field), item);
  }
  // The text of a content row of a window whose frame's top-left corner
  // is (top, left), with a title (two rows) and a border.
  static std::string WindowRow(const harness::Snapshot& s, int top, int left, int row, int width) {
    // Three rows are skipped, one for the border and two for the title, and a border column is
    // dropped on either side. A window at (9, 18) of width 42 has its row 0 on screen row 12, from
    // column 19, 40 cells long.
    return s.Text(top + 3 + row, left + 1, width - 2);
  }

  std::vector<Batch> batches;
  // Index of the batch for the coming wait. Once it equals the number of batches, the handler
  // sends Esc.
  size_t next = 0;
};

// --- The software version --------------------------------------------------------

struct VersionCase {
  // Becomes part of the generated test's name, so it must be unique and made of letters and
  // digits.
  const char* name;
  testradio::ControlCode code;
  const char* shown;
};
// GoogleTest finds this by its signature and uses it in failure messages; without it the struct
// would be printed as raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class SoftwareVersion : public Information, public ::testing::WithParamInterface<VersionCase> {};

// Stale bytes in the receive queue would answer the first read; they are
// dropped before it.
TEST_P(SoftwareVersion, ShowsTheRadiosCodeWithItsPrefix) {
  const VersionCase& c = GetParam();
  // The five digits shown are both halves of the first two bytes and the low half of the third:
  // 0x21, 0x60, 0xF0 gives 21600, and the F is dropped.
  radio.Code() = c.code;
  device.QueueInput({0x06, 0x06, 0x5A});
  // With no batches the first wait is answered with Esc, so a window that closes properly leaves
  // exactly one snapshot.
  Script({});
  session.Run(show_radio_software_version);
  ASSERT_EQ(shown.size(), 1u);
  const harness::Snapshot& s = shown[0];
  EXPECT_EQ(s.Find(Text(MSG_VERSION_TITLE)), 10) << s.Dump();
  EXPECT_EQ(WindowRow(s, 9, 18, 0, 42), " " + Text(MSG_VERSION_LINE_1) + " ") << s.Dump();
  // Prefix and digits make 14 characters. With the 22 before them and the 4 after them the line
  // fills all 40 cells, so the comparison also catches a wrong centring.
  EXPECT_EQ(WindowRow(s, 9, 18, 1, 42), "   the Version Number " + std::string(c.shown) + ".   ") << s.Dump();
  EXPECT_EQ(WindowRow(s, 9, 18, 2, 42).substr(9, Text(MSG_VERSION_LINE_3).size()), Text(MSG_VERSION_LINE_3));
  // One discard, before the first request, has to clear all three stale bytes. A second one could
  // throw away part of a real answer.
  EXPECT_EQ(device.Discards(), 1);
  // The routine has to give the port back when it ends, which the silent radio's test checks for
  // the failing path too.
  EXPECT_FALSE(device.IsOpen());
  EXPECT_FALSE(session.Now().Contains(Text(MSG_VERSION_TITLE)));  // closed again
}

// The 88021 and 23010 programs are shown with the 6120 801 part number.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoftwareVersion,
    ::testing::Values(VersionCase{"HighNibbleOfTheThirdByteIgnored", {0x21, 0x60, 0xF0}, "7741 509 21600"},
                      VersionCase{"LastOfTheFourCodes", {0x22, 0x33, 0x00}, "7741 509 22330"},
                      VersionCase{"MaskSixProgram", {0x88, 0x02, 0x01}, "6120 801 88021"},
                      VersionCase{"UnknownCode", {0x12, 0x34, 0x05}, "6120 801 12345"}),
    [](const ::testing::TestParamInfo<VersionCase>& p) { return std::string(p.param.name); });

TEST_F(Information, ARadioThatDoesNotAnswerGetsOneNoReplyAfterAllThreeReads) {
  // The radio is silent from the first exchange on, so none of the three reads gets an answer.
  radio.Faults().silent_from_exchange = 1;
  Script({});
  session.Run(show_radio_software_version);
  EXPECT_EQ(CountShowing(Text(MSG_NO_REPLY).substr(0, 30)), 1);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(CountShowing(Text(MSG_VERSION_TITLE)), 0);
  // Three request bytes went out, yet a single message was shown: the user is told once, after the
  // last attempt, and not at each one.
  EXPECT_EQ(device.Sent(), (std::vector<uint8_t>{0x1B, 0x1B, 0x1B}));
  EXPECT_FALSE(device.IsOpen());
}

// Only the exit key closes the window.
TEST_F(Information, TheVersionWindowWaitsForTheExitKey) {
  radio.Code() = {0x21, 0x73, 0x00};
  // Enter and 'x' must leave the window open, and the third wait gets the handler's own Esc. That
  // makes three waits, each with the same version on the screen.
  Script({Keys({LK_ENTER}), [](ScriptedKeys& k) { k.Char('x'); }});
  session.Run(show_radio_software_version);
  ASSERT_EQ(shown.size(), 3u);
  for (const harness::Snapshot& s : shown) EXPECT_TRUE(s.Contains("7741 509 21730")) << s.Dump();
}

// --- The hardware summary ----------------------------------------------------------

// Rows 1 to 5 from the Factory form: the values at column 30, the
// hardware serial zero-filled after the prefix, the band's range.
TEST_F(Information, HardwareInfoShowsTheFactoryValues) {
  // 40000 is above 32767, so it would come out negative if the value passed through a signed
  // 16-bit number on its way to the screen.
  pf::set_number(pf::factory_form, Factory::SERIAL_NUMBER, 40000);
  pf::set_number(pf::factory_form, Factory::HARDWARE_CODE, 7);
  pf::set_number(pf::factory_form, Factory::APPLICATION_CODE, 303);
  Choose(pf::factory_form, Factory::CONFIGURATION, "64");
  Choose(pf::factory_form, Factory::BAND, "TM");
  Script({});
  session.Run(show_hardware_info);
  ASSERT_EQ(shown.size(), 1u);
  const harness::Snapshot& s = shown[0];
  const std::string title = Text(MSG_INFO_TITLE) + "    " + Text(MSG_TITLE) + " " + testprog::VERSION;
  EXPECT_EQ(s.Find(title), 7) << s.Dump();
  auto row = [&](int r) { return WindowRow(s, 6, 15, r, 50); };
  auto at = [](int col, const std::string& text) { return std::string(static_cast<size_t>(col), ' ') + text; };
  // Pads to the 48 cells inside a 50-wide window, so the comparisons cover the whole row,
  // including blanks where stray characters could remain.
  auto fit = [](std::string text) {
    text.resize(48, ' ');
    return text;
  };
  EXPECT_EQ(row(0), fit(""));
  // The value starts at column 30: 3 columns of indent, 23 for the label and 4 blanks. The rows
  // below change the number of blanks to suit their own labels.
  EXPECT_EQ(row(1), fit(at(3, "Serial number of radio:") + "    40000")) << s.Dump();
  // The code 7 is filled up to five digits, 00007; the other numbers are shown without leading
  // zeros.
  EXPECT_EQ(row(2), fit(at(3, "Hardware code (KXN4):") + "      8470 003 00007"));
  EXPECT_EQ(row(3), fit(at(3, "Application code:") + "          303"));
  // The configuration appears as a model name and not as the "64" of the form's list.
  EXPECT_EQ(row(4), fit(at(3, "Mobile configuration:  ") + "    WQ53020"));
  EXPECT_EQ(row(5), fit(at(3, "Frequency band of radio:") + "   TM (400-440 MHz)"));
  EXPECT_FALSE(session.Now().Contains(Text(MSG_INFO_TITLE)));
}

struct HardwareCase {
  const char* name;
  // The last two flags matter only together with others: rtb_fitted needs CTCSS and rtb, and
  // correlator needs Selcall in the Enc/Dec mode.
  bool selcall, ctcss, rtb, rtb_fitted, correlator;
  const char* mode;
  const char* selcall_row;  // from column 3
  const char* ctcss_row;
};
void PrintTo(const HardwareCase& c, std::ostream* os) { *os << c.name; }

class HardwareRows : public Information, public ::testing::WithParamInterface<HardwareCase> {};

TEST_P(HardwareRows, SayWhatIsFitted) {
  const HardwareCase& c = GetParam();
  pf::set_toggle(pf::hardware_form, Hardware::SELCALL_FITTED, c.selcall);
  pf::set_toggle(pf::hardware_form, Hardware::CTCSS_FITTED, c.ctcss);
  pf::set_toggle(pf::hardware_form, Hardware::RTB, c.rtb);
  pf::set_toggle(pf::hardware_form, Hardware::RTB_FITTED, c.rtb_fitted);
  pf::set_toggle(pf::hardware_form, Hardware::CORRELATOR_FITTED, c.correlator);
  Choose(pf::factory_form, Factory::SELCALL_MODE, c.mode);
  Script({});
  session.Run(show_hardware_info);
  ASSERT_EQ(shown.size(), 1u);
  auto content = [&](int r) {
    // Drops the indent and the trailing blanks. For a blank row find_last_not_of gives npos, and
    // npos + 1 wraps to 0, so the result is an empty string.
    std::string text = WindowRow(shown[0], 6, 15, r, 50).substr(3);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  };
  // The correlator turns "Enc/Dec" into "High Performance", while a set in the Encode mode keeps
  // its plain wording even with the correlator fitted.
  EXPECT_EQ(content(6), c.selcall_row) << shown[0].Dump();
  // With CTCSS and rtb on, rtb_fitted chooses 120 deg and its absence 180 deg. Without CTCSS the
  // row says "not fitted", even if both other flags are on.
  EXPECT_EQ(content(7), c.ctcss_row);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HardwareRows,
    ::testing::Values(
        HardwareCase{"NothingFitted", false, false, false, false, false, "Enc/Dec", "Selcall hardware not fitted.",
                     "CTCSS hardware not fitted."},
        HardwareCase{"SelcallEncodeOnly", true, true, false, false, true, "Encode",
                     "Selcall hardware fitted:   Encode", "CTCSS hardware fitted."},
        HardwareCase{"EncDecWithoutCorrelator", true, true, true, false, false, "Enc/Dec",
                     "Selcall hardware fitted:   Enc/Dec", "CTCSS hardware fitted with 180 deg RTB."},
        HardwareCase{"EncDecWithCorrelator", true, true, true, true, true, "Enc/Dec",
                     "Selcall hardware fitted:   High Performance", "CTCSS hardware fitted with 120 deg RTB."},
        HardwareCase{"RtbWantedWithoutCtcss", false, false, true, true, false, "Encode",
                     "Selcall hardware not fitted.", "CTCSS hardware not fitted."}),
    [](const ::testing::TestParamInfo<HardwareCase>& p) { return std::string(p.param.name); });

// --- The menu ------------------------------------------------------------------------

// Each item runs and the menu shows again until Esc.
TEST_F(Information, TheMenuRunsItsItemsUntilEsc) {
  radio.Code() = {0x21, 0x60, 0x00};
  // The same Down and Enter open the version window first and the hardware summary second, so the
  // menu has to keep its place on the item last run. The final Enter closes the summary, and the
  // handler's Esc ends the menu.
  Script({Keys({LK_DOWN, LK_ENTER}), Keys({LK_ESC}), Keys({LK_DOWN, LK_ENTER}), Keys({LK_ENTER})});
  session.Run(run_information_menu);
  // Menu, version, menu, summary, menu: five waits in all.
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_TRUE(shown[0].Contains(Text(MSG_INFO_MENU))) << shown[0].Dump();
  for (int n : {MSG_PROGRAM_INFO, MSG_READ_VERSION, MSG_HARDWARE_INFO}) EXPECT_TRUE(shown[0].Contains(Text(n))) << n;
  EXPECT_TRUE(shown[1].Contains("7741 509 21600")) << shown[1].Dump();
  EXPECT_TRUE(shown[3].Contains(Text(MSG_INFO_TITLE))) << shown[3].Dump();
  EXPECT_TRUE(shown[4].Contains(Text(MSG_INFO_MENU)));
  EXPECT_FALSE(session.Now().Contains(Text(MSG_INFO_MENU)));
}

// --- The application code ----------------------------------------------------------

forms::FieldRecord& FactoryField(int f) { return *pf::field_of(pf::factory_form, f); }

// Plan 202 of the shipped files sets and fixes the serial number.
TEST_F(Information, AnAcceptedCodeAppliesItsPlan) {
  // 12 differs from the plan's 400, so the later check shows that the plan replaced the number.
  pf::set_number(pf::factory_form, Factory::SERIAL_NUMBER, 12);
  Script({Typed("202", LK_ENTER)});
  session.Run(enter_application_code);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].Contains(Text(MSG_CODE_DIALOG))) << shown[0].Dump();
  EXPECT_TRUE(shown[0].Contains(Text(MSG_CODE_LABEL)));
  EXPECT_EQ(pf::number_of(pf::factory_form, Factory::APPLICATION_CODE), 202);
  EXPECT_EQ(pf::number_of(pf::factory_form, Factory::SERIAL_NUMBER), 400);
  EXPECT_TRUE(FactoryField(Factory::SERIAL_NUMBER).options & FIELD_OPT_PLAN_FIXED);
  EXPECT_FALSE(session.Now().Contains(Text(MSG_CODE_DIALOG)));

  // Another code takes the marks of the first away.
  Script({Typed("101", LK_ENTER)});
  // The dialog opens with 202 in its field. Typing 101 has to replace that text, not add to it,
  // for the code to end up as 101.
  session.Run(enter_application_code);
  EXPECT_EQ(pf::number_of(pf::factory_form, Factory::APPLICATION_CODE), 101);
  EXPECT_FALSE(FactoryField(Factory::SERIAL_NUMBER).options & FIELD_OPT_PLAN_FIXED);
  EXPECT_EQ(pf::number_of(pf::factory_form, Factory::HARDWARE_CODE), 1234);
  // Plan 101 brings a mark of its own, so clearing the old marks has to happen before the new plan
  // is applied.
  EXPECT_TRUE(FactoryField(Factory::HARDWARE_CODE).options & FIELD_OPT_PLAN_FIXED);
  EXPECT_TRUE(pf::is_on(pf::hardware_form, Hardware::SELCALL_FITTED));
}

// The dialog starts from the current code; Esc keeps it, and a value
// outside the range is refused by the field.
TEST_F(Information, EscOrAValueOutOfRangeLeavesTheCode) {
  pf::set_number(pf::factory_form, Factory::APPLICATION_CODE, 303);
  pf::apply_signalling_plan();
  // The test later expects this mark to survive the Esc, which would mean nothing if plan 303 had
  // not set it, so its absence stops the test here.
  ASSERT_TRUE(pf::field_of(pf::general_channel_form, 5)->options & FIELD_OPT_PLAN_FIXED);
  // The 202 is complete when Esc arrives, but it must be thrown away: neither the code nor the
  // marks of its plan may change.
  Script({Typed("202", LK_ESC)});
  session.Run(enter_application_code);
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(shown[0].Contains("Number :303")) << shown[0].Dump();
  EXPECT_EQ(pf::number_of(pf::factory_form, Factory::APPLICATION_CODE), 303);
  EXPECT_TRUE(pf::field_of(pf::general_channel_form, 5)->options & FIELD_OPT_PLAN_FIXED);

  // The range box: "Restore" brings the old value back.
  Script({Typed("65535", LK_ENTER), Keys({LK_DOWN, LK_ENTER})});
  EXPECT_TRUE(session.Run(enter_application_code));
  ASSERT_GE(shown.size(), 2u);
  EXPECT_TRUE(shown[1].Contains("65,534")) << shown[1].Dump();
  EXPECT_EQ(pf::number_of(pf::factory_form, Factory::APPLICATION_CODE), 303);
}

TEST_F(Information, TheHighestCodeIsAccepted) {
  // The upper limit itself has to pass. It also needs all 16 bits, so a signed number of that size
  // could not hold it.
  Script({Typed("65534", LK_ENTER)});
  session.Run(enter_application_code);
  EXPECT_EQ(pf::number_of(pf::factory_form, Factory::APPLICATION_CODE), 65534);
}

// F2 on the CHANNEL TABLE: the rows the technician edited are stored
// before the code's rules change the table, so the edit stays.
TEST_F(Information, AFrequencyTypedOnTheChannelTableSurvivesFTwo) {
  // Connects F2 to the application-code dialog; without it the key would have no callback to run
  // inside edit_form.
  connect_menus();
  pf::channel_rows[1].rx_valid = 1;
  pf::channel_rows[1].rx_frequency = "06850000";
  apply_option_rules(1);
  // The row was written straight into the table, so the view has to be loaded before the form is
  // opened on it.
  load_channel_rows();
  forms::FormRecord& table = *pf::channel_table_form;
  const int first = first_channel_in_view();
  // Turns channel 1 into a row of the view, whichever channel comes first: row 1 if the view
  // starts at 0, row 0 if it starts at 1.
  const int rx = pf::channel_field_index(1 - first, pf::CH_RX_FREQUENCY);
  platform::SelectWindow(forms::OpenFormWindow(table));
  table.current = static_cast<uint8_t>(rx);
  // The first batch ends the frequency edit, the second presses F2, the third answers the dialog
  // and the last leaves the form. The new frequency exists only in the view until F2 makes the
  // editor store it.
  Script({Typed("07250000", LK_ENTER), Keys({platform::LK_F2}), Typed("303", LK_ENTER), Keys({LK_ESC})});
  session.Run([&] { edit_form(table, 0x36); });
  platform::CloseWindow(table.window);
  table.window = platform::NO_WINDOW;
  EXPECT_EQ(pf::number_of(pf::factory_form, Factory::APPLICATION_CODE), 303);
  // Stores once more after the form is closed. If the view still held an old frequency, this would
  // write it over the table and the next check would fail.
  store_channel_rows();
  EXPECT_EQ(pf::channel_rows[1].rx_frequency, "07250000") << session.Now().Dump();
  // View and table must agree, so the rows also have to be loaded again after the rules have run.
  EXPECT_EQ(*table.fields[static_cast<size_t>(rx)].TextValue(), pf::channel_rows[1].rx_frequency);
}

}  // namespace
