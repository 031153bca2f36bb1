// The Initial Menu's choices and the loop over the form chain, with the
// reads and the chain supplied by the test.
#include "catalogue/radioprog.h"
#include "program_fixture.h"
#include "forms/messages.h"
#include "platform/screen.h"
#include "platform/testing.h"
#include "radio_sim.h"

#include <cstdio>

namespace {

using namespace radioprog_catalogue;

using platform::LK_DOWN;
using platform::LK_ENTER;
using platform::LK_ESC;
using platform::ScriptedKeys;
using testprog::Esc;
using testprog::ProgramTest;
using testprog::Text;

class MainLoop : public ProgramTest {};

void Enter(ScriptedKeys& k) { k.Logical(LK_ENTER); }

TEST_F(MainLoop, CorruptedRadioReadShowsItsMessageAndTheMenuAgain) {
  harness::ProgramResult r = Run(Enter, {Esc, Esc}, {}, [] {
    programmer::startup_parts().transfer_radio_image = [](int) { return 1; };
  });
  EXPECT_EQ(r.exit_status, 0);
  ASSERT_EQ(r.snapshots.size(), 2u);
  EXPECT_TRUE(r.snapshots[0].Contains(Text(MSG_CORRUPTED).substr(0, 40))) << r.snapshots[0].Dump();
  EXPECT_TRUE(r.snapshots[1].Contains(Text(MSG_INITIAL_MENU)));
}

TEST_F(MainLoop, NoReplyShowsItsMessage) {
  harness::ProgramResult r = Run(Enter, {Esc, Esc}, {}, [] {
    programmer::startup_parts().transfer_radio_image = [](int) { return 2; };
  });
  ASSERT_GE(r.snapshots.size(), 1u);
  EXPECT_TRUE(r.snapshots[0].Contains(Text(MSG_NO_REPLY).substr(0, 40))) << r.snapshots[0].Dump();
}

// The read from the Initial Menu over a pseudo-terminal whose radio hangs
// up part-way: MSG_NO_REPLY, with the reason under it, and the menu again.
TEST_F(MainLoop, AHangUpDuringTheReadShowsNoReplyWithTheReason) {
  harness::ProgramResult r = Run(Enter, {Esc, Esc}, {}, [] {
    testradio::SimulatedRadio radio;
    radio.Faults().hang_up_at_exchange = 20;
    // Serves the program's process until it ends.
    static std::unique_ptr<testradio::PtyRadio> pty;
    pty = testprog::StartPtyRadio(std::move(radio));
  });
  EXPECT_EQ(r.exit_status, 0);
  ASSERT_EQ(r.snapshots.size(), 2u);
  EXPECT_TRUE(r.snapshots[0].Contains(Text(MSG_NO_REPLY).substr(0, 40))) << r.snapshots[0].Dump();
  EXPECT_TRUE(r.snapshots[0].Contains(": the line was hung up")) << r.snapshots[0].Dump();
  EXPECT_TRUE(r.snapshots[1].Contains(Text(MSG_INITIAL_MENU)));
}

TEST_F(MainLoop, AbandonedJobReadReturnsToTheMenu) {
  harness::ProgramResult r = Run([](ScriptedKeys& k) { k.Logical(LK_DOWN).Logical(LK_ENTER); }, {Esc}, {}, [] {
    programmer::startup_parts().read_job = [] { return 1; };
  });
  EXPECT_EQ(r.exit_status, 0);
  ASSERT_EQ(r.snapshots.size(), 1u);
  EXPECT_TRUE(r.snapshots[0].Contains(Text(MSG_INITIAL_MENU)));
}

TEST_F(MainLoop, SuccessfulReadLeadsToTheChainAndTheExitQuestion) {
  harness::ProgramResult r = Run(
      Enter,
      {Esc,                                                             // leave the first form
       [](ScriptedKeys& k) { k.Logical(LK_ENTER); },                    // exit question: No
       Esc,                                                             // leave it again
       [](ScriptedKeys& k) { k.Logical(LK_DOWN).Logical(LK_ENTER); }},  // Yes
      {}, [] { programmer::startup_parts().transfer_radio_image = [](int direction) { return direction == 1 ? 0 : 9; }; });
  EXPECT_EQ(r.exit_status, 0);
  ASSERT_EQ(r.snapshots.size(), 4u);
  const harness::Snapshot& first = r.snapshots[0];
  // The title bar is gone, the first form of the chain is up and the
  // function-key line fills the last row.
  EXPECT_EQ(first.Row(24), Text(MSG_KEY_LINE)) << first.Dump();
  EXPECT_EQ(first.Class(24, 0), '2');
  EXPECT_TRUE(first.Contains("Key Function Selection"));
  EXPECT_FALSE(first.Contains(testprog::CODE_NUMBER));
  EXPECT_TRUE(r.snapshots[1].Contains("ZLP WQ530?"));
  EXPECT_TRUE(r.snapshots[2].Contains("Key Function Selection"));  // No went back into the chain
  EXPECT_FALSE(r.snapshots[2].Contains("ZLP WQ530?"));
}

// While the radio is read, the wait box is on the display (not only in the
// screen buffer): the program does not look hung.
TEST_F(MainLoop, TheWaitBoxIsShownBeforeTheReadStarts) {
  harness::ProgramResult r = Run(Enter, {Esc, [](ScriptedKeys& k) { k.Logical(LK_DOWN).Logical(LK_ENTER); }}, {}, [] {
    programmer::startup_parts().transfer_radio_image = [](int) {
      const auto* display = dynamic_cast<const platform::MemoryDisplay*>(platform::CurrentDisplay());
      const std::string wait = testprog::LibraryText(platform::LIB_WAIT);
      bool shown = false;
      for (int row = 0; display && row < platform::SCREEN_ROWS; ++row) {
        shown = shown || display->Shown().RowText(row).find(wait) != std::string::npos;
      }
      std::printf("wait box %s\n", shown ? "shown" : "not shown");
      return 0;
    };
  });
  EXPECT_EQ(r.stdout_text, "wait box shown\n");
  EXPECT_EQ(r.exit_status, 0);
}

// Keys pressed during the read (Esc, Down, Enter: leave the form, pick
// Yes) were meant for a screen nobody could see yet: they are dropped, and
// the personality just read stays on the screen.
TEST_F(MainLoop, KeysTypedDuringTheReadAreDropped) {
  harness::ProgramResult r = Run(Enter, {Esc, [](ScriptedKeys& k) { k.Logical(LK_DOWN).Logical(LK_ENTER); }}, {}, [] {
    programmer::startup_parts().transfer_radio_image = [](int) {
      auto* keys = dynamic_cast<ScriptedKeys*>(platform::CurrentKeySource());
      if (keys) keys->Typed(platform::Key::Logical(LK_ESC)).Typed(platform::Key::Logical(LK_DOWN))
                     .Typed(platform::Key::Logical(LK_ENTER));
      return 0;
    };
  });
  EXPECT_EQ(r.exit_status, 0);
  ASSERT_GE(r.snapshots.size(), 2u);
  EXPECT_TRUE(r.snapshots[0].Contains("Key Function Selection")) << r.snapshots[0].Dump();
  EXPECT_FALSE(r.snapshots[0].Contains("ZLP WQ530?")) << r.snapshots[0].Dump();
  EXPECT_TRUE(r.snapshots[1].Contains("ZLP WQ530?"));  // the script's own Esc
}

TEST_F(MainLoop, StatusLineAlignsAndFillsInKeyNames) {
  harness::ScreenSession session;
  const char* const texts[] = {"", "", "", "", "", "", "<%s> Help, <%s> Exit", "<%s> Select, <%s> Help, <%s> Exit",
                               "left %d"};
  forms::SetMessageCatalogue(texts, 9);
  programmer::show_status_line(24, 1, MSG_HELP_EXIT);
  std::string centred = "<F1> Help, <Esc> Exit";
  EXPECT_EQ(session.Now().Text(24, (80 - static_cast<int>(centred.size())) / 2, static_cast<int>(centred.size())), centred);
  programmer::show_status_line(24, 0, 8, {5});
  EXPECT_EQ(session.Now().Text(24, 2, 6), "left 5");
  programmer::show_status_line(23, 2, MSG_SELECT_HELP_EXIT);
  std::string right = "<Enter> Select, <F1> Help, <Esc> Exit";
  EXPECT_EQ(session.Now().Text(23, 80 - static_cast<int>(right.size()) - 2, static_cast<int>(right.size())), right);
  programmer::show_status_line(23, 1, -1);
  EXPECT_EQ(session.Now().Row(23), std::string(80, '\xB0'));
  forms::SetMessageCatalogue(nullptr, 0);
}

}  // namespace
