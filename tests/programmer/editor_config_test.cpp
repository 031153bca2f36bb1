// The keys a form editor enables come from its configuration: the
// personality editor's list, the leaving keys on a form of skipped fields,
// and another editor's own table and hot keys in their place.
#include <algorithm>

#include "forms/messages.h"
#include "personality/forms.h"
#include "program_fixture.h"
#include "programmer/form_editor.h"
#include "screen_session.h"

namespace {

namespace pf = personality;
using namespace programmer;
using platform::Key;

// Records which keys are enabled while a form editor waits for input, and compares them with what
// its configuration asks for. The fixture opens one personality form in a window; Edit runs the
// editor on it, takes the enabled keys at the first wait, and only then supplies the scripted
// keys. The keys come back in ascending order, so expected lists are passed through sorted before
// they are compared.
std::vector<int> enabled_keys() {
  std::vector<int> keys;
  for (int k = 0; k < platform::LOGICAL_KEY_COUNT; ++k)
    if (platform::IsKeyEnabled(k)) keys.push_back(k);
  return keys;
}

std::vector<int> sorted(std::vector<int> keys) {
  std::sort(keys.begin(), keys.end());
  return keys;
}

class EditorConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::SetMessageCatalogue(programmer::Edition().messages, programmer::Edition().message_count);
    platform::SetMessageLookup([](int16_t n) { return std::string(forms::GetMessage(n)); });
    build_personality_forms(3);
    form = pf::key_function_form;
    // The form needs an open, selected window and a current field before Edit runs on it.
    platform::SelectWindow(forms::OpenFormWindow(*form));
    form->current = form->first;
  }
  void TearDown() override {
    platform::CloseWindow(form->window);
    form->window = platform::NO_WINDOW;
    // The menus are shared by all editors, so a callback set by one test, with its references to
    // locals, must not stay for the next.
    editor_menus() = EditorMenus{};
    platform::SetMessageLookup(nullptr);
    forms::SetMessageCatalogue(nullptr, 0);
  }
  // Runs the editor on `form` and keeps the keys enabled at its first wait.
  uint16_t Edit(std::vector<Key> keys, const EditorConfig& config = personality_editor_config()) {
    bool first = true;
    // Called when the script has run dry. The first time, the editor has enabled its keys and is
    // waiting: they are recorded, the script is added, and true says there is more to read. The
    // second time false ends the supply.
    session.Keys().SetOnEmpty([&, keys] {
      if (!first) return false;
      first = false;
      enabled_while_editing = enabled_keys();
      for (Key k : keys) session.Keys().Add(k);
      return true;
    });
    uint16_t exit = 0;
    session.Run([&] { exit = edit_form(*form, 0x36, config); });
    return exit;
  }
  static Key L(uint8_t k) { return Key::Logical(k); }
  harness::ScreenSession session;
  forms::FormRecord* form = nullptr;
  std::vector<int> enabled_while_editing;
};

TEST_F(EditorConfigTest, ThePersonalityEditorEnablesItsKeyListAndRestoresTheKeysOnLeaving) {
  using namespace platform;
  EnableAllKeys();
  SetKeyEnabled(LK_F3, false);
  const std::vector<int> before = enabled_keys();
  Edit({L(LK_ESC)});
  // By number, so that a key named wrongly shows: Esc, first and last page,
  // up, down, left, right, Home, End, Shift-Tab, Tab, PgUp, PgDn, Enter,
  // edit at the end, Del, field help, restore; the menus F2, F4, F8, F10, F5.
  const std::vector<int> expected = {0, 16, 17, 12, 13, 14, 15, 18, 19, 22, 23, 20, 21, 7, 6, 5, 4, 2,
                                     25, 27, 31, 33, 9};
  EXPECT_EQ(enabled_while_editing, sorted(expected));
  EXPECT_EQ(enabled_keys(), before);
}

TEST_F(EditorConfigTest, AFormOfSkippedFieldsEnablesOnlyTheLeavingKeys) {
  using namespace platform;
  for (forms::FieldRecord& f : form->fields) f.options |= forms::FIELD_OPT_SKIP;
  Edit({L(LK_ESC)});
  // Esc, first and last page, PgUp, PgDn, restore.
  EXPECT_EQ(enabled_while_editing, sorted({0, 16, 17, 20, 21, 2}));
}

int g_own_hot_key_runs = 0;
void own_hot_key() { ++g_own_hot_key_runs; }

TEST_F(EditorConfigTest, AnotherEditorRunsItsOwnTableAndHotKeysOnTheSameCore) {
  using namespace platform;
  static constexpr EditorKey KEYS[] = {{LK_ESC, EditorAction::LEAVE}, {LK_TAB, EditorAction::MOVE_NEXT}};
  static constexpr EditorHotKey HOT_KEYS[] = {{LK_F7, own_hot_key}};
  static constexpr uint8_t SKIPPED[] = {LK_ESC};
  static constexpr EditorConfig OWN{.keys = KEYS, .hot_keys = HOT_KEYS, .skipped_form_keys = SKIPPED};
  bool information_ran = false;
  editor_menus().information = [&] { information_ran = true; };
  g_own_hot_key_runs = 0;
  const uint8_t next = find_field_for_move(*form, form->current, MOVE_NEXT);
  // F10 is the personality editor's key, not this one's: it is dropped.
  Edit({L(LK_F7), L(LK_F10), L(LK_TAB), L(LK_ESC)}, OWN);
  EXPECT_EQ(enabled_while_editing, sorted({0, 23, 29}));  // Esc, Tab, F7
  EXPECT_EQ(g_own_hot_key_runs, 1);
  EXPECT_FALSE(information_ran);
  EXPECT_EQ(form->current, next);
}

}  // namespace
