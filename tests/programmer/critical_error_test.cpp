// The critical-error handler: every disk and printer fault shows its
// message and fails the call; none ends the program.
#include <cerrno>

#include "catalogue/radioprog.h"
#include "forms/messages.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "program_fixture.h"
#include "screen_session.h"

namespace {

using namespace radioprog_catalogue;

namespace dos = platform::dos;
using testprog::Text;

using CriticalError = testprog::MessageBoxTest;

// One row of the table: the two arguments handed to the handler, then the message and the reply
// code expected back.
struct Fault {
  // The same code means different things under different words: 2 with 0x8000 is a printer that is
  // not connected, while 2 with 0x0000 is a drive that is not ready.
  uint16_t word;
  uint16_t code;
  int message;
  // -1 in each row except the unknown device error, which expects 0 although its action is still
  // Fail.
  int reply_code;
};

TEST_F(CriticalError, EachFaultShowsItsMessageAndFailsTheCall) {
  const Fault faults[] = {
      {0x0100, 0, MSG_WRITE_PROTECTED, -1},     {0x0000, 4, MSG_READ_ERROR, -1},
      {0x0000, 8, MSG_READ_ERROR, -1},          {0x0100, 12, MSG_GENERAL_FAILURE, -1},
      {0x0000, 7, MSG_UNKNOWN_DISK_ERROR, -1},  {0x8000, 2, MSG_PRINTER_NOT_CONNECTED, -1},
      {0x8000, 9, MSG_OUT_OF_PAPER, -1},        {0x8000, 10, MSG_NOT_ON_LINE, -1},
      {0x8000, 3, MSG_UNKNOWN_DEVICE_ERROR, 0},
  };
  for (const Fault& f : faults) {
    // Emptied for each fault, so that the size check below counts this fault's box alone.
    shown.clear();
    dos::CriticalReply reply = programmer::on_critical_error(f.word, f.code, "X");
    EXPECT_EQ(reply.action, dos::CriticalAction::Fail) << f.code;
    EXPECT_EQ(reply.code, f.reply_code) << f.code;
    // An ASSERT, since shown[0] is read next and must exist.
    ASSERT_EQ(shown.size(), 1u) << f.code;
    // Only the text before the first newline is looked for; with no newline, find gives npos and
    // substr keeps the whole message.
    std::string first_line = Text(f.message).substr(0, Text(f.message).find('\n'));
    EXPECT_TRUE(shown[0].Contains(first_line)) << f.message << "\n" << shown[0].Dump();
  }
}

// Once its key is read the console text is gone: the screen under it is
// back, on the display too.
TEST_F(CriticalError, DriveNotReadyAsksOnTheConsoleForAKey) {
  // Rows 20 and 21 get text of their own first, so that a restored screen differs from one merely
  // blanked.
  platform::PutScreenText(20, 0, "Read EEPROM data from Mobile            the work area", platform::CLASS_LABEL);
  platform::PutScreenText(21, 0, "Read Hardware Order / Job File          the work area", platform::CLASS_LABEL);
  platform::SetScreenCursor(20, 0);
  // The snapshot below is taken from the display, so the text has to be flushed there before it.
  platform::FlushScreen();
  const harness::Snapshot before = harness::TakeSnapshot(session.Display().Shown());
  dos::CriticalReply reply = programmer::on_critical_error(0x0000, 2, "A:");
  EXPECT_EQ(reply.action, dos::CriticalAction::Fail);
  ASSERT_EQ(shown.size(), 1u);
  // The 33 columns take in the blank on either side of the text.
  EXPECT_EQ(shown[0].Text(20, 0, 33), " Drive not ready! - Insert disk. ");
  EXPECT_EQ(shown[0].Text(21, 0, 26), " Press a key to continue. ");
  const harness::Snapshot after = harness::TakeSnapshot(session.Display().Shown());
  EXPECT_FALSE(after.Contains("Press a key")) << after.Dump();
  for (int row : {20, 21, 22}) EXPECT_EQ(after.Row(row), before.Row(row)) << row;
}

TEST_F(CriticalError, FaultsOfTheFileLayerReachTheHandlerAndTheCallFails) {
  harness::TempDir root;
  dos::SetDriveMap({root.Path(), "", ""});
  // Here the handler is reached through Open and Create, whose return value shows its Fail reply
  // as ERR_FAIL_ON_CRITICAL.
  dos::InstallCriticalErrorHandler(programmer::on_critical_error);
  int16_t h = -1;
  // No directory for drive A: it is not ready.
  EXPECT_EQ(dos::Open("a:\\zlp\\x.e2r", dos::OPEN_READ, h), dos::ERR_FAIL_ON_CRITICAL);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].Contains("Drive not ready!"));
  // A read-only medium: write protect.
  dos::SetFaultInjection([](dos::FaultPoint p) { return p == dos::FaultPoint::Create ? EROFS : 0; });
  EXPECT_EQ(dos::Create("job.e2r", 0, h), dos::ERR_FAIL_ON_CRITICAL);
  // Nothing clears the list between the two faults, so the second box is the entry at index 1.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].Contains("Attempted write protect violation!"));
  // Injection and handler outlive the test body unless they are taken out again.
  dos::SetFaultInjection(nullptr);
  dos::InstallCriticalErrorHandler(nullptr);
}

}  // namespace
