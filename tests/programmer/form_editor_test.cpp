// The form editor over the personality forms, with scripted keys.
#include "forms/fields.h"
#include "forms/messages.h"
#include "personality/forms.h"
#include "platform/dos.h"
#include "program_fixture.h"
#include "programmer/channel_window.h"
#include "programmer/form_editor.h"
#include "programmer/rules.h"
#include "screen_session.h"

namespace {

namespace pf = personality;
using namespace programmer;
using platform::Key;
using platform::LK_DOWN;
using platform::LK_ENTER;
using platform::LK_ESC;
using platform::LK_PGDN;
using platform::LK_PGUP;
using platform::LK_TAB;
using platform::LK_UP;

// The message catalogue, the drive map, the validators and the menu callbacks live outside this
// object, so whatever SetUp or a test installs there has to be taken out again in TearDown, or the
// next test would inherit it. The forms are built anew for each test, so option bits and values
// set in one test do not reach another.
class FormEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::SetMessageCatalogue(programmer::Edition().messages, programmer::Edition().message_count);
    // The platform layer asks for a text by number through this callback, which hands the question
    // on to the forms library. It is installed after the catalogue, so the lookup has texts to
    // find from the start.
    platform::SetMessageLookup([](int16_t n) { return std::string(forms::GetMessage(n)); });
    // The library's messages: the required-field question is one.
    platform::dos::SetDriveMap({WQ_WORK_DIR, "", ""});
    // The drive map above has to be in place before this open. A failure here is fatal: the test
    // body is skipped, but TearDown still runs and undoes the hooks.
    ASSERT_EQ(forms::OpenMessageFile(), 0);
    build_personality_forms(3);
  }
  // Only the validator of the key function form is removed here. A test that sets one for another
  // title has to remove it itself.
  void TearDown() override {
    editor_menus() = EditorMenus{};
    set_validator(TITLE_KEY_FUNCTION, nullptr);
    forms::ResetMessages();
    platform::dos::SetDriveMap(platform::dos::DriveMapFromEnvironment());
    platform::SetMessageLookup(nullptr);
    forms::SetMessageCatalogue(nullptr, 0);
  }
  // Runs the chain; after each key a snapshot is kept.
  void RunChain(std::vector<Key> keys) {
    // The handler below holds this local by reference and stays installed after RunChain returns.
    // A test that scripts more keys afterwards has to replace the handler first, since the index
    // is gone by then.
    size_t next = 0;
    // The handler runs when the key queue is empty, so the screen is kept before each key and once
    // more after the last one: n keys give n + 1 snapshots. Returning false says that no further
    // key will come, which ends the run.
    session.Keys().SetOnEmpty([&, keys] {
      shown.push_back(session.Now());
      if (next >= keys.size()) return false;
      session.Keys().Add(keys[next++]);
      return true;
    });
    session.Run([&] { run_form_chain(form_chain, nullptr, 0x30); });
  }
  // Names the form on display by looking for a known title on screen row 1. The first match in
  // chain order wins, and "?" means none was found, so a wrong screen fails a comparison instead
  // of stopping the test.
  std::string TitleOn(const harness::Snapshot& s) {
    for (forms::FormRecord* f : chain_forms())
      if (s.Row(1).find(*f->title) != std::string::npos) return *f->title;
    return "?";
  }
  static Key L(uint8_t k) { return Key::Logical(k); }
  harness::ScreenSession session;
  // Filled by RunChain, oldest first: shown[0] is the opening screen and shown[i] the screen after
  // i keys. A second run appends unless the test clears it.
  std::vector<harness::Snapshot> shown;
};

TEST_F(FormEditor, PageKeysRunThroughAllElevenFormsBothWaysWithWrapAround) {
  // Ten page-downs reach the last of the eleven forms; the eleventh has to wrap to the first. The
  // two page-ups then wrap back to the last form and go on to the one before it.
  std::vector<Key> keys(11, L(LK_PGDN));
  keys.push_back(L(LK_PGUP));
  keys.push_back(L(LK_PGUP));
  RunChain(keys);
  // 11 + 2 keys give 13 + 1 snapshots. The check is fatal because the lines below index up to
  // shown[13].
  ASSERT_EQ(shown.size(), 14u);
  std::vector<std::string> titles;
  for (forms::FormRecord* f : chain_forms()) titles.push_back(*f->title);
  // The remainder expresses the wrap: i = 10 expects the last title, and i = 11 expects titles[0]
  // again.
  for (size_t i = 0; i <= 11; ++i) EXPECT_EQ(TitleOn(shown[i]), titles[i % 11]) << i << "\n" << shown[i].Dump();
  EXPECT_EQ(TitleOn(shown[12]), titles[10]);  // back from the first form: the last one
  EXPECT_EQ(TitleOn(shown[13]), titles[9]);
}

TEST_F(FormEditor, BackFromTheFirstFieldLeavesToThePreviousFormAndTabOnTheLastStays) {
  forms::FormRecord& keyf = *pf::key_function_form;
  // The cursor has to stand on the first field, since back-tab from a later one would just move
  // within the form.
  keyf.current = keyf.first;
  RunChain({L(platform::LK_BACKTAB)});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(TitleOn(shown[1]), "Alarm Operation");
  // Tab on the last field of a form keeps it current.
  pf::key_function_form->current = pf::key_function_form->last;
  forms::FormRecord& f = *pf::key_function_form;
  f.current = f.last;
  shown.clear();
  // RunChain's handler is dropped here because it refers to a local that no longer exists. From
  // now on all keys are queued in advance.
  session.Keys().SetOnEmpty(nullptr);
  uint8_t last = f.last;
  platform::SelectWindow(forms::OpenFormWindow(f));
  // Tab must leave the cursor where it is; Esc then ends the edit, so the final value of current
  // shows what Tab did.
  session.Keys().Logical(LK_TAB).Logical(LK_ESC);
  edit_form(f, 0x36);
  EXPECT_EQ(f.current, last);
  platform::CloseWindow(f.window);
  // The form record outlives the edit and remembers its window, so the handle is cleared once the
  // window is closed. Otherwise the form would still point at a window that is gone.
  f.window = platform::NO_WINDOW;
}

TEST_F(FormEditor, PlanFixedFieldRefusesWithTheApplicationCode) {
  forms::FormRecord& f = *pf::key_function_form;
  // This bit marks the value as set by the signalling plan. The code 1234 stored in the Factory
  // form on the next line is the number the refusal box has to quote.
  f.fields[0].options |= forms::FIELD_OPT_PLAN_FIXED;
  *pf::factory_form->fields[3].LongValue() = 1234;
  platform::SelectWindow(forms::OpenFormWindow(f));
  f.current = 0;
  harness::Snapshot box;
  session.Keys().Char('y');
  // The callback runs once 'y' has been handled, so Last() is the screen with the refusal box. Two
  // Escs follow, one for the box and one for the form.
  session.Then([&](platform::ScriptedKeys& k) {
    box = session.Last();
    k.Logical(LK_ESC).Logical(LK_ESC);
  });
  // Read before edit_form runs; comparing against it later shows that the refused key changed
  // nothing, whatever value the form was built with.
  uint8_t before = *f.fields[0].ByteValue();
  edit_form(f, 0x36);
  EXPECT_TRUE(box.Contains("The current Signalling Plan is 1234.")) << box.Dump();
  EXPECT_EQ(*f.fields[0].ByteValue(), before);
  platform::CloseWindow(f.window);
  f.window = platform::NO_WINDOW;
}

// Refuses "Yes" in field 0 and accepts everything else. It looks at the record and not at its
// third argument, so it can refuse only if the editor stores the new value before it asks. A
// result of 0 accepts; the 5 makes the editor open its choice box.
int16_t RejectYes(forms::FormRecord& form, int field, int16_t) {
  return (field == 0 && *form.fields[0].ByteValue() == 1) ? 5 : 0;
}

TEST_F(FormEditor, RejectionRestoreBringsTheOldValueBackAndMovesOn) {
  // Validators are registered by form title, so this one is asked only for the key function form.
  set_validator(TITLE_KEY_FUNCTION, RejectYes);
  forms::FormRecord& f = *pf::key_function_form;
  *f.fields[0].ByteValue() = 0;
  platform::SelectWindow(forms::OpenFormWindow(f));
  f.current = 0;
  // y (rejected) -> the choice box: Down, Enter = restore.
  session.Keys().Char('y').Logical(LK_ENTER).Logical(LK_DOWN).Logical(LK_ENTER).Logical(LK_ESC);
  edit_form(f, 0x36);
  EXPECT_EQ(*f.fields[0].ByteValue(), 0);
  // The expected field comes from the move function itself, asked from field 0 with the code for a
  // forward step. The check therefore holds even if the form's layout changes.
  EXPECT_EQ(f.current, find_field_for_move(f, 0, 6));
  platform::CloseWindow(f.window);
  f.window = platform::NO_WINDOW;
}

TEST_F(FormEditor, RejectionEditAgainKeepsTheRejectedValueInTheField) {
  set_validator(TITLE_KEY_FUNCTION, RejectYes);
  forms::FormRecord& f = *pf::key_function_form;
  *f.fields[0].ByteValue() = 0;
  platform::SelectWindow(forms::OpenFormWindow(f));
  f.current = 0;
  // y (rejected) -> Enter = edit again, then n ends it accepted.
  session.Keys().Char('y').Logical(LK_ENTER).Logical(LK_ENTER).Char('n').Logical(LK_ENTER).Logical(LK_ESC);
  edit_form(f, 0x36);
  EXPECT_EQ(*f.fields[0].ByteValue(), 0);
  EXPECT_EQ(f.current, 1);
  platform::CloseWindow(f.window);
  f.window = platform::NO_WINDOW;
}

TEST_F(FormEditor, InformationKeyDoesNotRedrawAndTheOthersDo) {
  forms::FormRecord& f = *pf::key_function_form;
  // Each menu turns the first toggle on behind the form's back; only a
  // redraw shows it.
  editor_menus().information = [&] { *f.fields[0].ByteValue() = 1; };
  editor_menus().print = [&] { *f.fields[0].ByteValue() = 1; };
  *f.fields[0].ByteValue() = 0;
  platform::SelectWindow(forms::OpenFormWindow(f));
  // The cursor stands beside the toggle and not on it, so handling the current field cannot
  // repaint the toggle by accident.
  f.current = 1;
  forms::FieldRecord& toggle = f.fields[0];
  int origin_row = 0, origin_col = 0;
  platform::GetWindowOrigin(f.window, origin_row, origin_col);
  // Field positions count from the window's origin, so both are added to get screen cells. Three
  // cells hold "Yes" or "No ", the blank covering the longer word's last letter.
  auto shown_toggle = [&](const harness::Snapshot& s) {
    return s.Text(origin_row + toggle.row, origin_col + toggle.col, 3);
  };
  harness::Snapshot after_info, after_print;
  session.Keys().Logical(platform::LK_F10);
  // The byte goes back to 0 after the first snapshot and before F8. A "Yes" in the second snapshot
  // can then come only from the print callback followed by a redraw.
  session.Then([&](platform::ScriptedKeys& k) {
    after_info = session.Last();
    *f.fields[0].ByteValue() = 0;
    k.Logical(platform::LK_F8);
  });
  session.Then([&](platform::ScriptedKeys& k) {
    after_print = session.Last();
    k.Logical(LK_ESC);
  });
  edit_form(f, 0x36);
  // The byte was already 1 when this screen was taken; "No " shows that the form was not painted
  // again.
  EXPECT_EQ(shown_toggle(after_info), "No ") << after_info.Dump();
  EXPECT_EQ(shown_toggle(after_print), "Yes");
  platform::CloseWindow(f.window);
  f.window = platform::NO_WINDOW;
}

TEST_F(FormEditor, RequiredBlankFieldAsksOnceThenLets) {
  forms::FormRecord& f = *pf::key_function_form;
  f.fields[0].options |= forms::FIELD_OPT_REQUIRED;
  f.fields[0].state |= forms::FIELD_STATE_BLANK;
  platform::SelectWindow(forms::OpenFormWindow(f));
  // The cursor starts away from the blank field, so finding it on field 0 at the end proves that
  // the editor moved it.
  f.current = 2;
  harness::Snapshot asked;
  session.Keys().Logical(LK_ESC);
  // The box opens on "fill in", so Down is needed to reach the choice that leaves the form.
  session.Then([&](platform::ScriptedKeys& k) {
    asked = session.Last();
    k.Logical(LK_DOWN).Logical(LK_ENTER);  // leave anyway
  });
  uint16_t exit = edit_form(f, 0x36);
  EXPECT_TRUE(exit & EXIT_LEFT_ANYWAY);
  EXPECT_EQ(asked.BoxWords("This field"), "This field must be filled in before you leave the screen.")
      << asked.Dump();
  EXPECT_TRUE(asked.Contains("Fill in the field ")) << asked.Dump();
  EXPECT_EQ(f.current, 0);  // the first blank required field became current
  platform::CloseWindow(f.window);
  f.window = platform::NO_WINDOW;
}

// Two blank required fields, the cursor on a third when leaving: "fill in"
// stays in the form on the first blank one, and the next leave asks again.
TEST_F(FormEditor, RequiredBlankFieldsFillInStaysOnTheFirstOfThem) {
  forms::FormRecord& f = *pf::key_function_form;
  // The later field is marked first, so "the first blank one" has to come from the order of the
  // fields and not from the order in which they were marked.
  for (size_t blank : {3u, 1u}) {
    f.fields[blank].options |= forms::FIELD_OPT_REQUIRED;
    f.fields[blank].state |= forms::FIELD_STATE_BLANK;
  }
  platform::SelectWindow(forms::OpenFormWindow(f));
  f.current = 4;
  int origin_row = 0, origin_col = 0;
  platform::GetWindowOrigin(f.window, origin_row, origin_col);
  // The last cell of the field's value area: the choice box covers the rest
  // of the fourth field's.
  auto value_class = [&](const harness::Snapshot& s, size_t field) {
    const forms::FieldRecord& v = f.fields[field];
    // The last cell is col + width - 1: a value of width 8 at column 20 ends at column 27.
    return s.Class(origin_row + v.row, origin_col + v.col + v.width - 1);
  };
  const std::string question = "2 fields must be filled in before you leave the screen.";
  harness::Snapshot asked, stayed, asked_again;
  session.Keys().Logical(LK_ESC);
  session.Then([&](platform::ScriptedKeys& k) {
    asked = session.Last();
    k.Logical(LK_ENTER);  // fill in the fields
  });
  // Runs at the first wait after "fill in" was chosen, when the box has to be gone and the cursor
  // on field 1. The new Esc has to bring the same question again, as nothing was filled in.
  session.Then([&](platform::ScriptedKeys& k) {
    stayed = session.Last();
    k.Logical(LK_ESC);
  });
  session.Then([&](platform::ScriptedKeys& k) {
    asked_again = session.Last();
    k.Logical(LK_DOWN).Logical(LK_ENTER);  // leave anyway
  });
  const uint16_t exit = edit_form(f, 0x36);

  EXPECT_EQ(asked.BoxWords("2 fields"), question) << asked.Dump();
  EXPECT_TRUE(asked.Contains("Fill in the fields")) << asked.Dump();
  EXPECT_TRUE(asked.Contains("Leave the screen anyway")) << asked.Dump();
  EXPECT_EQ(value_class(asked, 4), '1');  // the field the user was on
  EXPECT_FALSE(stayed.Contains("must be filled in")) << stayed.Dump();
  EXPECT_EQ(value_class(stayed, 1), '2') << stayed.Dump();  // the first blank required field
  EXPECT_EQ(value_class(stayed, 3), '0');
  EXPECT_EQ(value_class(stayed, 4), '0');
  EXPECT_EQ(asked_again.BoxWords("2 fields"), question) << asked_again.Dump();
  EXPECT_TRUE(exit & EXIT_LEFT_ANYWAY);
  EXPECT_EQ(f.current, 1);
  // An empty queue proves that both questions were asked and answered. Had the editor left after
  // the first, the later keys would not have been used up.
  EXPECT_TRUE(session.Keys().Empty());
  platform::CloseWindow(f.window);
  f.window = platform::NO_WINDOW;
}

TEST_F(FormEditor, AllSkippedFormTakesOnlyItsKeysAndNeverEdits) {
  forms::FormRecord& f = *pf::key_function_form;
  // With the skip bit on every field there is none for the cursor to stand on. The keys 'y', Enter
  // and Tab must then have no effect, and Esc must still end the edit.
  for (auto& field : f.fields) field.options |= forms::FIELD_OPT_SKIP;
  uint8_t before = *f.fields[0].ByteValue();
  platform::SelectWindow(forms::OpenFormWindow(f));
  session.Keys().Char('y').Logical(LK_ENTER).Logical(LK_TAB).Logical(LK_ESC);
  edit_form(f, 0x36);
  EXPECT_EQ(*f.fields[0].ByteValue(), before);
  platform::WindowSpec spec;
  platform::GetWindowSpec(f.window, spec);
  EXPECT_EQ(spec.border_style, 1);
  platform::CloseWindow(f.window);
  f.window = platform::NO_WINDOW;
}

// Microphone Operations: field 6 is the heading over the cradle responses,
// given option word 0 by its table.
TEST_F(FormEditor, HeadingsNeverTakeTheCursorNorTypedKeys) {
  constexpr uint8_t HEADING = 6;
  forms::FormRecord& f = *pf::microphone_form;
  forms::FieldRecord& heading = f.fields[HEADING];
  platform::SelectWindow(forms::OpenFormWindow(f));
  int origin_row = 0, origin_col = 0;
  platform::GetWindowOrigin(f.window, origin_row, origin_col);
  // A heading is drawn through its label, so the label's row is used here and not the row of its
  // value.
  const int heading_row = origin_row + heading.label_row;
  // RedrawForm takes its form from this global, so it is set around the call and cleared
  // afterwards.
  forms::current_form = &f;
  forms::RedrawForm(true);
  forms::current_form = nullptr;
  // This picture of the line is taken before any key. Each case is compared with it at the end,
  // which catches typed letters that reach the screen even if the record stays empty.
  const std::string heading_line = session.Now().Row(heading_row);
  ASSERT_NE(heading_line.find("Remove Cradle Responses"), std::string::npos) << session.Now().Dump();

  struct Case {
    const char* name;
    uint8_t start;
    std::vector<Key> move;  // keys before the snapshot
  };
  const Case cases[] = {
      {"down_from_field_5", 5, {L(LK_DOWN)}},
      {"next_from_field_5", 5, {L(LK_TAB)}},
      {"right_from_field_5", 5, {L(platform::LK_RIGHT)}},
      {"previous_from_field_7", 7, {L(platform::LK_BACKTAB)}},
      {"left_from_field_7", 7, {L(platform::LK_LEFT)}},
      {"current_when_the_form_opens", HEADING, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case places the cursor on the heading itself and sends no move, so the editor has
    // to step off it when the form opens.
    f.current = c.start;
    harness::Snapshot moved;
    uint8_t current_after_move = 0;
    for (const Key& k : c.move) session.Keys().Add(k);
    // The cursor is recorded here and not after edit_form, because the letters and the Enter
    // queued next may move it on.
    session.Then([&](platform::ScriptedKeys& k) {
      moved = session.Last();
      current_after_move = f.current;
      k.Char('x').Char('y').Char('z').Logical(LK_ENTER).Logical(LK_ESC);
    });
    edit_form(f, 0x36);
    EXPECT_NE(current_after_move, HEADING);
    // The highlight is nowhere on the heading's line.
    EXPECT_EQ(moved.classes[static_cast<size_t>(heading_row)].find('2'), std::string::npos) << moved.Dump();
    // Both the stored text and the line on screen must be untouched after x, y, z and Enter were
    // typed.
    EXPECT_EQ(*heading.TextValue(), "");
    EXPECT_EQ(session.Now().Row(heading_row), heading_line) << session.Now().Dump();
  }
  platform::CloseWindow(f.window);
  f.window = platform::NO_WINDOW;
}

// --- The channel table window ------------------------------------------------------

class ChannelWindow : public FormEditor {
 protected:
  // The channel table is global, so each row is reset: the number equals its index and reception
  // is valid. The states from the receive frequency onwards are set to 0, so no field of a row
  // starts out marked there; the fields before it keep their initial states.
  void SetUp() override {
    FormEditor::SetUp();
    for (size_t ch = 0; ch < pf::CHANNEL_ROW_COUNT; ++ch) {
      pf::channel_rows[ch] = pf::ChannelRow{};
      pf::channel_rows[ch].channel_number = static_cast<int16_t>(ch);
      pf::channel_rows[ch].rx_valid = 1;
      pf::channel_field_states[ch] = pf::INITIAL_CHANNEL_FIELD_STATES;
      for (int m = pf::CH_RX_FREQUENCY; m < pf::CHANNEL_ROW_FIELDS; ++m) pf::channel_field_states[ch][static_cast<size_t>(m)] = 0;
    }
  }
  // Picks the list item by its text and changes nothing else. The first visible channel is brought
  // into the new range only at the next load_channel_rows.
  void Configure(bool sixty_four) {
    forms::FieldRecord& config = pf::factory_form->fields[4];
    forms::ListValue* v = config.ListVal();
    for (platform::ListItem* it = v->list.head; it; it = it->next)
      if (it->text == (sixty_four ? "64" : "9")) v->chosen = it;
  }
  int16_t First() { return *pf::channel_table_form->fields[1].IntValue(); }
  // Asks for a first channel the way the form holds it, in field 1. The load clamps that number
  // and fills the view, so First() may differ from ch afterwards.
  void SetFirst(int16_t ch) {
    *pf::channel_table_form->fields[1].IntValue() = ch;
    load_channel_rows();
  }
};

TEST_F(ChannelWindow, TheFirstVisibleChannelStaysInsideTheConfiguration) {
  struct Case {
    bool sixty_four;
    int16_t asked, first;
  };
  // The view has six rows, so the highest first channel is the last channel minus 5: 9 - 5 = 4 and
  // 64 - 5 = 59. The lowest is 0 with nine channels and 1 with sixty-four.
  for (Case c : {Case{false, 0, 0}, Case{false, 9, 4}, Case{true, 0, 1}, Case{true, 64, 59}, Case{true, 30, 30}}) {
    Configure(c.sixty_four);
    SetFirst(c.asked);
    EXPECT_EQ(First(), c.first) << c.asked;
  }
}

TEST_F(ChannelWindow, UpOnRowZeroScrollsWritesRowFiveBackAndLandsOnTxFrequency) {
  Configure(true);
  SetFirst(5);
  forms::FormRecord& f = *pf::channel_table_form;
  platform::SelectWindow(forms::OpenFormWindow(f));
  forms::current_form = &f;
  // The view's row 5 (channel 10) was changed in the form.
  *f.fields[static_cast<size_t>(pf::channel_field_index(5, pf::CH_RX_LOCKOUT))].ByteValue() = 1;
  // A channel takes two lines, receive above transmit. Going up from channel 5's receive line
  // leads to channel 4's transmit line, which becomes row 0 once the view has scrolled.
  f.current = static_cast<uint8_t>(pf::channel_field_index(0, pf::CH_RX_FREQUENCY));
  uint8_t to = move_in_channel_table(f, f.current, 1);
  EXPECT_EQ(First(), 4);
  EXPECT_EQ(to, pf::channel_field_index(0, pf::CH_TX_FREQUENCY));
  // Channel 10 drops out of the view when the first channel goes from 5 to 4. Its edited row has
  // to be stored before the view is loaded again, or the change would be lost.
  EXPECT_EQ(pf::channel_rows[10].rx_lockout, 1);
  EXPECT_EQ(pf::channel_rows[10].channel_number, 10);
  // At the first channel nothing scrolls and the cursor stays.
  SetFirst(1);
  f.current = static_cast<uint8_t>(pf::channel_field_index(0, pf::CH_RX_FREQUENCY));
  EXPECT_EQ(move_in_channel_table(f, f.current, 1), f.current);
  EXPECT_EQ(First(), 1);
  forms::current_form = nullptr;
  platform::CloseWindow(f.window);
  f.window = platform::NO_WINDOW;
}

TEST_F(ChannelWindow, DownOnRowFivesSecondLineScrolls) {
  Configure(true);
  SetFirst(10);
  forms::FormRecord& f = *pf::channel_table_form;
  platform::SelectWindow(forms::OpenFormWindow(f));
  forms::current_form = &f;
  // With first channel 10, row 5 is channel 15. The first step down stays within that channel; the
  // second needs channel 16, so the view scrolls by one and the cursor lands on its upper line,
  // still in row 5.
  f.current = static_cast<uint8_t>(pf::channel_field_index(5, pf::CH_RX_VALID));
  uint8_t to = move_in_channel_table(f, f.current, 2);  // to the row's second line
  EXPECT_EQ(to, pf::channel_field_index(5, pf::CH_TX_VALID));
  EXPECT_EQ(First(), 10);
  f.current = to;
  to = move_in_channel_table(f, f.current, 2);
  EXPECT_EQ(First(), 11);
  EXPECT_EQ(to, pf::channel_field_index(5, pf::CH_RX_VALID));
  forms::current_form = nullptr;
  platform::CloseWindow(f.window);
  f.window = platform::NO_WINDOW;
}

TEST_F(ChannelWindow, AnEditEndedByUpAcceptsTheValueAndMovesUp) {
  Configure(true);
  SetFirst(1);
  forms::FormRecord& f = *pf::channel_table_form;
  platform::SelectWindow(forms::OpenFormWindow(f));
  const uint8_t start = static_cast<uint8_t>(pf::channel_field_index(1, pf::CH_RX_LOCKOUT));
  f.current = start;
  // Worked out before the edit, to compare the editor's move with the plain field search. Row 1
  // has a row above it, so no scrolling is involved.
  uint8_t above = find_field_for_move(f, start, 1);
  session.Keys().Char('y').Logical(LK_UP).Logical(LK_ESC);
  edit_form(f, 0x36);
  EXPECT_EQ(*f.fields[start].ByteValue(), 1);
  EXPECT_EQ(f.current, above);
  EXPECT_EQ(above, pf::channel_field_index(0, pf::CH_TX_LOCKOUT));
  platform::CloseWindow(f.window);
  f.window = platform::NO_WINDOW;
}

TEST_F(ChannelWindow, FromSixtyFourToNineChannelsTheWindowIsClamped) {
  Configure(true);
  // 50 is allowed with sixty-four channels but not with nine, where the highest first channel is
  // 4.
  SetFirst(50);
  Configure(false);
  load_channel_rows();
  EXPECT_EQ(First(), 4);
}

TEST_F(ChannelWindow, TabAndShiftTabNeverScroll) {
  Configure(true);
  SetFirst(5);
  forms::FormRecord& f = *pf::channel_table_form;
  f.current = static_cast<uint8_t>(f.fields.size() - 1);
  // Down from the last field would scroll; the forward step used by Tab must not. Only the first
  // channel is checked, not where the cursor lands.
  move_in_channel_table(f, f.current, 6);
  EXPECT_EQ(First(), 5);
  f.current = 2;
  move_in_channel_table(f, 2, 5);
  EXPECT_EQ(First(), 5);
}

TEST_F(ChannelWindow, AStaleViewIsNeverStoredOverTheTable) {
  Configure(true);
  SetFirst(1);
  forms::FormRecord& f = *pf::channel_table_form;
  *f.fields[static_cast<size_t>(pf::channel_field_index(0, pf::CH_RX_LOCKOUT))].ByteValue() = 1;
  // The table changes (a read, the rules) while the view holds old values.
  pf::channel_rows[1].rx_lockout = 0;
  pf::channel_rows[1].valid_scan = 1;
  // Tells the view that its copy is out of date. The store that follows then has to leave the
  // table alone, or it would bring back the old lockout and clear the scan mark. The refresh
  // afterwards loads the table's values into the view.
  mark_channel_table_changed();
  store_channel_rows();
  EXPECT_EQ(pf::channel_rows[1].valid_scan, 1);
  EXPECT_EQ(pf::channel_rows[1].rx_lockout, 0);
  refresh_channel_view();
  EXPECT_EQ(*f.fields[static_cast<size_t>(pf::channel_field_index(0, pf::CH_VALID_SCAN))].ByteValue(), 1);
}

TEST_F(ChannelWindow, AFirstChannelOutOfRangeIsClampedOnStoreAndNumbersAreNotCopied) {
  Configure(false);
  SetFirst(2);
  forms::FormRecord& f = *pf::channel_table_form;
  *f.fields[1].IntValue() = 60;  // as a plan could set it
  *f.fields[static_cast<size_t>(pf::channel_field_index(0, pf::CH_NUMBER))].IntValue() = 60;
  // With nine channels a first channel of 60 is far out of range, and six rows from there would
  // run to channel 65. The number typed into the view must not reach the table either, so each row
  // still has to carry its own index.
  store_channel_rows();
  for (size_t ch = 0; ch < pf::CHANNEL_ROW_COUNT; ++ch) EXPECT_EQ(pf::channel_rows[ch].channel_number, static_cast<int16_t>(ch));
}

}  // namespace
