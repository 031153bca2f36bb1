/*
 * Starts and stops the forms screen against a library on the test's drive, and checks what
 * start-up shows and what shut-down takes away. Set-up writes the library and then an overlay
 * built from its text source; both must be there before InitScreen runs, since the second test
 * expects key names and a background character from them.
 */
#include "library_fixture.h"
#include "platform/boxes.h"
#include "platform/palette.h"
#include "platform/window.h"

namespace {

class Screen : public testlib::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    WriteLibrary();
    drive.Write("$RUN.OVL", databuild::build_overlay(databuild::read_overlay(
                                databuild::read_text_file(testlib::SourceFile("data/library/overlay.txt")))));
  }
};

TEST_F(Screen, StartsWithoutAHelpFileAndShutsDownOnce) {
  forms::InitScreen(2, 3, 4, forms::FOUR_ROW_BAR, nullptr);
  EXPECT_TRUE(forms::ScreenStarted());
  EXPECT_GE(platform::TitleBarWindow(), 0);
  EXPECT_GE(forms::GetErrorWindow(), 0);
  EXPECT_TRUE(session.Now().Contains("ZLP WQ530  V4.00"));
  forms::ExitScreen();
  EXPECT_FALSE(forms::ScreenStarted());
  EXPECT_FALSE(forms::MessageFileOpen());
  EXPECT_EQ(forms::GetErrorWindow(), platform::NO_WINDOW);
  EXPECT_EQ(session.Now().Row(0), std::string(80, ' '));
  // A second call, and one that follows no start-up, do nothing.
  platform::PutScreenText(0, 0, "after", platform::CLASS_VALUE);
  // The text put on row 0 is the witness: a shut-down that cleared the screen again would wipe it.
  forms::ExitScreen();
  EXPECT_EQ(session.Now().Text(0, 0, 5), "after");
}

TEST_F(Screen, OverlayGivesKeyNamesAndPalettes) {
  forms::InitScreen(2, 3, 4, forms::FOUR_ROW_BAR, nullptr);
  EXPECT_EQ(platform::KeyName(platform::LK_HELP), "F1");
  EXPECT_EQ(platform::BackgroundChar(), 0xB0);
  forms::ExitScreen();
}

}  // namespace
