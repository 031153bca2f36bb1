// hwselect's frame: start-up and the checks of its code files, the
// questionnaire loop and the exit question, the status line, the
// critical-error handler and the wait on the clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/hwselect.h"
#include "databuild.h"
#include "forms/messages.h"
#include "hwselect/code_files.h"
#include "hwselect/main_loop.h"
#include "hwselect/program_state.h"
#include "platform/boxes.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "screen_session.h"
#include "selector_program.h"

namespace {

using namespace hwselect_catalogue;

namespace dos = platform::dos;
using platform::LK_ENTER;
using platform::ScriptedKeys;
using testsel::Esc;
using testsel::LeaveAnyway;
using testsel::No;
using testsel::SelectorProgramTest;
using testsel::Text;
using testsel::Yes;

// Runs the whole selector with scripted keys in a copy of the work directory and judges it by its
// screens, files and exit status. One batch of keys follows each wait, and the screen at that wait
// is kept, so snapshots[i] is what stood there before batch i of the second argument was typed.
// The later tests call the critical-error handler and the clock wait directly, without the
// program. These share global hooks for messages, handler and clock, which each test must put
// back.
class Selector : public SelectorProgramTest {
 protected:
  // One record byte changed: the stored sum no longer matches.
  void Damage(const std::string& name) {
    // Opening for reading and writing together keeps the contents; opening for output alone would
    // empty the file.
    std::fstream f(work.File(name), std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(0);
    char c = 0;
    f.get(c);
    // A file stream needs a seek between reading and writing, and this one also returns to the
    // byte just read.
    f.seekp(0);
    // Flipping one bit always changes the byte, whatever it was, and leaves the file's length
    // alone. A size check would not notice it.
    f.put(static_cast<char>(c ^ 0x01));
  }
};

TEST_F(Selector, TitleBarShowsTheCodeNumberForASecondThenTheQuestionnaireHasTheScreen) {
  // No first batch, so the first snapshot is the untouched form. Leaving takes three steps: Esc,
  // the choice to leave with questions open, and Yes to the exit question.
  harness::ProgramResult r = Run(nullptr, {Esc, LeaveAnyway, Yes});
  EXPECT_EQ(r.exit_status, 0);
  // The title bar with the selector's code number was presented before the
  // questionnaire.
  bool title_bar = false;
  // Searches the frames and not the snapshots, since the title bar goes away without waiting for a
  // key and so is in no snapshot.
  for (const harness::Snapshot& f : r.frames)
    title_bar = title_bar || f.Text(2, 2, 14) == hwselect::SELECTOR_CODE_NUMBER;
  EXPECT_TRUE(title_bar);
  ASSERT_GE(r.snapshots.size(), 1u);
  const harness::Snapshot& form = r.snapshots[0];
  EXPECT_FALSE(form.Contains(hwselect::SELECTOR_CODE_NUMBER)) << form.Dump();
  // Find gives the row of the text, so 1 also checks where the window stands.
  EXPECT_EQ(form.Find(Text(MSG_FORM_TITLE)), 1) << form.Dump();  // the form's title, at its window's top
  EXPECT_TRUE(form.Contains(Text(MSG_MARKETING_COUNTRY)));
  // Fills the 80 columns of the bottom row exactly, so the spaces count as part of the expected
  // text.
  EXPECT_EQ(form.Row(24), "F1-Help    F2-CODE    F4-EEPROM    F5-FILE    F8-PRINT    F10-VALID    ESC-Exit ");
}

TEST_F(Selector, AtLevelFiveTheStatusLineHasNoEepromLabel) {
  harness::ProgramResult r = Run(nullptr, {Esc, LeaveAnyway, Yes}, {}, 5);
  ASSERT_GE(r.snapshots.size(), 1u);
  // Six spaces take the place of the word EEPROM, which keeps F5 and the labels after it in the
  // same columns as at the other level.
  EXPECT_EQ(r.snapshots[0].Row(24), "F1-Help    F2-CODE    F4-          F5-FILE    F8-PRINT    F10-VALID    ESC-Exit ");
}

// One broken start: the files to remove, the files to damage, and the index of the message that
// must appear.
struct FileFault {
  const char* what;
  std::vector<std::string> missing;
  std::vector<std::string> damaged;
  int message;
};

TEST_F(Selector, AMissingOrDamagedCodeFileEndsTheStartWithItsMessageAndStatusZero) {
  const FileFault faults[] = {
      {"no hware20", {"hware20.dta"}, {}, MSG_NO_CONFIG_FILE},
      {"both missing: hware20 is checked first", {"hware20.dta", "hware12.dta"}, {}, MSG_NO_CONFIG_FILE},
      {"hware20 damaged", {}, {"hware20.dta"}, MSG_DAMAGED_CONFIG_FILE},
      {"no hware12", {"hware12.dta"}, {}, MSG_NO_CODE_FILE},
      {"hware12 damaged after hware20 passed", {}, {"hware12.dta"}, MSG_DAMAGED_CODE_FILE},
  };
  for (const FileFault& f : faults) {
    SCOPED_TRACE(f.what);
    // Brings back a full set of files for each case. Otherwise a file removed in one case would
    // still be missing in the next, and the wrong message would appear.
    work.CopyFrom(WQ_WORK_DIR);
    for (const std::string& name : f.missing) work.Remove(name);
    for (const std::string& name : f.damaged) Damage(name);
    harness::ProgramResult r = Run(nullptr, {Esc});
    EXPECT_EQ(r.exit_status, 0);
    // One wait means one box: with both files missing, the first message ends the start and the
    // second is never shown.
    ASSERT_EQ(r.snapshots.size(), 1u);
    const std::string text = Text(f.message);
    // Looks for the first 30 characters, so the way the box lays out the rest does not matter.
    EXPECT_TRUE(r.snapshots[0].Contains(text.substr(0, 30))) << r.snapshots[0].Dump();
    EXPECT_FALSE(r.snapshots[0].Contains(Text(MSG_FORM_TITLE)));
    EXPECT_FALSE(r.script_ended);
  }
}

// A store of a code cut off between its renames: hware20.dta moved aside
// and the new files waiting. The start puts both files back before it
// checks them, and starts as it would have before the store.
TEST_F(Selector, AStoreCutOffIsUndoneBeforeTheCodeFilesAreChecked) {
  // Both files are read before anything is moved, to have the bytes that must be there again after
  // the start.
  const std::string configs = databuild::read_text_file(work.File("hware20.dta"));
  const std::string codes = databuild::read_text_file(work.File("hware12.dta"));
  std::filesystem::rename(work.File("hware20.dta"), work.File("hware20.~dt"));
  // The 14 extra bytes make the waiting files differ from the old ones. If the start kept the new
  // files instead, the comparisons at the end would fail.
  work.Write("hware20.$dt", configs + std::string(14, '\x01'));
  work.Write("hware12.$dt", codes + std::string(14, '\x01'));
  work.Write("hware.$$J", std::string("11"));
  harness::ProgramResult r = Run(nullptr, {Esc, LeaveAnyway, Yes});
  EXPECT_EQ(r.exit_status, 0);
  ASSERT_FALSE(r.snapshots.empty());
  EXPECT_FALSE(r.snapshots[0].Contains(Text(MSG_NO_CONFIG_FILE).substr(0, 30))) << r.snapshots[0].Dump();
  EXPECT_EQ(databuild::read_text_file(work.File("hware20.dta")), configs);
  EXPECT_EQ(databuild::read_text_file(work.File("hware12.dta")), codes);
  // Undoing includes tidying up: none of the four working files may remain, or the next start
  // would find traces of a store again.
  for (const char* leftover : {"hware20.~dt", "hware20.$dt", "hware12.$dt", "hware.$$J"})
    EXPECT_FALSE(std::filesystem::exists(work.File(leftover))) << leftover;
}

// F1 twice opens the list of keys: it says what the selector's keys do at
// its level, and that the keys it does not use there have no function.
TEST_F(Selector, TheKeysListSaysWhatTheSelectorsKeysDoAtItsLevel) {
  // One level and the lines its key list must hold. A key that is left out of the map is not
  // checked, so F8 and F10 are tested at level 3 alone.
  struct Level {
    int16_t level;
    std::map<std::string, std::string> lines;
  };
  const std::string not_used = "Not used | This key has no function";
  const Level levels[] = {
      {3,
       {{"F2", "Code menu | Find the answers of a hardware code"},
        {"F4", "Send to radio | Send the image of the answers to the radio"},
        {"F7", not_used},
        {"F8", "Print | Print the order information"},
        {"F10", "Check answers | Check the answers and show their hardware code"},
        {"Ctrl-PgUp", not_used},
        {"Ctrl-PgDn", not_used}}},
      {5,
       {{"F2", "Code menu | Find the answers of a code, or save them under a new one"},
        {"F4", not_used},
        {"F7", "Print all codes | Print every hardware code"},
        {"Ctrl-PgUp", not_used},
        {"Ctrl-PgDn", not_used}}},
  };
  // Captures the key by value, because the function it returns runs later, after this call has
  // ended.
  auto key = [](int logical) { return [logical](ScriptedKeys& k) { k.Logical(logical); }; };
  for (const Level& c : levels) {
    SCOPED_TRACE(c.level);
    // The first help key is the opening batch and the second opens the list. The page keys then
    // bring the rest into view, since the lines are gathered from all snapshots together.
    harness::ProgramResult r = Run(key(platform::LK_HELP), {key(platform::LK_HELP), key(platform::LK_PGDN),
                                                            key(platform::LK_PGDN), key(platform::LK_PGDN),
                                                            key(platform::LK_PGDN), key(platform::LK_PGDN)},
                                   {}, c.level);
    const std::map<std::string, std::string> keys = harness::KeysListLines(r.snapshots);
    for (const auto& [name, line] : c.lines) {
      // Stops here with the last screen when a key is missing; at() would otherwise throw without
      // saying what was shown.
      ASSERT_TRUE(keys.count(name)) << name << r.snapshots.back().Dump();
      EXPECT_EQ(keys.at(name), line);
    }
  }
}

// The code field shows a code only while it is the answers' own: Germany's
// code entered, then the country changed to Spain in the form.
TEST_F(Selector, ChangingAnAnswerInTheFormTakesTheCodeAway) {
  // F2 opens the code menu, Enter takes its first entry, and the code is typed. Esc returns to the
  // form, Enter opens the country list on Germany, and one Down reaches Spain, the next item.
  harness::ProgramResult r = Run(
      [](ScriptedKeys& k) { k.Logical(platform::LK_F2); },
      {[](ScriptedKeys& k) { k.Logical(LK_ENTER); },
       [](ScriptedKeys& k) { k.Text("847000304464").Logical(LK_ENTER); }, Esc,
       [](ScriptedKeys& k) { k.Logical(LK_ENTER); },
       [](ScriptedKeys& k) { k.Logical(platform::LK_DOWN).Logical(LK_ENTER); }});
  ASSERT_GE(r.snapshots.size(), 6u);
  // Shows that the code was there before the change; without this, its absence two snapshots later
  // would prove nothing.
  EXPECT_TRUE(r.snapshots[3].Contains("8470 003 04464")) << r.snapshots[3].Dump();
  EXPECT_TRUE(r.snapshots[3].Contains("Germany")) << r.snapshots[3].Dump();
  EXPECT_TRUE(r.snapshots[5].Contains("Spain")) << r.snapshots[5].Dump();
  EXPECT_FALSE(r.snapshots[5].Contains("04464")) << r.snapshots[5].Dump();
}

TEST_F(Selector, NoToTheExitQuestionKeepsTheAnswersAndYesEndsWithStatusZero) {
  // The Marketing Country: the first item, then leave and say no.
  harness::ProgramResult r = Run([](ScriptedKeys& k) { k.Logical(LK_ENTER).Logical(LK_ENTER); },
                                 {Esc, LeaveAnyway, No, Esc, LeaveAnyway, Yes});
  EXPECT_EQ(r.exit_status, 0);
  // One snapshot for each batch: 0 is the form, 1 the warning, 2 the exit question, 3 the form
  // after No, and 4 and 5 the same two questions again.
  ASSERT_EQ(r.snapshots.size(), 6u);
  EXPECT_TRUE(r.snapshots[0].Contains("Marketing Country International"));
  // The edit rebuilt the technical code.
  EXPECT_TRUE(r.snapshots[0].Contains("Tech Code   00 ----- ---- --- -----0")) << r.snapshots[0].Dump();
  // Leaving with questions unanswered asks first, then the exit question.
  EXPECT_TRUE(r.snapshots[1].Contains("17 fields must be filled in")) << r.snapshots[1].Dump();
  EXPECT_TRUE(r.snapshots[2].Contains(Text(MSG_EXIT_QUESTION))) << r.snapshots[2].Dump();
  EXPECT_TRUE(r.snapshots[3].Contains("Marketing Country International"));
  EXPECT_FALSE(r.snapshots[3].Contains(Text(MSG_EXIT_QUESTION)));
}

TEST_F(Selector, F10CountsTheUnansweredQuestions) {
  // The first Esc closes the box with the count and the second leaves the form, so there is one
  // batch more than in a plain exit.
  harness::ProgramResult r = Run([](ScriptedKeys& k) { k.Logical(platform::LK_F10); }, {Esc, Esc, LeaveAnyway, Yes});
  EXPECT_EQ(r.exit_status, 0);
  ASSERT_GE(r.snapshots.size(), 1u);
  EXPECT_TRUE(r.snapshots[0].Contains("There are 18 unanswered questions.")) << r.snapshots[0].Dump();
}

// Every question its first answer, as the pick lists give them.
void AnswerEveryQuestion(ScriptedKeys& k) {
  // The first Enter opens a list, the second takes its top item, and the cursor goes on to the
  // next question. It passes over the two display fields, so 18 rounds are enough.
  for (int i = 0; i < 18; ++i) k.Logical(LK_ENTER).Logical(LK_ENTER);
}

TEST_F(Selector, F4SendsTheImageOnlyAtLevelsThreeAndFour) {
  // Points the serial port at a path that does not exist, so a send always ends in the same
  // message, whatever the machine has connected.
  setenv("ZLP_COM1", work.File("no-such-lead").c_str(), 1);
  for (int16_t level : {3, 4, 5}) {
    SCOPED_TRACE(level);
    // At level 5 F4 opens no box, so one Esc fewer is needed. The warning about open questions is
    // missing at each level because all were answered.
    harness::ProgramResult r = Run(
        [](ScriptedKeys& k) {
          AnswerEveryQuestion(k);
          k.Logical(platform::LK_F4);
        },
        level == 5 ? std::vector<std::function<void(ScriptedKeys&)>>{Esc, Yes}
                   : std::vector<std::function<void(ScriptedKeys&)>>{Esc, Esc, Yes},
        {}, level);
    EXPECT_EQ(r.exit_status, 0);
    ASSERT_GE(r.snapshots.size(), 1u);
    // No lead: a send shows that the mobile does not answer.
    EXPECT_EQ(r.snapshots[0].Contains("No data is being received"), level != 5) << r.snapshots[0].Dump();
    EXPECT_TRUE(r.snapshots[0].Contains("Tech Code   00 SE011 1100 000 000000"));
  }
  // The variable belongs to the test process and would otherwise reach the programs that later
  // tests start.
  unsetenv("ZLP_COM1");
}

TEST_F(Selector, AtLevelFiveF7PrintsEveryCodeAndTheCodeMenuOffersSaving) {
  const std::string printer = work.File("lpt1.out");
  setenv("ZLP_LPT1", printer.c_str(), 1);
  for (int16_t level : {3, 5}) {
    SCOPED_TRACE(level);
    // Removes the printout of the level before, so what is read below comes from this run.
    work.Remove("lpt1.out");
    harness::ProgramResult r = Run(
        [](ScriptedKeys& k) {
          // Pressed at both levels. At level 3 it must do nothing, and F2 then still opens the
          // menu from the form.
          k.Logical(platform::LK_F7);
          k.Logical(platform::LK_F2);
        },
        {Esc, Esc, LeaveAnyway, Yes}, {}, level);
    EXPECT_EQ(r.exit_status, 0);
    ASSERT_GE(r.snapshots.size(), 1u);
    EXPECT_TRUE(r.snapshots[0].Contains(Text(MSG_ENTER_CODE))) << r.snapshots[0].Dump();
    EXPECT_EQ(r.snapshots[0].Contains(Text(MSG_SAVE_CONFIGURATION)), level == 5);
    // If nothing was printed there may be no file. The stream then gives an empty string, in which
    // neither text is found, as level 3 requires.
    std::ifstream in(printer, std::ios::binary);
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(printed.find("All KXN4's and Technical Codes printout.") != std::string::npos, level == 5) << printed;
    // The Germany configuration of the code files, with its serial.
    EXPECT_EQ(printed.find(" 8470 003 04464         03SE0111100000000000 ") != std::string::npos, level == 5)
        << printed;
  }
  unsetenv("ZLP_LPT1");
}

// --- The critical-error handler ---------------------------------------------------------

class SelectorHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::SetMessageCatalogue(hwselect::HWSELECT_MESSAGES, hwselect::HWSELECT_MESSAGES_COUNT);
    platform::SetMessageLookup([](int16_t n) { return std::string(forms::GetMessage(n)); });
    // Called when the code under test wants a key and none is waiting. It keeps the screen,
    // supplies Esc and returns true to carry on, so `shown` gets one entry for each wait.
    session.Keys().SetOnEmpty([this] {
      shown.push_back(session.Now());
      session.Keys().Logical(platform::LK_ESC);
      return true;
    });
  }
  // Puts back the globals the tests change. The probing flag matters most, as a value left at 1
  // would change the handler's answer to a printer fault.
  void TearDown() override {
    hwselect::printer_test_active = 0;
    platform::SetMessageLookup(nullptr);
    forms::SetMessageCatalogue(nullptr, 0);
  }
  harness::ScreenSession session;
  std::vector<harness::Snapshot> shown;
};

struct Fault {
  // The rows with 0x8000 are device faults and the others disk faults. The same code means
  // different things in the two groups, so the handler needs both values.
  uint16_t word;
  uint16_t code;
  // Decides between the two rows for device code 2: while probing, the message is shown and the
  // reply is 2; otherwise nothing is shown and the reply is 1.
  int16_t probing;  // printer_test_active
  int message;      // -1 none
  // Most rows expect -1, but an unknown device error replies 0, which callers must not read as
  // success.
  int reply_code;
};

TEST_F(SelectorHandler, EveryFaultFailsTheCallAfterItsMessage) {
  const Fault faults[] = {
      {0x0100, 0, 0, MSG_WRITE_PROTECTED, -1},    {0x0000, 4, 0, MSG_READ_ERROR, -1},
      {0x0000, 8, 0, MSG_READ_ERROR, -1},         {0x0100, 12, 0, MSG_GENERAL_FAILURE, -1},
      {0x0000, 7, 0, MSG_UNKNOWN_DISK_ERROR, -1}, {0x8000, 2, 1, MSG_PRINTER_NOT_CONNECTED, 2},
      {0x8000, 2, 0, -1, 1},                      {0x8000, 9, 0, MSG_OUT_OF_PAPER, -1},
      {0x8000, 10, 0, MSG_NOT_ON_LINE, -1},       {0x8000, 3, 0, MSG_UNKNOWN_DEVICE_ERROR, 0},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(testing::Message() << std::hex << f.word << " code " << f.code << " probing " << f.probing);
    // The hook keeps adding to this list, so it is emptied to count the boxes of this fault alone.
    shown.clear();
    hwselect::printer_test_active = f.probing;
    dos::CriticalReply reply = hwselect::on_selector_critical_error(f.word, f.code, "X");
    EXPECT_EQ(reply.action, dos::CriticalAction::Fail);
    EXPECT_EQ(reply.code, f.reply_code);
    if (f.message < 0) {
      EXPECT_TRUE(shown.empty());
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    const std::string text = Text(f.message);
    // Compares the message's first line, since a line break in the text is not a character on the
    // screen. Without a break, find gives npos and the whole text is used.
    EXPECT_TRUE(shown[0].Contains(text.substr(0, text.find('\n')))) << shown[0].Dump();
  }
}

// Once its key is read the console text is gone: the questionnaire under
// it is back, on the display too.
TEST_F(SelectorHandler, DriveNotReadyAsksOnTheConsoleForAKey) {
  platform::PutScreenText(20, 0, "Marketing Country     International    Frequency Band", platform::CLASS_LABEL);
  platform::PutScreenText(21, 0, "Control Head          Standard         Mute", platform::CLASS_LABEL);
  // The console writes from the cursor, so this makes the handler's text land on the two rows just
  // filled.
  platform::SetScreenCursor(20, 0);
  // Sends the rows to the display; the picture taken next is of the display and would not have
  // them otherwise.
  platform::FlushScreen();
  const harness::Snapshot before = harness::TakeSnapshot(session.Display().Shown());
  dos::CriticalReply reply = hwselect::on_selector_critical_error(0x0000, 2, "A:");
  EXPECT_EQ(reply.action, dos::CriticalAction::Fail);
  EXPECT_EQ(reply.code, -1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text(20, 0, 33), " Drive not ready! - Insert disk. ");
  const harness::Snapshot after = harness::TakeSnapshot(session.Display().Shown());
  EXPECT_FALSE(after.Contains("Press a key")) << after.Dump();
  // Row 22 was blank before. It is compared too, so text that ran on below the two filled rows
  // must also be gone.
  for (int row : {20, 21, 22}) EXPECT_EQ(after.Row(row), before.Row(row)) << row;
}

TEST_F(SelectorHandler, AFailedCallWithCodeZeroStillFailsInTheFileLayer) {
  dos::InstallCriticalErrorHandler(hwselect::on_selector_critical_error);
  // The same fault that gives reply code 0 in the table above. The call must still return
  // non-zero, so failure has to follow from the action and not from the code.
  EXPECT_NE(dos::RaiseCriticalError(0x8000, 3, "LPT1"), 0);
  EXPECT_EQ(dos::LastCriticalErrorCode(), 0);
  // The handler is global to the process and would otherwise answer the faults of later tests.
  dos::InstallCriticalErrorHandler(nullptr);
}

// --- Waiting on the clock ---------------------------------------------------------------

struct Wait {
  // Positive values are whole seconds and negative ones hundredths: 3 waits 3000 ms, and -5 waits
  // 50 ms.
  int16_t n;
  int64_t start_ms;  // of the day
  int64_t slept_ms;  // at least
  // Allows one hundredth more than the wait itself, the step in which the clock is read; a wait of
  // 0 may not sleep at all.
  int64_t at_most_ms;
};

TEST(WaitByClock, CountsHundredthsAcrossTheChangeOfSecond) {
  // The starts near the end of a second test the wrap. From 990 ms the hundredths stand at 99, and
  // five later they read 4, so a plain comparison of the two numbers would go wrong.
  const Wait waits[] = {
      {0, 0, 0, 0},
      {1, 950, 1000, 1010},  // from hundredths 95, across the second
      {1, 0, 1000, 1010},
      {-5, 990, 50, 60},
      {3, 500, 3000, 3010},
  };
  for (const Wait& w : waits) {
    SCOPED_TRACE(testing::Message() << "n " << w.n << " from " << w.start_ms);
    platform::FakeClock clock(9 * 3600 * 1000 + w.start_ms);
    platform::SetClock(&clock);
    hwselect::wait_by_clock(w.n);
    EXPECT_GE(clock.TotalSlept(), w.slept_ms);
    EXPECT_LE(clock.TotalSlept(), w.at_most_ms);
    // Unhooks the clock before it goes out of scope at the end of the pass, as the platform holds
    // a pointer to it.
    platform::SetClock(nullptr);
  }
}

}  // namespace
