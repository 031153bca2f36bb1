// Dialog forms: one small form that asks a question, with scripted keys on
// the memory display.
#include <algorithm>
#include <vector>

#include "catalogue/radioprog.h"
#include "forms/fields.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "platform/alloc.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "personality/programmer_interface.h"
#include "program_fixture.h"
#include "programmer/dialog_form.h"
#include "programmer/radioprog.h"
#include "screen_session.h"

namespace {

using namespace radioprog_catalogue;

using namespace programmer;
using platform::Key;
using platform::LK_DOWN;
using platform::LK_ENTER;
using platform::LK_ESC;
using platform::LK_RESTORE;
using platform::LK_UP;

Key L(uint8_t k) { return Key::Logical(k); }
Key C(char c) { return Key::Char(static_cast<uint8_t>(c)); }

class DialogForm : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::SetMessageCatalogue(programmer::Edition().messages, programmer::Edition().message_count);
    platform::SetMessageLookup([](int16_t n) { return std::string(forms::GetMessage(n)); });
    platform::dos::SetDriveMap({WQ_WORK_DIR, "", ""});
    ASSERT_EQ(forms::OpenMessageFile(), 0);
  }
  void TearDown() override {
    DestroyDialog();
    forms::SetUserCallbackTable({});
    forms::ResetMessages();
    platform::dos::SetDriveMap(platform::dos::DriveMapFromEnvironment());
    platform::SetMessageLookup(nullptr);
    forms::SetMessageCatalogue(nullptr, 0);
  }

  // A dialog of `count` text fields of eight characters, each holding
  // `initial`; the first field is current.
  forms::FormRecord& MakeDialog(const std::string& initial = "OLD", int count = 1, uint8_t rows = 1) {
    DestroyDialog();
    dialog = forms::CreateForm(MSG_WRITE_JOB_ITEM, 0, 0, rows, 30, 1, static_cast<uint8_t>(count), 0,
                               static_cast<uint8_t>(count - 1), -1);
    for (int i = 0; i < count; ++i) {
      forms::FieldRecord& f = dialog->fields[static_cast<size_t>(i)];
      forms::DefineField(f, forms::FIELD_TEXT, forms::FIELD_STATE_OWNS_VALUE, 0, -1, 0, 1, -1, 0,
                         static_cast<uint8_t>(10 + 10 * i), 8, -1, enter_callback);
      forms::DefineTextField(f, &initial, 9, -1, forms::TEXT_OPT_UPPER);
    }
    return *dialog;
  }
  void DestroyDialog() {
    forms::DestroyForm(dialog);
    dialog = nullptr;
  }
  std::string Value(int i = 0) { return *dialog->fields[static_cast<size_t>(i)].TextValue(); }

  int16_t Run(const std::vector<Key>& keys, uint16_t flags = 0, const DialogValidation& validate = nullptr) {
    for (Key k : keys) session.Keys().Add(k);
    int16_t result = 99;
    session.Run([&] { result = run_dialog_form(*dialog, flags, validate); });
    return result;
  }

  harness::ScreenSession session;
  forms::FormRecord* dialog = nullptr;
  int16_t enter_callback = -1;
};

struct DialogCase {
  const char* name;
  std::vector<Key> keys;
  uint16_t run_flags;
  int16_t result;
  std::string value;  // in the field afterwards
};
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class DialogResults : public DialogForm, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogResults, EndWithTheResultAndValueOfTheirKeys) {
  const DialogCase& c = GetParam();
  forms::FormRecord& form = MakeDialog();
  EXPECT_EQ(Run(c.keys, c.run_flags), c.result);
  EXPECT_EQ(Value(), c.value);
  EXPECT_EQ(form.window, platform::NO_WINDOW);
  EXPECT_TRUE(session.Keys().Empty());  // every key was read, none more
}

// In a one-field dialog Up and Down end the edit and come round again: the
// editor starts again on the text as it stands, so what was typed stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogResults,
    ::testing::Values(
        DialogCase{"EscAtTheStart", {L(LK_ESC)}, 0, DIALOG_LEFT, "OLD"},
        DialogCase{"TypedThenSelect", {C('n'), C('e'), C('w'), L(LK_ENTER)}, 0, DIALOG_ACCEPTED, "NEW"},
        DialogCase{"SelectKeepsTheText", {L(LK_ENTER), L(LK_ENTER)}, 0, DIALOG_ACCEPTED, "OLD"},
        DialogCase{"RestoreKeyWithoutTheRunFlagDoesNothing", {L(LK_RESTORE), L(LK_ESC)}, 0, DIALOG_LEFT, "OLD"},
        DialogCase{"RestoreKeyUnderTheRunFlagLeaves", {L(LK_RESTORE)}, forms::RUN_RESTORE_LEAVES, DIALOG_RESTORE,
                   "OLD"},
        DialogCase{"EscEndsTheEditThenEscLeaves", {C('x'), L(LK_ESC), L(LK_ESC)}, 0, DIALOG_LEFT, "X"},
        DialogCase{"TypedNulDropsTheNextInput", {C('\0'), C('z'), C('q'), L(LK_ENTER)}, 0, DIALOG_ACCEPTED, "Q"},
        DialogCase{"UpKeepsTheTypedText", {C('a'), C('b'), L(LK_UP), L(LK_ENTER)}, 0, DIALOG_ACCEPTED, "AB"},
        DialogCase{"DownKeepsTheTypedText", {C('a'), C('b'), L(LK_DOWN), L(LK_ENTER)}, 0, DIALOG_ACCEPTED, "AB"},
        DialogCase{"UpThenTypingGoesOnFromTheText",
                   {C('a'), C('b'), L(LK_UP), L(platform::LK_END), C('c'), L(LK_ENTER)}, 0, DIALOG_ACCEPTED,
                   "ABC"}),
    [](const ::testing::TestParamInfo<DialogCase>& p) { return std::string(p.param.name); });

TEST_F(DialogForm, NoMemoryForTheEditBufferOrNoWindowGives256WithNothingEdited) {
  forms::FormRecord& form = MakeDialog();
  const platform::WindowHandle before = platform::CurrentWindow();
  platform::FailAllocationAfter(0);
  EXPECT_EQ(Run({C('x'), L(LK_ENTER)}), DIALOG_NO_MEMORY);
  platform::ClearAllocationFailure();
  EXPECT_EQ(Value(), "OLD");
  EXPECT_EQ(form.window, platform::NO_WINDOW);
  EXPECT_EQ(platform::CurrentWindow(), before);
  EXPECT_EQ(session.Keys().Remaining(), 2u);

  // A dialog taller than the screen has no window to run in.
  MakeDialog("OLD", 1, 40);
  session.Keys().SetOnEmpty(nullptr);
  EXPECT_EQ(Run({}), DIALOG_NO_MEMORY);
  EXPECT_EQ(dialog->window, platform::NO_WINDOW);
  EXPECT_EQ(Value(), "OLD");
}

// Only the dialog's own keys work while it runs: the help key, the exit key
// and the function keys do nothing, and all of them are back afterwards.
TEST_F(DialogForm, HelpExitAndFunctionKeysAreOffWhileItRuns) {
  std::vector<platform::KeySet> enabled;
  forms::SetUserCallbackTable({forms::UserCallback{
      .validate = nullptr,
      .enter = [&](forms::FieldRecord&) { enabled.push_back(platform::SaveEnabledKeys()); },
      .help_key = nullptr}});
  enter_callback = 0;
  MakeDialog();
  int help_ran = 0, exit_ran = 0;
  platform::SetHotKey(platform::LK_HELP, [&] { ++help_ran; });
  platform::SetHotKey(platform::LK_EXIT, [&] { ++exit_ran; });
  platform::EnableAllKeys();
  EXPECT_EQ(Run({L(platform::LK_HELP), L(platform::LK_EXIT), L(platform::LK_F4), L(platform::LK_FILE), C('q'),
                 L(LK_ENTER)}),
            DIALOG_ACCEPTED);
  EXPECT_EQ(Value(), "Q");
  EXPECT_EQ(help_ran, 0);
  EXPECT_EQ(exit_ran, 0);

  ASSERT_FALSE(enabled.empty());
  platform::KeySet expected;
  for (int k : {0, 12, 13, 14, 15, 18, 19, 22, 23, 20, 21, 7, 6, 5, 4, 2}) expected.set(static_cast<size_t>(k));
  EXPECT_EQ(enabled.front(), expected);
  const std::vector<int> keys(dialog_keys().begin(), dialog_keys().end());
  EXPECT_EQ(keys, (std::vector<int>{0, 12, 13, 14, 15, 18, 19, 22, 23, 20, 21, 7, 6, 5, 4, 2}));

  EXPECT_TRUE(platform::IsKeyEnabled(platform::LK_F4));
  session.Keys().Logical(platform::LK_HELP).Logical(platform::LK_EXIT).Logical(LK_ESC);
  EXPECT_EQ(platform::GetKey(), L(LK_ESC));
  EXPECT_EQ(help_ran, 1);
  EXPECT_EQ(exit_ran, 1);
}

TEST_F(DialogForm, AFieldFixedByThePlanShowsTheLibraryMessageAndKeepsItsValue) {
  forms::FormRecord& form = MakeDialog();
  form.fields[0].options |= forms::FIELD_OPT_PLAN_FIXED;
  harness::Snapshot box;
  session.Keys().Char('x');
  session.Then([&](platform::ScriptedKeys& k) {
    box = session.Last();
    k.Logical(LK_ESC).Logical(LK_ESC);
  });
  EXPECT_EQ(Run({}), DIALOG_LEFT);
  const std::string text = testprog::LibraryText(platform::LIB_PLAN_FIXED);
  EXPECT_TRUE(box.Contains(text.substr(0, 30))) << box.Dump();
  EXPECT_EQ(Value(), "OLD");
}

// The only field skipped: it is edited all the same. A skipped current
// field among others gives way to the first that is not.
TEST_F(DialogForm, ASkippedFieldGivesWayOrIsEditedWhenItIsTheOnlyOne) {
  forms::FormRecord& one = MakeDialog();
  one.fields[0].options |= forms::FIELD_OPT_SKIP;
  EXPECT_EQ(Run({C('z'), L(LK_ENTER)}), DIALOG_ACCEPTED);
  EXPECT_EQ(Value(), "Z");

  forms::FormRecord& two = MakeDialog("OLD", 2);
  two.fields[0].options |= forms::FIELD_OPT_SKIP;
  EXPECT_EQ(Run({C('z'), L(LK_ENTER)}), DIALOG_ACCEPTED);
  EXPECT_EQ(Value(0), "OLD");
  EXPECT_EQ(Value(1), "Z");
  EXPECT_EQ(two.current, 1);
}

// The validation step sees each edit loop's result; its -1 runs the loop
// again on the same window, and any other answer is the dialog's result.
TEST_F(DialogForm, TheValidationStepRunsTheLoopAgainOrGivesTheResult) {
  MakeDialog();
  std::vector<int16_t> seen;
  std::vector<std::string> values;
  std::vector<bool> window_open;
  auto validate = [&](forms::FormRecord& form, int16_t result) -> int16_t {
    seen.push_back(result);
    values.push_back(*form.fields[0].TextValue());
    window_open.push_back(platform::IsWindowOpen(form.window));
    if (*form.fields[0].TextValue() == "AB") return DIALOG_AGAIN;
    return result == DIALOG_ACCEPTED ? 7 : result;
  };
  EXPECT_EQ(Run({C('a'), C('b'), L(LK_ENTER), C('c'), L(LK_ENTER)}, 0, validate), 7);
  EXPECT_EQ(seen, (std::vector<int16_t>{DIALOG_ACCEPTED, DIALOG_ACCEPTED}));
  EXPECT_EQ(values, (std::vector<std::string>{"AB", "C"}));
  EXPECT_EQ(window_open, (std::vector<bool>{true, true}));
  EXPECT_EQ(Value(), "C");

  seen.clear();
  EXPECT_EQ(Run({L(LK_ESC)}, 0, validate), DIALOG_LEFT);
  EXPECT_EQ(seen, (std::vector<int16_t>{DIALOG_LEFT}));
}

// The dialog nests inside a running editor: the editor's form, run flags
// and help topic are as they were afterwards.
TEST_F(DialogForm, LeavesTheCallersFormRunFlagsAndHelpAsTheyWere) {
  MakeDialog();
  forms::FormRecord outer;
  forms::current_form = &outer;
  forms::form_run_flags = 0x36;
  forms::PushHelp(135);
  const int16_t topic = forms::HelpStackTop();
  EXPECT_EQ(Run({L(LK_ESC)}), DIALOG_LEFT);
  EXPECT_EQ(forms::current_form, &outer);
  EXPECT_EQ(forms::form_run_flags, 0x36);
  EXPECT_EQ(forms::HelpStackTop(), topic);
  EXPECT_EQ(forms::HelpStackCount(), 1);
  forms::PopHelp();
  forms::current_form = nullptr;
  forms::form_run_flags = 0;
}

// The personality code (the job name of a job write) reaches the dialog
// through the interface the program fills at start-up.
TEST_F(DialogForm, ThePersonalityCodeRunsDialogsThroughItsInterface) {
  connect_personality();
  MakeDialog();
  const auto& run = personality::programmer_interface().run_dialog_form;
  ASSERT_TRUE(run);
  int calls = 0;
  session.Keys().Char('j').Logical(LK_ENTER);
  int16_t result = 99;
  session.Run([&] {
    result = run(*dialog, 0, [&](forms::FormRecord&, int16_t r) {
      ++calls;
      return r;
    });
  });
  EXPECT_EQ(result, DIALOG_ACCEPTED);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Value(), "J");
}

}  // namespace
