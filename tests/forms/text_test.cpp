// Masked text and text fields, and the line editor, on the memory display
// with scripted keys.
#include <ostream>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/fields.h"
#include "forms/forms.h"
#include "platform/alloc.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/window.h"
#include "screen_session.h"

namespace {

using namespace forms;
using platform::Key;

// L and C make the two kinds of key the editors tell apart, logical keys and typed characters. The
// cast in C keeps a byte such as 0x82 at 130 where plain char is signed, instead of a negative
// number.
Key L(uint8_t k) { return Key::Logical(k); }
Key C(char c) { return Key::Char(static_cast<uint8_t>(c)); }

// Keys written as a mix of typed texts and single keys.
struct Keys {
  // Both constructors are implicit, which lets a stage be written as {"23", L(LK_ENTER)}. A text
  // becomes one character key per byte and ends at its zero byte, so a NUL cannot be scripted this
  // way.
  Keys(const char* text) {
    for (const char* p = text; *p; ++p) keys.push_back(C(*p));
  }
  Keys(Key key) : keys{key} {}
  std::vector<Key> keys;
};
using Stage = std::vector<Keys>;

// The form window's content starts at screen row 2, column 4; the field
// under test sits at row 1, column 10 of it.
constexpr int ORIGIN_ROW = 2, ORIGIN_COL = 4;
constexpr int FIELD_ROW = 1, FIELD_COL = 10;
// Form and field calls take positions relative to the window, snapshots take screen positions.
// With the values above, the field's first cell is at screen row 3, column 14.
constexpr int SCREEN_ROW = ORIGIN_ROW + FIELD_ROW, SCREEN_COL = ORIGIN_COL + FIELD_COL;

// A mask and its template run side by side, one letter for each position. L marks a literal that
// is shown from the template but not stored; N takes a digit. FREQ_MASK has one L at index 3 among
// eight N, so nine characters are shown and eight are stored.
const std::string FREQ_MASK = "NNNLNNNNN", FREQ_TEMPLATE = "000.00000";
const std::string HW_MASK = "NNNNLNNNLNNNNN", HW_TEMPLATE = "0000-000-00000";

// What one edit leaves behind. The key goes in as the entry key and comes back as the key that
// ended the edit; work is the edit buffer, literals included. The tests assert ended before they
// look at the other members, since those mean nothing if the edit was still waiting for keys.
struct EditRun {
  int result = 0;
  Key key;
  std::string work;
  bool ended = false;
};

class FieldTest : public ::testing::Test {
 protected:
  // Some tests also call this by hand between the cases of a loop. The window goes first, because
  // its handle is read from the form. The form is not all there is to clean up: the current form,
  // the run flags, the armed allocation failure and the callback table are global and would reach
  // the next test.
  void TearDown() override {
    if (form) {
      if (form->window >= 0) platform::CloseWindow(form->window);
      DestroyForm(form);
    }
    current_form = nullptr;
    form_run_flags = 0;
    platform::ClearAllocationFailure();
    SetUserCallbackTable({});
  }

  // A one-field form without border or title; the field is defined with
  // DefineField and left to the type's define.
  FieldRecord& MakeField(uint8_t type, uint16_t options = 0, uint8_t width = 20,
                         uint16_t state = FIELD_STATE_OWNS_VALUE, int16_t validate = -1) {
    form = CreateForm(-1, 0x80 | ORIGIN_ROW, 0x80 | ORIGIN_COL, 6, 60, platform::BORDER_NONE, 1, 0, 0, -1);
    // This sets the place, width and state of the field. Its type data and value come from the
    // DefineMaskedField or DefineTextField call that has to follow before the field is displayed
    // or edited. The validate argument is an index into the user callback table: 0 picks the entry
    // made by Validator, and tests without a callback leave it at -1.
    DefineField(form->fields[0], type, state, options, -1, 0, 0, -1, FIELD_ROW, FIELD_COL, width, validate, -1);
    return form->fields[0];
  }
  FieldRecord& Field() { return form->fields[0]; }
  FieldRecord& Masked(const std::string& value, const std::string& mask = FREQ_MASK,
                      const std::string& tmpl = FREQ_TEMPLATE, uint16_t options = 0) {
    // The field is made as wide as the template, so each position has its own column. The width is
    // a uint8_t, so a template of 256 characters would wrap to width 0; the longer mask test sets
    // its own width instead.
    MakeField(FIELD_MASKED, options, static_cast<uint8_t>(tmpl.size()));
    EXPECT_EQ(DefineMaskedField(Field(), &value, mask, tmpl, -1), 0);
    return Field();
  }
  // Size and width are independent. Size is the room for the text including one place for its end,
  // so 9 holds eight typed characters; width is the number of columns the text is shown in.
  FieldRecord& Text(const std::string& value, uint8_t size, uint16_t text_options = 0, uint16_t options = 0,
                    uint8_t width = 20, int16_t validate = -1) {
    MakeField(FIELD_TEXT, options, width, FIELD_STATE_OWNS_VALUE, validate);
    EXPECT_EQ(DefineTextField(Field(), &value, size, -1, text_options), 0);
    return Field();
  }
  void Open() {
    // ASSERT_GE needs a function that returns void. On failure it leaves Open before an invalid
    // window is selected, but the calling test goes on.
    ASSERT_GE(OpenFormWindow(*form), 0);
    platform::SelectWindow(form->window);
    current_form = form;
    RedrawForm(true);
  }

  // Feeds the first stage now and each later one after a key wait (with a
  // snapshot of the screen between them), as the form editor starts an edit:
  // a typed entry key is also pushed back as the first input.
  void Script(Key start, const std::vector<Stage>& stages) {
    if (!start.logical) platform::PushBackKey(start);
    // A snapshot is taken at each wait between two stages, so n stages give n - 1 snapshots when
    // the last stage ends the edit. An empty first stage makes the editor wait at once, and
    // snapshot 0 then shows the effect of the entry key alone.
    for (size_t i = 0; i < stages.size(); ++i) {
      std::vector<Key> keys;
      for (const Keys& k : stages[i]) keys.insert(keys.end(), k.keys.begin(), k.keys.end());
      // The lambda takes its own copy of the keys, because a later stage is fed while the edit
      // runs, long after this pass of the loop has destroyed its vector.
      auto feed = [keys](platform::ScriptedKeys& script) {
        for (const Key& k : keys) script.Add(k);
      };
      if (i == 0) feed(session.Keys());
      else session.Then(feed);
    }
  }
  EditRun Edit(Key start, const std::vector<Stage>& stages) {
    Script(start, stages);
    EditRun run;
    run.key = start;
    // The edit function is looked up by the field's type, so masked and text fields share this
    // helper. The redraw after it shows the stored value in the form again, which is what
    // ShownField reads once an edit is over.
    run.ended = session.Run([&] { run.result = FieldTypeTable[Field().type].edit(Field(), run.work, run.key); });
    RedrawForm(true);
    return run;
  }
  // Calls the type's display function directly and returns the text it produced. The window is
  // updated before returning, so that a ShownField check right after it looks at the same drawing
  // on the screen.
  std::string Displayed() {
    WorkBuffer work;
    FieldTypeTable[Field().type].display(Field(), work);
    platform::UpdateWindow(form->window);
    return work;
  }
  std::string ShownField(int n) { return session.Now().Text(SCREEN_ROW, SCREEN_COL, n); }
  const harness::Snapshot& Shot(size_t i) { return session.Snapshots().at(i); }
  // Counted from the field's first cell: 0 is on the first character, and 9 in a nine-character
  // field is just past the last one.
  int CursorCol(size_t i) { return Shot(i).cursor.col - SCREEN_COL; }

  harness::ScreenSession session;
  FormRecord* form = nullptr;
};

// A callback table whose entry 0 is the given validate callback.
std::vector<UserCallback> Validator(std::function<int(FieldRecord&, FieldValue&, int)> validate) {
  UserCallback cb;
  cb.validate = std::move(validate);
  return {cb};
}

// Compared with the whole state word, so a test that uses it also proves that no other bit, such
// as the blank bit, is left. The edit's result is kept in the state beside the ownership and
// changed bits.
constexpr uint16_t ACCEPTED_STATE = FIELD_STATE_OWNS_VALUE | FIELD_STATE_CHANGED | EDIT_ACCEPTED;

// --- Masked text ----------------------------------------------------------------------

class MaskedField : public FieldTest {};

TEST_F(MaskedField, ValueFillsTheGapsOfTheTemplate) {
  struct Case {
    const char* value;
    const char* shown;
  };
  // Characters go into the non-literal positions from the left, and positions they do not reach
  // keep the template. "146" fills indexes 0 to 2, the point stays at index 3, and the five zeros
  // behind it come from the template.
  for (const Case& c : {Case{"14650000", "146.50000"}, Case{"146", "146.00000"}, Case{"", "000.00000"}}) {
    SCOPED_TRACE(c.value);
    Masked(c.value);
    Open();
    EXPECT_EQ(Displayed(), c.shown);
    EXPECT_EQ(ShownField(9), c.shown);
    TearDown();
    // With form null, the TearDown that the framework runs after the last case finds no form to
    // close or destroy.
    form = nullptr;
  }
}

TEST_F(MaskedField, FrequencyWalkthrough) {
  Masked("14650000");
  Open();
  // Seven stages give the six snapshots below. The '1' is the pushed-back entry key, so the first
  // stage is empty and step 0 shows what that digit alone has done.
  EditRun run = Edit(C('1'), {{}, {"23"}, {"4"}, {L(platform::LK_BACKSPACE)}, {L(platform::LK_BACKSPACE)},
                              {L(platform::LK_RESTORE)}, {L(platform::LK_ENTER)}});
  ASSERT_TRUE(run.ended);
  ASSERT_EQ(session.Snapshots().size(), 6u);
  struct Step {
    const char* text;
    int cursor;
  };
  const Step steps[] = {
      {"100.00000", 1},  // the typed digit starts an empty value
      {"123.00000", 4},  // the cursor jumps over the point
      {"123.40000", 5},
      {"123.00000", 4},  // the template's '0' is back in place of the fourth digit
      {"120.00000", 2},  // the point is skipped and the third digit erased
      {"146.50000", 0},  // the value shown before the edit
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Shot(i).Text(SCREEN_ROW, SCREEN_COL, 9), steps[i].text);
    EXPECT_EQ(CursorCol(i), steps[i].cursor);
    EXPECT_TRUE(Shot(i).cursor.visible);
    // The field's cells have class '2' during the edit and are back at '0' after the redraw, as
    // the next test checks.
    EXPECT_EQ(Shot(i).Class(SCREEN_ROW, SCREEN_COL), '2');
  }
  EXPECT_EQ(run.result, EDIT_ACCEPTED);
  EXPECT_EQ(run.key, L(platform::LK_ENTER));
  // Restore had put the old characters back, but Enter still accepts them. The value is therefore
  // equal to the one before the edit, while the state below says changed.
  EXPECT_EQ(*Field().TextValue(), "14650000");
  EXPECT_EQ(Field().state, ACCEPTED_STATE);
}

TEST_F(MaskedField, TypedValueIsStoredWithoutTheLiterals) {
  Masked("14650000");
  Field().state |= FIELD_STATE_BLANK;
  Open();
  EditRun run = Edit(C('4'), {{"5612", L(platform::LK_ENTER)}});
  ASSERT_TRUE(run.ended);
  // The five typed digits fill the first five positions, and the untouched ones are stored as the
  // template's zeros: 456.12000 without its point gives 45612000.
  EXPECT_EQ(*Field().TextValue(), "45612000");
  EXPECT_EQ(Field().state, ACCEPTED_STATE);  // the blank bit replaced
  EXPECT_EQ(ShownField(9), "456.12000");
  EXPECT_EQ(session.Now().Class(SCREEN_ROW, SCREEN_COL), '0');
  EXPECT_FALSE(session.Now().cursor.visible);
  EXPECT_EQ(platform::CurrentWindow(), form->window);
}

TEST_F(MaskedField, LeavesWithSelectKeyWhenTheLastPositionIsTyped) {
  Masked("", FREQ_MASK, FREQ_TEMPLATE, FIELD_OPT_LEAVE_WHEN_FULL);
  Open();
  // The entry key brings the first digit and the script the other seven, which fills the eight
  // digit positions of the mask. The edit then ends by itself and reports Enter as its key,
  // although none was pressed.
  EditRun run = Edit(C('1'), {{"2345678"}});
  ASSERT_TRUE(run.ended);  // no key after the last digit was needed
  EXPECT_EQ(run.key, L(platform::LK_ENTER));
  EXPECT_EQ(*Field().TextValue(), "12345678");
}

struct EntryCase {
  const char* name;
  Key entry;
  int cursor;  // at the first key wait
  const char* shown;
};
// The framework finds PrintTo through the argument's type and uses it for failure messages, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class MaskedEntry : public FieldTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(MaskedEntry, EntryKeyDecidesWhereTheEditStarts) {
  const EntryCase& c = GetParam();
  Masked("14650000");
  Open();
  // The cursor is checked at the wait after the empty stage, before Esc arrives, so nothing but
  // the entry key can have moved it.
  EditRun run = Edit(c.entry, {{}, {L(platform::LK_ESC)}});
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(Shot(0).Text(SCREEN_ROW, SCREEN_COL, 9), c.shown);
  EXPECT_EQ(CursorCol(0), c.cursor);
  EXPECT_EQ(run.key, L(platform::LK_ESC));
  EXPECT_EQ(run.result, EDIT_ACCEPTED);  // Esc ends the edit as any end key does
}

// Enter starts on the first position with the value kept, while LK_EDIT_END and LK_FIELD_HELP
// start at 9, past the last of the nine positions. A typed digit drops the old value, goes into
// the bare template and leaves the cursor behind it at 1.
INSTANTIATE_TEST_SUITE_P(
    Masked, MaskedEntry,
    ::testing::Values(EntryCase{"select_keeps_at_start", L(platform::LK_ENTER), 0, "146.50000"},
                      EntryCase{"edit_at_end", L(platform::LK_EDIT_END), 9, "146.50000"},
                      EntryCase{"field_help_at_end", L(platform::LK_FIELD_HELP), 9, "146.50000"},
                      EntryCase{"typed_starts_empty", C('7'), 1, "700.00000"}),
    [](const auto& c) { return std::string(c.param.name); });

struct MoveCase {
  const char* name;
  uint8_t entry;
  Stage keys;
  const char* text;  // the edit buffer at the end
  uint8_t end_key;
  // With RUN_EDGE_KEYS, Left on the first position and Right on the last one end the edit and are
  // reported as its key. With 0, Left on the first position stays in the field and the next digit
  // goes there.
  uint16_t run_flags;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MaskedMoves : public FieldTest, public ::testing::WithParamInterface<MoveCase> {};

// The positions of 0000-000-00000 used by the cases are: groups starting at indexes 0, 5 and 9,
// literals at 4 and 8, and 14 as the end after the last digit. A '9' typed after the moves marks
// where the cursor had come to rest.
TEST_P(MaskedMoves, KeysMoveOverTheGroups) {
  const MoveCase& c = GetParam();
  form_run_flags = c.run_flags;
  Masked("", HW_MASK, HW_TEMPLATE);
  Open();
  Stage keys = c.keys;
  // The end key plays two parts. LK_ENTER means that the script has to finish the edit, so Enter
  // is added here; another value names the scripted key that must leave the field by itself, and
  // nothing may follow it.
  if (c.end_key == platform::LK_ENTER) keys.push_back(L(platform::LK_ENTER));
  EditRun run = Edit(L(c.entry), {keys});
  ASSERT_TRUE(run.ended);
  // An empty queue shows that the edit ended on the last key and not on an earlier one, which
  // would leave keys behind.
  EXPECT_TRUE(session.Keys().Empty());
  EXPECT_EQ(run.work, c.text);
  EXPECT_EQ(run.key, L(c.end_key));
}

using platform::LK_BACKSPACE, platform::LK_BACKTAB, platform::LK_DELETE, platform::LK_END, platform::LK_ENTER,
    platform::LK_HOME, platform::LK_LEFT, platform::LK_RIGHT, platform::LK_TAB, platform::LK_EDIT_END;

// Tab goes from 0 to 5 and then 9, and Backtab from 14 to 9 and then 5. Four Rights go 1, 2, 3, 5,
// over the literal. After "12345" the cursor is at 6, two Lefts go to 5 and 3, and the '9'
// replaces the 4: 1239-5. Delete puts the template's 0 back without pulling later digits left, so
// 1230 becomes 0230. A carriage return is dropped together with the key after it, so 1, return, 2,
// 3 leaves 13.
INSTANTIATE_TEST_SUITE_P(
    Masked, MaskedMoves,
    ::testing::Values(
        MoveCase{"tab_to_next_group", LK_ENTER, {L(LK_TAB), "9"}, "0000-900-00000", LK_ENTER, 0},
        MoveCase{"tab_twice", LK_ENTER, {L(LK_TAB), L(LK_TAB), "9"}, "0000-000-90000", LK_ENTER, 0},
        MoveCase{"backtab_from_end", LK_EDIT_END, {L(LK_BACKTAB), "9"}, "0000-000-90000", LK_ENTER, 0},
        MoveCase{"backtab_twice", LK_EDIT_END, {L(LK_BACKTAB), L(LK_BACKTAB), "9"}, "0000-900-00000", LK_ENTER, 0},
        MoveCase{"right_skips_literal", LK_ENTER, {L(LK_RIGHT), L(LK_RIGHT), L(LK_RIGHT), L(LK_RIGHT), "9"},
                 "0000-900-00000", LK_ENTER, 0},
        MoveCase{"left_skips_literal", LK_ENTER, {"12345", L(LK_LEFT), L(LK_LEFT), "9"}, "1239-500-00000",
                 LK_ENTER, 0},
        MoveCase{"end_then_left", LK_ENTER, {L(LK_END), L(LK_LEFT), "9"}, "0000-000-00009", LK_ENTER, 0},
        MoveCase{"home", LK_EDIT_END, {L(LK_HOME), "9"}, "9000-000-00000", LK_ENTER, 0},
        MoveCase{"delete_puts_template_back", LK_ENTER, {"123", L(LK_HOME), L(LK_DELETE)}, "0230-000-00000",
                 LK_ENTER, 0},
        MoveCase{"backspace_at_start_does_nothing", LK_ENTER, {"1", L(LK_HOME), L(LK_BACKSPACE)},
                 "1000-000-00000", LK_ENTER, 0},
        MoveCase{"letter_in_digit_position_ignored", LK_ENTER, {"1x2"}, "1200-000-00000", LK_ENTER, 0},
        MoveCase{"typing_past_the_end_ignored", LK_EDIT_END, {"9"}, "0000-000-00000", LK_ENTER, 0},
        MoveCase{"left_at_start_leaves_with_wide_keys", LK_ENTER, {L(LK_LEFT)}, "0000-000-00000", LK_LEFT, forms::RUN_EDGE_KEYS},
        MoveCase{"left_at_start_stays_otherwise", LK_ENTER, {L(LK_LEFT), "7"}, "7000-000-00000", LK_ENTER, 0},
        MoveCase{"right_at_last_leaves_with_wide_keys", LK_ENTER, {L(LK_END), L(LK_LEFT), L(LK_RIGHT)},
                 "0000-000-00000", LK_RIGHT, forms::RUN_EDGE_KEYS},
        MoveCase{"right_before_last_moves", LK_ENTER, {L(LK_END), L(LK_LEFT), L(LK_LEFT), L(LK_RIGHT), "7"},
                 "0000-000-00007", LK_ENTER, forms::RUN_EDGE_KEYS},
        MoveCase{"dropped_character_takes_the_next_along", LK_ENTER, {"1", C('\r'), "2", "3"}, "1300-000-00000",
                 LK_ENTER, 0}),
    [](const auto& c) { return std::string(c.param.name); });

struct LetterCase {
  const char* name;
  char letter;
  // An unsigned type, because high bytes such as 0xE9 in the list would be a narrowing error for a
  // signed char.
  uint8_t typed;
  const char* stored;  // "_" when refused
};
void PrintTo(const LetterCase& c, std::ostream* os) { *os << c.name; }

class MaskedLetters : public FieldTest, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(MaskedLetters, LetterAcceptsItsClassAfterConversion) {
  const LetterCase& c = GetParam();
  // The mask is a single letter over the template "_". A refused character leaves the underscore
  // to be stored, which cannot be mistaken for the blank that some of the letters accept.
  Masked("", std::string(1, c.letter), "_");
  Open();
  EditRun run = Edit(Key::Char(c.typed), {{L(platform::LK_ENTER)}});
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(*Field().TextValue(), c.stored);
}

// The case of the mask letter decides about conversion: 'A', 'C' and 'X' turn q or b into a
// capital before the check, while 'a', 'c' and 'x' take the character as typed, so 'a' refuses B.
// 'A' and 'a' take letters and blanks, 'C' and 'c' refuse punctuation, and 'X' takes it. Bytes
// from 0x80 up are refused even by 'x' and 'X', and a letter without a class, here 'Z', refuses
// what is typed.
INSTANTIATE_TEST_SUITE_P(
    Masked, MaskedLetters,
    ::testing::Values(LetterCase{"N_digit", 'N', '7', "7"}, LetterCase{"N_letter", 'N', 'a', "_"},
                      LetterCase{"N_blank", 'N', ' ', "_"}, LetterCase{"a_lower", 'a', 'b', "b"},
                      LetterCase{"a_upper", 'a', 'B', "_"}, LetterCase{"a_blank", 'a', ' ', " "},
                      LetterCase{"a_digit", 'a', '1', "_"}, LetterCase{"C_lower", 'C', 'b', "B"},
                      LetterCase{"C_digit", 'C', '5', "5"}, LetterCase{"C_punctuation", 'C', '-', "_"},
                      LetterCase{"C_blank", 'C', ' ', "_"}, LetterCase{"c_keeps_case", 'c', 'b', "b"},
                      LetterCase{"c_punctuation", 'c', '.', "_"}, LetterCase{"X_upper_cases", 'X', 'q', "Q"},
                      LetterCase{"X_punctuation", 'X', '-', "-"}, LetterCase{"X_blank", 'X', ' ', " "},
                      LetterCase{"x_keeps_case", 'x', 'q', "q"}, LetterCase{"x_control", 'x', 0x01, "_"},
                      LetterCase{"A_blank", 'A', ' ', " "}, LetterCase{"A_lower", 'A', 'q', "Q"},
                      LetterCase{"A_digit", 'A', '1', "_"}, LetterCase{"x_high_byte", 'x', 0xE9, "_"},
                      LetterCase{"X_high_byte", 'X', 0x82, "_"}, LetterCase{"A_high_byte", 'A', 0xA0, "_"},
                      LetterCase{"C_high_byte", 'C', 0x99, "_"}, LetterCase{"unknown_letter", 'Z', 'a', "_"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(MaskedField, LiteralPositionsAreNeitherTypedNorStored) {
  Masked("", "LNL", "(_)");
  Open();
  // The mask begins with a literal, so the 5 has to pass over the bracket at index 0 and land at
  // index 1. The buffer keeps both brackets, the stored value has neither.
  EditRun run = Edit(C('5'), {{L(platform::LK_ENTER)}});
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.work, "(5)");
  EXPECT_EQ(*Field().TextValue(), "5");
}

TEST_F(MaskedField, ValidateCallbackCanRejectAndChangeTheCharacters) {
  std::vector<std::string> seen;
  // The callback gets the characters as they would be stored, without the point. EDIT_AGAIN on the
  // first call sends the user back into the edit, so a second call follows the next Enter. What
  // the callback writes into v replaces the typed characters, both in the stored value and, with
  // the point put back, in the buffer.
  SetUserCallbackTable(Validator([&](FieldRecord&, FieldValue& v, int result) {
    seen.push_back(std::get<std::string>(v));
    if (seen.size() == 1) return EDIT_AGAIN;
    std::get<std::string>(v) = "99999999";
    return result;
  }));
  MakeField(FIELD_MASKED, 0, 9, FIELD_STATE_OWNS_VALUE, 0);
  std::string value = "14650000";
  ASSERT_EQ(DefineMaskedField(Field(), &value, FREQ_MASK, FREQ_TEMPLATE, -1), 0);
  Open();
  // After the rejection the edit goes on where it was.
  EditRun run = Edit(C('1'), {{L(platform::LK_ENTER)}, {"2", L(platform::LK_ENTER)}});
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(Shot(0).Text(SCREEN_ROW, SCREEN_COL, 9), "100.00000");
  EXPECT_EQ(CursorCol(0), 1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "10000000");
  EXPECT_EQ(seen[1], "12000000");
  EXPECT_EQ(run.work, "999.99999");
  EXPECT_EQ(*Field().TextValue(), "99999999");
}

TEST_F(MaskedField, RejectedForGoodLeavesValueAndState) {
  // EDIT_RESTORE ends the edit, where EDIT_AGAIN would continue it, but nothing is stored. The
  // state is compared with the bare ownership bit to show that neither the changed bit nor the
  // result was added.
  SetUserCallbackTable(Validator([](FieldRecord&, FieldValue&, int) { return EDIT_RESTORE; }));
  MakeField(FIELD_MASKED, 0, 9, FIELD_STATE_OWNS_VALUE, 0);
  std::string value = "14650000";
  ASSERT_EQ(DefineMaskedField(Field(), &value, FREQ_MASK, FREQ_TEMPLATE, -1), 0);
  Open();
  EditRun run = Edit(C('2'), {{L(platform::LK_ENTER)}});
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.result, EDIT_RESTORE);
  EXPECT_EQ(*Field().TextValue(), "14650000");
  EXPECT_EQ(Field().state, FIELD_STATE_OWNS_VALUE);
}

TEST_F(MaskedField, HelpKeyCallbackGetsTheBufferAndPutsTheCursorAtTheEnd) {
  int given_width = 0;
  UserCallback help;
  // The callback works on the edit buffer itself, so its text must carry the literals: "123.45678"
  // has the point, and storing takes it out again.
  help.help_key = [&](std::string& text, int width) {
    given_width = width;
    text = "123.45678";
    return true;
  };
  SetUserCallbackTable({help});
  MakeField(FIELD_MASKED, 0, 9);
  // A null initial value leaves the field on its bare template. The last argument is the index of
  // the help key callback in the table, here its single entry; other tests pass -1 to have none.
  ASSERT_EQ(DefineMaskedField(Field(), nullptr, FREQ_MASK, FREQ_TEMPLATE, 0), 0);
  Open();
  EditRun run = Edit(L(platform::LK_ENTER), {{L(platform::LK_FIELD_HELP)}, {L(platform::LK_ENTER)}});
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(given_width, 9);
  EXPECT_EQ(CursorCol(0), 9);
  EXPECT_EQ(*Field().TextValue(), "12345678");
}

TEST_F(MaskedField, ValueHoldsAtMost79Characters) {
  // Neither string has a literal or runs out before 100, so the cut to 79 can come from nothing
  // but the limit on the value.
  const std::string mask(100, 'x'), tmpl(100, '.');
  std::string value(100, 'a');
  MakeField(FIELD_MASKED, 0, 40);
  ASSERT_EQ(DefineMaskedField(Field(), &value, mask, tmpl, -1), 0);
  EXPECT_EQ(*Field().TextValue(), std::string(79, 'a'));
  Open();
  EditRun run = Edit(L(platform::LK_EDIT_END), {{L(platform::LK_ENTER)}});
  ASSERT_TRUE(run.ended);
  // The untouched edit has to store the same 79 characters again, with none of the template's dots
  // that lie behind them.
  EXPECT_EQ(*Field().TextValue(), std::string(79, 'a'));
}

TEST_F(MaskedField, InitialValueIsCutToTheTemplate) {
  Masked("1465000012345");
  // The cut goes by the template's nine characters, the literal counted, and not by the eight
  // positions that take a digit. The stored value can thus be one character longer than what the
  // mask shows.
  EXPECT_EQ(*Field().TextValue(), "146500001");
}

TEST_F(MaskedField, WithoutOwnedValueNoStorageIsAllocated) {
  // State 0 leaves out FIELD_STATE_OWNS_VALUE. The define then still succeeds and allocates the
  // type data with mask, template and help key, but the initial value is ignored and value stays
  // null.
  MakeField(FIELD_MASKED, 0, 9, 0);
  std::string value = "1";
  EXPECT_EQ(DefineMaskedField(Field(), &value, FREQ_MASK, FREQ_TEMPLATE, 5), 0);
  EXPECT_EQ(Field().value, nullptr);
  ASSERT_NE(Field().Data<MaskedData>(), nullptr);
  EXPECT_EQ(Field().Data<MaskedData>()->mask, FREQ_MASK);
  EXPECT_EQ(Field().Data<MaskedData>()->display_template, FREQ_TEMPLATE);
  EXPECT_EQ(Field().Data<MaskedData>()->help_key, 5);
}

TEST_F(MaskedField, FreeReleasesDataAndValue) {
  Masked("1");
  // TearDown destroys the form after this, so the field must no longer hold what free has
  // released.
  EXPECT_EQ(FieldTypeTable[FIELD_MASKED].free(Field()), 0);
  EXPECT_EQ(Field().type_data, nullptr);
  EXPECT_EQ(Field().value, nullptr);
}

// --- Define failures ----------------------------------------------------------------------

struct DefineFailure {
  const char* name;
  bool masked;
  // Allocation 0 is the type data and allocation 1 the value. Failing the second one checks that
  // the type data already allocated is given back.
  int fail_after;  // -1: no allocation fails
  const char* mask;
  const char* tmpl;
};
void PrintTo(const DefineFailure& c, std::ostream* os) { *os << c.name; }

class TextDefineFailure : public FieldTest, public ::testing::WithParamInterface<DefineFailure> {};

TEST_P(TextDefineFailure, GivesOutOfMemoryAndLeavesNothing) {
  const DefineFailure& c = GetParam();
  MakeField(c.masked ? FIELD_MASKED : FIELD_TEXT);
  const std::string initial = "12";
  // Armed after MakeField, so that allocations for the form do not use up the count, and cleared
  // straight after the define, before the checks can allocate.
  if (c.fail_after >= 0) platform::FailAllocationAfter(c.fail_after);
  int r = c.masked ? DefineMaskedField(Field(), &initial, c.mask, c.tmpl, -1)
                   : DefineTextField(Field(), &initial, 9, -1, 0);
  platform::ClearAllocationFailure();
  EXPECT_EQ(r, DEFINE_OUT_OF_MEMORY);
  EXPECT_EQ(Field().type_data, nullptr);
  EXPECT_EQ(Field().value, nullptr);
}

// An empty mask or template gives the same error code as a failed allocation, although no
// allocation is made to fail. The text cases leave mask and template empty because DefineTextField
// takes neither.
INSTANTIATE_TEST_SUITE_P(
    Text, TextDefineFailure,
    ::testing::Values(DefineFailure{"masked_type_data", true, 0, "NNNLNNNNN", "000.00000"},
                      DefineFailure{"masked_value", true, 1, "NNNLNNNNN", "000.00000"},
                      DefineFailure{"masked_empty_mask", true, -1, "", "000.00000"},
                      DefineFailure{"masked_empty_template", true, -1, "NNNLNNNNN", ""},
                      DefineFailure{"text_type_data", false, 0, "", ""},
                      DefineFailure{"text_value", false, 1, "", ""}),
    [](const auto& c) { return std::string(c.param.name); });

// --- Display of blank and hidden values ------------------------------------------------------

struct DisplayCase {
  const char* name;
  bool masked;
  uint16_t state;
  uint16_t text_options;
  const char* value_after;
};
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class TextDisplay : public FieldTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(TextDisplay, BlankAndHiddenShowNothing) {
  // Display does more than draw: for a blank field it also empties the stored value. Hiding
  // affects the screen alone, so "SECRET" is still there afterwards, unless the blank bit is set
  // as well.
  const DisplayCase& c = GetParam();
  if (c.masked) {
    Masked("14650000");
  } else {
    Text("SECRET", 9, c.text_options);
  }
  Field().state |= c.state;
  Open();
  EXPECT_EQ(Displayed(), "");
  EXPECT_EQ(ShownField(9), "         ");
  EXPECT_EQ(*Field().TextValue(), c.value_after);
}

INSTANTIATE_TEST_SUITE_P(
    Text, TextDisplay,
                         ::testing::Values(DisplayCase{"masked_blank", true, FIELD_STATE_BLANK, 0, ""},
                                           DisplayCase{"text_blank", false, FIELD_STATE_BLANK, 0, ""},
                                           DisplayCase{"text_hidden", false, 0, TEXT_OPT_HIDDEN, "SECRET"},
                                           DisplayCase{"text_hidden_blank", false, FIELD_STATE_BLANK,
                                                       TEXT_OPT_HIDDEN, ""}),
                         [](const auto& c) { return std::string(c.param.name); });

// --- Text -------------------------------------------------------------------------------------

class TextField : public FieldTest {};

TEST_F(TextField, InitialTextIsCutToLeaveRoomForItsEnd) {
  struct Case {
    const char* initial;
    uint8_t size;
    const char* stored;
  };
  // One place of the size is reserved for the end of the text, so at most size - 1 characters are
  // stored. Size 9 cuts "ABCDEFGHI" to eight letters and size 2 cuts "78" to "7", while the type
  // data keeps the size as given.
  for (const Case& c : {Case{"ABCDEFGH", 9, "ABCDEFGH"}, Case{"ABCDEFGHI", 9, "ABCDEFGH"},
                        Case{"ABCDEFGHIJKL", 9, "ABCDEFGH"}, Case{"7", 2, "7"}, Case{"78", 2, "7"},
                        Case{"", 3, ""}}) {
    SCOPED_TRACE(c.initial);
    Text(c.initial, c.size);
    EXPECT_EQ(*Field().TextValue(), c.stored);
    ASSERT_NE(Field().Data<TextData>(), nullptr);
    EXPECT_EQ(Field().Data<TextData>()->size, c.size);
    TearDown();
    form = nullptr;
  }
}

TEST_F(TextField, NullInitialGivesAnEmptyText) {
  MakeField(FIELD_TEXT);
  // The value is owned but has no initial text, so it is allocated and empty; a null value would
  // mean a field without storage.
  ASSERT_EQ(DefineTextField(Field(), nullptr, 11, -1, TEXT_OPT_UPPER), 0);
  EXPECT_EQ(*Field().TextValue(), "");
  EXPECT_EQ(Field().Data<TextData>()->options, TEXT_OPT_UPPER);
}

TEST_F(TextField, SizeNineHoldsEightCharacters) {
  Text("", 9, TEXT_OPT_UPPER);
  Open();
  // Entry key and script make nine letters for eight places. The 'i' is ignored and the edit waits
  // on, because the field was not told to leave when full; Enter has to end it.
  EditRun run = Edit(C('a'), {{"bcdefghi"}, {L(platform::LK_ENTER)}});
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(Shot(0).Text(SCREEN_ROW, SCREEN_COL, 10), "ABCDEFGH  ");
  EXPECT_EQ(*Field().TextValue(), "ABCDEFGH");
  EXPECT_EQ(Field().state, ACCEPTED_STATE);
  EXPECT_EQ(ShownField(9), "ABCDEFGH ");
}

struct TextEntryCase {
  const char* name;
  Key entry;
  int cursor;  // at the first key wait
  const char* typed;
  const char* stored;
};
void PrintTo(const TextEntryCase& c, std::ostream* os) { *os << c.name; }

class TextEntry : public FieldTest, public ::testing::WithParamInterface<TextEntryCase> {};

TEST_P(TextEntry, EntryKeyDecidesWhereTheEditStarts) {
  const TextEntryCase& c = GetParam();
  Text("hello", 20);
  Open();
  // As in the masked entry test, the empty stage gives a snapshot of the cursor before another key
  // is read. The character typed after it shows that editing really goes on from that column.
  EditRun run = Edit(c.entry, {{}, {c.typed, L(platform::LK_ENTER)}});
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(CursorCol(0), c.cursor);
  EXPECT_EQ(*Field().TextValue(), c.stored);
  EXPECT_EQ(run.key, L(platform::LK_ENTER));
}

// On "hello", Enter starts at 0 and X goes in front, while the two keys that start at 5 append it.
// A typed Z empties the text first, so only the y follows it.
INSTANTIATE_TEST_SUITE_P(
    Text, TextEntry,
    ::testing::Values(TextEntryCase{"typed_character_empties", C('Z'), 1, "y", "Zy"},
                      TextEntryCase{"select_keeps_at_start", L(platform::LK_ENTER), 0, "X", "Xhello"},
                      TextEntryCase{"edit_at_end", L(platform::LK_EDIT_END), 5, "X", "helloX"},
                      TextEntryCase{"field_help_at_end", L(platform::LK_FIELD_HELP), 5, "X", "helloX"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(TextField, OverwriteOptionKeepsTheTextAndReplacesFromTheStart) {
  // A typed entry key would empty the text without this option. With it, the J takes the place of
  // the h and "ello" stays.
  Text("hello", 20, 0, FIELD_OPT_OVERWRITE);
  Open();
  EditRun run = Edit(C('J'), {{L(platform::LK_ENTER)}});
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(*Field().TextValue(), "Jello");
}

struct OptionCase {
  const char* name;
  uint16_t options;
  const char* typed;
  const char* stored;
};
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class TextOptions : public FieldTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(TextOptions, TypedCharactersAreConverted) {
  const OptionCase& c = GetParam();
  Text("", 20, c.options);
  Open();
  // The first character goes in as the entry key and the others from the script, so conversion is
  // checked on both ways into the text. This needs at least one character in typed, as the script
  // starts one past it.
  EditRun run = Edit(C(c.typed[0]), {{c.typed + 1, L(platform::LK_ENTER)}});
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(*Field().TextValue(), c.stored);
}

// Upper wins over lower, and lower is applied before capitalising, so "JOHN SMITH" becomes "John
// Smith". Capitalising alone leaves later letters as typed. It looks at the character stored
// before: once a blank has become an underscore, the next letter starts no word, and "ab cd" gives
// "Ab_cd". A blank typed where a word would start stays a blank, so " x" gives " X". High bytes
// have no capital here and are kept.
INSTANTIATE_TEST_SUITE_P(
    Text, TextOptions,
    ::testing::Values(OptionCase{"none", 0, "aB c", "aB c"}, OptionCase{"upper", TEXT_OPT_UPPER, "ab1c", "AB1C"},
                      OptionCase{"lower", TEXT_OPT_LOWER, "AbC", "abc"},
                      OptionCase{"upper_wins", TEXT_OPT_UPPER | TEXT_OPT_LOWER, "aBc", "ABC"},
                      OptionCase{"capitalise_words", TEXT_OPT_CAPITALISE, "john smith", "John Smith"},
                      OptionCase{"capitalise_keeps_others", TEXT_OPT_CAPITALISE, "mcDONALD", "McDONALD"},
                      OptionCase{"lower_then_capitalise", TEXT_OPT_LOWER | TEXT_OPT_CAPITALISE, "JOHN SMITH",
                                 "John Smith"},
                      OptionCase{"blank_underscore", TEXT_OPT_BLANK_UNDERSCORE, "a b c", "a_b_c"},
                      OptionCase{"underscore_is_no_word_start", TEXT_OPT_CAPITALISE | TEXT_OPT_BLANK_UNDERSCORE,
                                 "ab cd", "Ab_cd"},
                      OptionCase{"capitalised_blank_stays", TEXT_OPT_CAPITALISE | TEXT_OPT_BLANK_UNDERSCORE,
                                 " x", " X"},
                      OptionCase{"high_bytes_kept", TEXT_OPT_UPPER, "\x82\xe9", "\x82\xe9"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(TextField, HiddenTextIsNotShownWhileEdited) {
  Text("", 9, TEXT_OPT_HIDDEN);
  Open();
  EditRun run = Edit(C('p'), {{"w"}, {L(platform::LK_ENTER)}});
  ASSERT_TRUE(run.ended);
  // Both characters are already in the buffer at this wait, so blank cells mean hidden text and
  // not an empty one.
  EXPECT_EQ(Shot(0).Text(SCREEN_ROW, SCREEN_COL, 9), "         ");
  EXPECT_EQ(*Field().TextValue(), "pw");
}

TEST_F(TextField, RerunAfterRejectionStartsAtTheEndAndRestoresTheFirstText) {
  std::vector<std::string> seen;
  // The first call rejects "new" with EDIT_AGAIN, which starts the line editor again on the same
  // buffer. The second call sees "old", since Restore goes back to the text from before the first
  // run and not to the rejected one.
  SetUserCallbackTable(Validator([&](FieldRecord&, FieldValue& v, int result) {
    seen.push_back(std::get<std::string>(v));
    return seen.size() == 1 ? EDIT_AGAIN : result;
  }));
  Text("old", 20, 0, 0, 20, 0);
  Open();
  // The first stage already contains the rejected Enter, so the first snapshot is taken in the
  // second run, with the cursor behind "new". The 's' typed there makes "news".
  EditRun run =
      Edit(C('n'), {{"ew", L(platform::LK_ENTER)}, {"s"}, {L(platform::LK_RESTORE)}, {L(platform::LK_ENTER)}});
  ASSERT_TRUE(run.ended);
  ASSERT_EQ(session.Snapshots().size(), 3u);
  EXPECT_EQ(Shot(0).Text(SCREEN_ROW, SCREEN_COL, 5), "new  ");
  EXPECT_EQ(CursorCol(0), 3);  // at the end of the rejected text
  EXPECT_EQ(Shot(1).Text(SCREEN_ROW, SCREEN_COL, 5), "news ");
  EXPECT_EQ(Shot(2).Text(SCREEN_ROW, SCREEN_COL, 5), "old  ");
  EXPECT_EQ(CursorCol(2), 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "new");
  EXPECT_EQ(seen[1], "old");
  EXPECT_EQ(*Field().TextValue(), "old");
  EXPECT_EQ(Field().state, ACCEPTED_STATE);
}

TEST_F(TextField, ValidateCallbackMayChangeTheText) {
  SetUserCallbackTable(Validator([](FieldRecord&, FieldValue& v, int result) {
    std::get<std::string>(v) = "0123456789ABC";  // longer than the field holds
    return result;
  }));
  Text("", 9, 0, 0, 20, 0);
  Open();
  EditRun run = Edit(C('x'), {{L(platform::LK_ENTER)}});
  ASSERT_TRUE(run.ended);
  // A text from the callback is held to the same limit as a typed one: size 9 leaves eight of its
  // thirteen characters.
  EXPECT_EQ(*Field().TextValue(), "01234567");
}

TEST_F(TextField, EscAcceptsTheTextToo) {
  Text("abc", 9);
  Open();
  // Esc is no cancel at this level: the 'd' typed before it is stored with the rest. Going back to
  // the old text takes LK_RESTORE.
  EditRun run = Edit(L(platform::LK_EDIT_END), {{"d", L(platform::LK_ESC)}});
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.result, EDIT_ACCEPTED);
  EXPECT_EQ(run.key, L(platform::LK_ESC));
  EXPECT_EQ(*Field().TextValue(), "abcd");
}

TEST_F(TextField, FixedLengthValueIsExactlySizeCharacters) {
  Text("AB", 4, TEXT_OPT_FIXED_LENGTH);
  // A fixed-length value is filled up with zero bytes to its full size. The expected strings are
  // built with an explicit length, because from the bare literal std::string would stop at the
  // first zero.
  EXPECT_EQ(*Field().TextValue(), std::string("AB\0\0", 4));
  Open();
  EXPECT_EQ(Displayed(), "AB");
  // The edit starts behind "AB", the text in front of the first zero byte. Size 4 leaves room for
  // three characters, so C fits and D is ignored.
  EditRun run = Edit(L(platform::LK_EDIT_END), {{"CD", L(platform::LK_ENTER)}});
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(*Field().TextValue(), std::string("ABC\0", 4));  // the text still leaves room for its end

  *Field().TextValue() = "WXYZ";  // a full value, as read from elsewhere
  EXPECT_EQ(Displayed(), "WXYZ");
  // Four characters are already more than the three that typing may reach, so the Q is ignored.
  // Enter must still keep the full value and not cut it to three.
  run = Edit(L(platform::LK_EDIT_END), {{"Q", L(platform::LK_ENTER)}});
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(*Field().TextValue(), "WXYZ");
}

// --- Line editor --------------------------------------------------------------------------------

class EditLineTest : public FieldTest {};

struct LineCase {
  const char* name;
  const char* text;
  Key entry;
  Stage keys;
  const char* edited;
  uint8_t end_key;
  // These three have defaults, and a case names them just where it differs. They are filled in
  // order, so a case that changes size must also spell out the options and flags.
  uint16_t field_options = 0;
  uint16_t flags = 0x1811;
  // One place is for the end of the text here too: size 4 is full with "abc", and size 1 holds
  // nothing. A full text refuses typing in overwrite mode as well, where the length would not
  // grow.
  int size = 30;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class EditLineKeys : public FieldTest, public ::testing::WithParamInterface<LineCase> {};

// Calls the line editor directly, with the field made just to have a form window to draw in. The
// text is changed in place and the ending key is the return value. The last checks show that no
// key was left over and that the form's window is current again.
TEST_P(EditLineKeys, EditsTheTextInPlace) {
  const LineCase& c = GetParam();
  MakeField(FIELD_TEXT);
  Open();
  std::string text = c.text;
  // Select ends the edit unless the field is left by itself when full.
  Stage keys = c.keys;
  if (c.end_key == platform::LK_ENTER && !(c.field_options & FIELD_OPT_LEAVE_WHEN_FULL))
    keys.push_back(L(platform::LK_ENTER));
  // The entry key is given twice, to Script and to EditLine. EditLine learns from it how to start,
  // but reads a typed character itself from the pushed-back input.
  Script(c.entry, {keys});
  Key out;
  ASSERT_TRUE(session.Run([&] {
    out = EditLine(FIELD_ROW, FIELD_COL, 20, text, c.size, 0, c.field_options, platform::CLASS_HIGHLIGHT, c.entry,
                   c.flags, nullptr);
  }));
  EXPECT_EQ(text, c.edited);
  EXPECT_EQ(out, L(c.end_key));
  EXPECT_TRUE(session.Keys().Empty());
  EXPECT_EQ(platform::CurrentWindow(), form->window);
}

using platform::LK_INSERT, platform::LK_RESTORE;

// Word moves go to the first letter of a word: in "one two three" Backtab goes from 13 to 8 and
// then 4, and in "one  two three" Tab passes both blanks to 5. Backtab on the start of a word goes
// on to the word before it. Typing inserts until LK_INSERT switches to overwriting, and the same
// key switches back; overwriting "abc" with WXYZ replaces three letters and appends the fourth.
// Restore puts the cursor at the start, even after an edit begun with a typed character.
INSTANTIATE_TEST_SUITE_P(
    EditLine, EditLineKeys,
    ::testing::Values(
        LineCase{"backspace_at_end", "abc", L(LK_EDIT_END), {L(LK_BACKSPACE)}, "ab", LK_ENTER},
        LineCase{"backspace_at_start_does_nothing", "abc", L(LK_ENTER), {L(LK_BACKSPACE)}, "abc", LK_ENTER},
        LineCase{"delete_at_start", "abc", L(LK_ENTER), {L(LK_DELETE)}, "bc", LK_ENTER},
        LineCase{"delete_at_end_does_nothing", "abc", L(LK_EDIT_END), {L(LK_DELETE)}, "abc", LK_ENTER},
        LineCase{"insert_in_the_middle", "abc", L(LK_ENTER), {L(LK_RIGHT), "XY"}, "aXYbc", LK_ENTER},
        LineCase{"overwrite_key", "abc", L(LK_ENTER), {L(LK_INSERT), "XY"}, "XYc", LK_ENTER},
        LineCase{"overwrite_appends_at_end", "abc", L(LK_ENTER), {L(LK_INSERT), "WXYZ"}, "WXYZ", LK_ENTER},
        LineCase{"insert_key_twice", "abc", L(LK_ENTER), {L(LK_INSERT), L(LK_INSERT), "X"}, "Xabc", LK_ENTER},
        LineCase{"home_and_end", "abc", L(LK_EDIT_END), {L(LK_HOME), "X", L(LK_END), "Y"}, "XabcY", LK_ENTER},
        LineCase{"word_left", "one two three", L(LK_EDIT_END), {L(LK_BACKTAB), "X"}, "one two Xthree", LK_ENTER},
        LineCase{"word_left_twice", "one two three", L(LK_EDIT_END), {L(LK_BACKTAB), L(LK_BACKTAB), "X"},
                 "one Xtwo three", LK_ENTER},
        LineCase{"word_left_from_a_word_start", "one two", L(LK_ENTER), {L(LK_TAB), L(LK_BACKTAB), "X"},
                 "Xone two", LK_ENTER},
        LineCase{"word_left_at_start", "one", L(LK_ENTER), {L(LK_BACKTAB), "X"}, "Xone", LK_ENTER},
        LineCase{"word_right", "one  two three", L(LK_ENTER), {L(LK_TAB), "X"}, "one  Xtwo three", LK_ENTER},
        LineCase{"word_right_to_the_end", "one two", L(LK_ENTER), {L(LK_TAB), L(LK_TAB), L(LK_TAB), "X"},
                 "one twoX", LK_ENTER},
        LineCase{"restore_after_changes", "abc", L(LK_EDIT_END), {"def", L(LK_HOME), L(LK_DELETE), L(LK_RESTORE)},
                 "abc", LK_ENTER},
        LineCase{"restore_then_typing_at_start", "abc", C('z'), {L(LK_RESTORE), "X"}, "Xabc", LK_ENTER},
        LineCase{"right_at_end_stays", "ab", L(LK_EDIT_END), {L(LK_RIGHT), "X"}, "abX", LK_ENTER},
        LineCase{"left_at_start_leaves_with_flag", "ab", L(LK_ENTER), {L(LK_LEFT)}, "ab", LK_LEFT, 0, 0x1E11},
        LineCase{"right_at_end_leaves_with_flag", "ab", L(LK_EDIT_END), {L(LK_RIGHT)}, "ab", LK_RIGHT, 0, 0x1E11},
        LineCase{"right_inside_moves_with_flag", "ab", L(LK_ENTER), {L(LK_RIGHT), "X"}, "aXb", LK_ENTER, 0, 0x1E11},
        LineCase{"up_key_ends", "ab", L(LK_EDIT_END), {L(platform::LK_UP)}, "ab", platform::LK_UP},
        LineCase{"down_key_ends", "ab", L(LK_EDIT_END), {L(platform::LK_DOWN)}, "ab", platform::LK_DOWN},
        LineCase{"dropped_character_takes_the_next_along", "ab", L(LK_EDIT_END), {C('\r'), "X", "Y"}, "abY",
                 LK_ENTER},
        LineCase{"other_logical_keys_ignored", "ab", L(LK_EDIT_END), {L(platform::LK_PGUP), "X"}, "abX", LK_ENTER},
        LineCase{"full_text_ignores_typing", "abc", L(LK_EDIT_END), {"d"}, "abc", LK_ENTER, 0, 0x1811, 4},
        LineCase{"full_text_ignores_overwrite", "abc", L(LK_ENTER), {L(LK_INSERT), "d"}, "abc", LK_ENTER, 0,
                 0x1811, 4},
        LineCase{"leaves_when_full", "a", L(LK_EDIT_END), {"bc"}, "abc", LK_ENTER, FIELD_OPT_LEAVE_WHEN_FULL,
                 0x1811, 4},
        LineCase{"size_one_holds_nothing", "", C('a'), {}, "", LK_ENTER, 0, 0x1811, 1}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(EditLineTest, HelpKeyCallbackReplacesTheText) {
  MakeField(FIELD_TEXT);
  Open();
  int given_size = 0;
  UserCallback help;
  help.help_key = [&](std::string& text, int size) {
    given_size = size;
    text = "chosen";
    return true;
  };
  std::string text = "abc";
  Script(L(platform::LK_ENTER), {{L(platform::LK_FIELD_HELP), "!", L(platform::LK_ENTER)}});
  ASSERT_TRUE(session.Run([&] {
    EditLine(FIELD_ROW, FIELD_COL, 20, text, 9, 0, 0, platform::CLASS_HIGHLIGHT, L(platform::LK_ENTER), 0x1811, &help);
  }));
  // The line editor passes the number of characters that fit, one less than the size of 9. The
  // masked field passes its full template length instead.
  EXPECT_EQ(given_size, 8);
  EXPECT_EQ(text, "chosen!");  // the cursor was put at its end
}

struct ScrollCase {
  int width;
  // Presses of Right, counted from column 0, up to and including the one that first shifts the
  // view.
  int rights_to_scroll;  // width - margin
};
void PrintTo(const ScrollCase& c, std::ostream* os) { *os << "width " << c.width; }

class EditLineScroll : public FieldTest, public ::testing::WithParamInterface<ScrollCase> {};

// No character occurs twice, so the visible part tells exactly how far the view has moved. The
// text is longer than any width tested and shorter than the size of 60.
const std::string LONG_TEXT = "abcdefghijklmnopqrstuvwxyz0123456789";

TEST_P(EditLineScroll, ViewScrollsWithinTheMarginOfTheRightEdge) {
  const ScrollCase& c = GetParam();
  MakeField(FIELD_TEXT);
  Open();
  std::string text = LONG_TEXT;
  // This stage stops one press short of scrolling, and the next one adds that press. For width 10,
  // seven Rights put the cursor in column 7 with the view still starting at 'a'. The eighth takes
  // it to index 8, the view moves on to 'b', and the cursor stays in column 7.
  Stage before(static_cast<size_t>(c.rights_to_scroll - 1), Keys(L(LK_RIGHT)));
  Script(L(LK_ENTER), {{}, before, {L(LK_RIGHT)}, {L(LK_ENTER)}});
  ASSERT_TRUE(session.Run([&] {
    EditLine(FIELD_ROW, FIELD_COL, c.width, text, 60, 0, 0, platform::CLASS_HIGHLIGHT, L(LK_ENTER), 0x1811, nullptr);
  }));
  const size_t w = static_cast<size_t>(c.width);
  EXPECT_EQ(Shot(0).Text(SCREEN_ROW, SCREEN_COL, c.width), LONG_TEXT.substr(0, w));
  EXPECT_EQ(Shot(1).Text(SCREEN_ROW, SCREEN_COL, c.width), LONG_TEXT.substr(0, w)) << "scrolled too early";
  EXPECT_EQ(CursorCol(1), c.rights_to_scroll - 1);
  EXPECT_EQ(Shot(2).Text(SCREEN_ROW, SCREEN_COL, c.width), LONG_TEXT.substr(1, w));
  EXPECT_EQ(CursorCol(2), c.rights_to_scroll - 1);
  // Nothing is drawn beside the edit window.
  EXPECT_EQ(Shot(2).Text(SCREEN_ROW, SCREEN_COL + c.width, 1), " ");
}

// The margin, width less presses, grows with the width: 0 columns at width 3, 1 at 6, 2 at 7, 10
// and 12, and 3 at 13.
INSTANTIATE_TEST_SUITE_P(EditLine, EditLineScroll,
                         ::testing::Values(ScrollCase{3, 3}, ScrollCase{6, 5}, ScrollCase{7, 5}, ScrollCase{10, 8},
                                           ScrollCase{12, 10}, ScrollCase{13, 10}),
                         [](const auto& c) { return "width_" + std::to_string(c.param.width); });

TEST_F(EditLineTest, WidthTenKeepsTwoCharactersBeforeTheLeftEdge) {
  MakeField(FIELD_TEXT);
  Open();
  std::string text = LONG_TEXT;  // 36 characters
  // The cursor starts at index 36 and the view at 27, which is column 9. Seven Lefts bring the
  // cursor to index 29, column 2, without scrolling. The eighth would enter the two-column margin,
  // so the view moves to index 26 and the cursor stays in column 2.
  Stage lefts(7, Keys(L(LK_LEFT)));
  Script(L(LK_EDIT_END), {{}, lefts, {L(LK_LEFT)}, {L(LK_ENTER)}});
  ASSERT_TRUE(session.Run([&] {
    EditLine(FIELD_ROW, FIELD_COL, 10, text, 60, 0, 0, platform::CLASS_HIGHLIGHT, L(LK_EDIT_END), 0x1811, nullptr);
  }));
  // At the end the view ends at the cursor, after the last character.
  EXPECT_EQ(Shot(0).Text(SCREEN_ROW, SCREEN_COL, 10), "123456789 ");
  EXPECT_EQ(CursorCol(0), 9);
  EXPECT_EQ(Shot(1).Text(SCREEN_ROW, SCREEN_COL, 10), "123456789 ");
  EXPECT_EQ(CursorCol(1), 2);
  EXPECT_EQ(Shot(2).Text(SCREEN_ROW, SCREEN_COL, 10), "0123456789");
  EXPECT_EQ(CursorCol(2), 2);
}

TEST_F(EditLineTest, InsertingInsideAShortTextShowsAllOfIt) {
  MakeField(FIELD_TEXT);
  Open();
  std::string text = "abcdefghij";
  // The X goes in at index 3 and pushes "defghij" one column right. Eleven characters fit in 20
  // columns, so the view must stay at the start and the pushed letters must be drawn again up to
  // the last one.
  Script(L(LK_ENTER), {{L(LK_RIGHT), L(LK_RIGHT), L(LK_RIGHT), "X"}, {L(LK_ENTER)}});
  ASSERT_TRUE(session.Run([&] {
    EditLine(FIELD_ROW, FIELD_COL, 20, text, 60, 0, 0, platform::CLASS_HIGHLIGHT, L(LK_ENTER), 0x1811, nullptr);
  }));
  EXPECT_EQ(Shot(0).Text(SCREEN_ROW, SCREEN_COL, 12), "abcXdefghij ");
  EXPECT_EQ(CursorCol(0), 4);
}

TEST_F(EditLineTest, TypingPastTheWidthScrolls) {
  MakeField(FIELD_TEXT);
  Open();
  std::string text;
  // Ten letters put the cursor at index 10. To keep it in the last column the view starts at index
  // 1, which hides the 'a' and leaves a blank under the cursor; the 'k' moves both on by one.
  Script(C('a'), {{"bcdefghij"}, {"k"}, {L(LK_ENTER)}});
  ASSERT_TRUE(session.Run(
      [&] { EditLine(FIELD_ROW, FIELD_COL, 10, text, 60, 0, 0, platform::CLASS_HIGHLIGHT, C('a'), 0x1811, nullptr); }));
  // Typed at the end, the cursor stays in the last column.
  EXPECT_EQ(Shot(0).Text(SCREEN_ROW, SCREEN_COL, 10), "bcdefghij ");
  EXPECT_EQ(CursorCol(0), 9);
  EXPECT_EQ(Shot(1).Text(SCREEN_ROW, SCREEN_COL, 10), "cdefghijk ");
  EXPECT_EQ(CursorCol(1), 9);
  // Scrolling changes the view alone: the letters that left it on the left are still in the text.
  EXPECT_EQ(text, "abcdefghijk");
}

}  // namespace
