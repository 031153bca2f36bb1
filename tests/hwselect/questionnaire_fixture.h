// A new questionnaire on the memory display with hwselect's texts, and code
// files of the data builder in a drive of its own.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "databuild.h"
#include "forms/fields.h"
#include "forms/forms.h"
#include "forms/messages.h"
#include "hwselect/code_files.h"
#include "hwselect/program_state.h"
#include "hwselect/questionnaire.h"
#include "personality/field_values.h"
#include "personality/options.h"
#include "platform/dos.h"
#include "platform/format.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "program_runner.h"
#include "screen_session.h"

namespace testsel {

using namespace hwselect;
using F = QuestionField;
namespace dos = platform::dos;

// A library message's text (numbers from 0x8000 are negative as int16_t).
inline std::string LibraryText(int16_t n) {
  static const std::map<int, std::string> library = databuild::read_library_messages(
      databuild::read_text_file(std::string(WQ_SOURCE_DIR) + "/data/library/messages.txt"));
  return library.at(static_cast<uint16_t>(n));
}

class QuestionnaireTest : public ::testing::Test {
 protected:
  QuestionnaireTest() {
    forms::SetMessageCatalogue(HWSELECT_MESSAGES, HWSELECT_MESSAGES_COUNT);
    // Boxes read their texts through the message hook, as after start-up.
    platform::SetMessageLookup(
        [](int16_t n) { return n < 0 ? LibraryText(n) : std::string(forms::GetMessage(n)); });
    questionnaire_form = build_questionnaire_form();
  }
  ~QuestionnaireTest() override {
    if (questionnaire_form) {
      if (platform::IsWindowOpen(questionnaire_form->window)) platform::CloseWindow(questionnaire_form->window);
      if (forms::current_form == questionnaire_form) forms::current_form = nullptr;
      forms::DestroyForm(questionnaire_form);
      questionnaire_form = nullptr;
    }
    dos::ResetDos();
    platform::SetMessageLookup(nullptr);
    forms::SetMessageCatalogue(nullptr, 0);
  }

  static forms::FieldRecord& Field(F f) { return *question_field(f); }
  // As the pick list answers a question: the item, and the blank bit gone.
  static void Answer(F f, int option) {
    personality::select_option(Field(f), static_cast<int16_t>(option));
    forms::UpdateFieldState(Field(f), forms::EDIT_ACCEPTED);
  }
  static void AnswerAllFirst() {
    for (int i = 0; i < QUESTION_FIELD_COUNT; ++i)
      if (question_field(static_cast<F>(i))->type == forms::FIELD_LIST) Answer(static_cast<F>(i), 0);
  }
  static ConfigKey Key() {
    ConfigKey key{};
    build_config_key(key);
    return key;
  }
  static std::string TechCode() {
    std::string code;
    build_tech_code(code);
    return code;
  }
  static int Option(F f) { return personality::find_option_index(Field(f)); }

  void Show() {
    ASSERT_GE(forms::OpenFormWindow(*questionnaire_form), 0);
    platform::SelectWindow(questionnaire_form->window);
    forms::current_form = questionnaire_form;
    forms::RedrawForm(true);
  }
  // Screen text at (row, col) of the form's content.
  std::string Shown(int row, int col, int n) const {
    int r = 0, c = 0;
    platform::GetWindowOrigin(questionnaire_form->window, r, c);
    return session.Now().Text(r + row, c + col, n);
  }
  std::string ShownValue(F f) const {
    const forms::FieldRecord& field = *question_field(f);
    return Shown(field.row, field.col, field.width);
  }
  // Both code files in the current drive, from entries of the data builder.
  void WriteCodeFiles(const std::vector<databuild::HardwareCodeEntry>& entries) {
    dos::SetDriveMap({drive.Path(), "", ""});
    databuild::HardwareFiles files = databuild::build_hardware_files(entries);
    drive.Write(CONFIG_FILE, files.configs);
    drive.Write(CODE_FILE, files.codes);
  }
  // Runs F10 and gives the screens of the message boxes it showed, each
  // closed with the continue key.
  std::vector<harness::Snapshot> CheckAnswers() {
    for (int k = 0; k < 3; ++k) session.Then([](platform::ScriptedKeys& keys) { keys.Logical(platform::LK_ESC); });
    const size_t before = session.Snapshots().size();
    EXPECT_TRUE(session.Run([] { check_answers(); }));
    return {session.Snapshots().begin() + static_cast<std::ptrdiff_t>(before), session.Snapshots().end()};
  }

  harness::ScreenSession session;
  harness::TempDir drive;
};

}  // namespace testsel
