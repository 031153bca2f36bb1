// The editing core with a configuration of its own: its move hook takes
// the cursor, and a chain of one form pages back to itself, with no
// channel-table hooks at all.
#include <initializer_list>
#include <vector>

#include "catalogue/radioprog.h"
#include "forms/fields.h"
#include "forms/messages.h"
#include "platform/keys.h"
#include "platform/list.h"
#include "platform/window.h"
#include "program_fixture.h"
#include "programmer/form_editing.h"
#include "screen_session.h"

namespace {

using namespace radioprog_catalogue;

using namespace programmer;
using platform::Key;
using platform::LK_DOWN;
using platform::LK_ESC;
using platform::LK_PGDN;
using platform::LK_PGUP;

// Written into the form's window outside its fields: a window opened anew
// does not show it.
constexpr const char* MARK = "#MARK#";

struct MoveCall {
  uint8_t field;
  int move;
};
std::vector<MoveCall> g_moves;

// Down skips a field: the plain move along the links would not.
uint8_t own_move(forms::FormRecord& form, uint8_t field, int move) {
  g_moves.push_back({field, move});
  return move == MOVE_DOWN ? static_cast<uint8_t>(field + 2) : find_field_for_move(form, field, move);
}

constexpr EditorKey KEYS[] = {{LK_ESC, EditorAction::LEAVE},
                              {LK_DOWN, EditorAction::MOVE_DOWN},
                              {LK_PGUP, EditorAction::PAGE_BACK},
                              {LK_PGDN, EditorAction::PAGE_ON}};
constexpr uint8_t SKIPPED[] = {LK_ESC};
constexpr EditorConfig OWN{.keys = KEYS, .hot_keys = {}, .skipped_form_keys = SKIPPED, .move = own_move};

class FormEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::SetMessageCatalogue(programmer::Edition().messages, programmer::Edition().message_count);
    platform::SetMessageLookup([](int16_t n) { return std::string(forms::GetMessage(n)); });
    // Three text fields, one under the other.
    form = forms::CreateForm(MSG_WRITE_JOB_ITEM, 2, 2, 3, 30, 1, 3, 0, 2, -1);
    const std::string initial = "X";
    for (uint8_t i = 0; i < 3; ++i) {
      forms::DefineField(form->fields[i], forms::FIELD_TEXT, forms::FIELD_STATE_OWNS_VALUE, 0, -1, i, 1, -1, i, 10,
                         8, -1, -1);
      forms::DefineTextField(form->fields[i], &initial, 9, -1, 0);
    }
    forms::LinkFormFields(*form, forms::LinkOrder::ROWS, false);
    form->current = 0;
    g_moves.clear();
  }
  void TearDown() override {
    if (form->window >= 0) platform::CloseWindow(form->window);
    forms::DestroyForm(form);
    platform::SetMessageLookup(nullptr);
    forms::SetMessageCatalogue(nullptr, 0);
  }
  // One key at each wait; a snapshot is kept at each.
  void Script(std::initializer_list<Key> keys) {
    for (Key k : keys) session.Then([k](platform::ScriptedKeys& s) { s.Add(k); });
  }
  static Key L(uint8_t k) { return Key::Logical(k); }
  harness::ScreenSession session;
  forms::FormRecord* form = nullptr;
};

TEST_F(FormEditing, MoveKeysGoThroughTheConfiguredMove) {
  ASSERT_EQ(find_field_for_move(*form, 0, MOVE_DOWN), 1);  // the plain move
  platform::SelectWindow(forms::OpenFormWindow(*form));
  Script({L(LK_DOWN), L(LK_ESC)});
  uint16_t exit = 0xFFFF;
  ASSERT_TRUE(session.Run([&] { exit = edit_form(*form, 0, OWN); }));
  EXPECT_EQ(exit, 0);
  ASSERT_EQ(g_moves.size(), 1u);
  EXPECT_EQ(g_moves[0].field, 0);
  EXPECT_EQ(g_moves[0].move, MOVE_DOWN);
  EXPECT_EQ(form->current, 2);
}

TEST_F(FormEditing, AChainOfOneFormPagesBackToItWithItsWindowOpen) {
  platform::PushList();
  platform::AddListItem("", form);
  platform::ListState chain;
  platform::SaveList(chain);
  platform::SelectWindow(forms::OpenFormWindow(*form));
  platform::PutText(0, 20, MARK, 0);
  platform::UpdateWindow(form->window);
  Script({L(LK_PGDN), L(LK_PGUP), L(LK_ESC)});
  int result = -5;
  ASSERT_TRUE(session.Run([&] { result = run_form_chain(chain, nullptr, 0x30, nullptr, OWN); }));
  platform::FreeList();
  platform::PopList();
  EXPECT_EQ(result, 0);
  // The same window after Page Down and Page Up.
  ASSERT_EQ(session.Snapshots().size(), 3u);
  for (const harness::Snapshot& shown : session.Snapshots()) EXPECT_TRUE(shown.Contains(MARK)) << shown.Dump();
  EXPECT_EQ(form->window, platform::NO_WINDOW);  // closed when the chain ends
}

}  // namespace
