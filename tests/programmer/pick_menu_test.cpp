// The pick-list menu: where it stands and the message box that may stand
// with it, with scripted keys on the memory display.
#include <optional>

#include "catalogue/radioprog.h"
#include "forms/help.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "program_fixture.h"
#include "programmer/pick_menu.h"
#include "screen_session.h"

namespace {

using namespace radioprog_catalogue;
using namespace programmer;
using testprog::Text;

constexpr int16_t HELP = 134;
constexpr int16_t ITEMS[] = {MSG_RETURN_TO_EDIT, MSG_CLEAR_UNSUPPORTED};
constexpr MenuBox BOX{.title = MSG_ATTENTION,
                      .row = 10,
                      .col = 0,
                      .palette = platform::PALETTE_WARNING,
                      .message = MSG_NOT_SUPPORTED};

struct MenuCase {
  const char* name;
  PickMenu menu;
  int first_item_row;  // on the screen; -1: wherever it centres
};
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class PickMenus : public testprog::MessageBoxTest, public ::testing::WithParamInterface<MenuCase> {};

// The box, when the menu has one, is up from the first pick until the
// last choice has run, while the menu's help topic is pushed; afterwards
// neither is left on the screen.
TEST_P(PickMenus, ShowTheirBoxWhileTheyAreOpen) {
  const MenuCase& c = GetParam();
  const bool boxed = c.menu.box.message != -1;
  const std::string box_text = Text(MSG_NOT_SUPPORTED).substr(0, 20);
  const int help = forms::HelpStackCount();
  // The menu's first wait picks the second item; any later wait ends the run.
  session.Keys().SetOnEmpty([this] {
    shown.push_back(session.Now());
    if (shown.size() > 1) return false;
    session.Keys().Logical(platform::LK_DOWN).Logical(platform::LK_ENTER);
    return true;
  });
  std::optional<int16_t> picked;
  bool box_while_chosen = false;
  int help_while_chosen = 0;
  ASSERT_TRUE(session.Run([&] {
    run_pick_menu(c.menu, [&](int16_t item) {
      picked = item;
      box_while_chosen = session.Now().Contains(box_text);
      help_while_chosen = forms::HelpStackCount();
      return false;
    });
  }));

  ASSERT_EQ(shown.size(), 1u);
  const harness::Snapshot& menu = shown[0];
  EXPECT_EQ(menu.Contains(box_text), boxed) << menu.Dump();
  EXPECT_EQ(menu.Contains(Text(MSG_ATTENTION)), boxed) << menu.Dump();
  const int first = menu.Find(Text(MSG_RETURN_TO_EDIT));
  if (c.first_item_row >= 0) {
    EXPECT_EQ(first, c.first_item_row) << menu.Dump();
  }
  EXPECT_EQ(menu.Find(Text(MSG_CLEAR_UNSUPPORTED)), first + 1) << menu.Dump();

  EXPECT_EQ(picked, MSG_CLEAR_UNSUPPORTED);
  EXPECT_EQ(box_while_chosen, boxed);
  EXPECT_EQ(help_while_chosen, help + 1);
  const harness::Snapshot after = session.Now();
  EXPECT_FALSE(after.Contains(box_text)) << after.Dump();
  EXPECT_FALSE(after.Contains(Text(MSG_RETURN_TO_EDIT))) << after.Dump();
  EXPECT_EQ(forms::HelpStackCount(), help);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickMenus,
    ::testing::Values(MenuCase{"CentredWithoutABox", {MSG_EEPROM_MENU, HELP, ITEMS, 2, 35}, -1},
                      // Untitled at row 16: the items start inside its frame.
                      MenuCase{"PlacedUnderABox", {-1, HELP, ITEMS, 2, 35, 16, 0, BOX}, 17}),
    [](const ::testing::TestParamInfo<MenuCase>& p) { return std::string(p.param.name); });

}  // namespace
