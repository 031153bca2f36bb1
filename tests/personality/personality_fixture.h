// The personality forms built on the memory display with the program's
// catalogue.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/fields.h"
#include "forms/forms.h"
#include "forms/messages.h"
#include "personality/forms.h"
#include "platform/window.h"
#include "edition/edition.h"
#include "screen_session.h"

namespace testpers {

struct FormCloser {
  void operator()(forms::FormRecord* form) const {
    if (!form) return;
    if (form->window >= 0 && platform::IsWindowOpen(form->window)) platform::CloseWindow(form->window);
    if (forms::current_form == form) forms::current_form = nullptr;
    forms::DestroyForm(form);
  }
};
using FormPtr = std::unique_ptr<forms::FormRecord, FormCloser>;

class PersonalityTest : public ::testing::Test {
 protected:
  // The catalogue is there before any member of a derived fixture is built.
  PersonalityTest() {
    forms::SetMessageCatalogue(programmer::Edition().messages, programmer::Edition().message_count);
  }
  ~PersonalityTest() override {
    built.clear();
    forms::SetMessageCatalogue(nullptr, 0);
  }

  // Keeps a built form until the end of the test.
  forms::FormRecord& Keep(forms::FormRecord* form) {
    if (!form) throw std::runtime_error("the form was not built");
    built.emplace_back(form);
    return *form;
  }

  // Every form the codec reads and writes, new, in the program's pointers
  // (the CHANNEL TABLE form is not needed: the codec works on the rows).
  void BuildCodecForms() {
    built.clear();
    personality::factory_form = &Keep(personality::build_factory_form());
    personality::hardware_form = &Keep(personality::build_hardware_form());
    personality::alarm_form = &Keep(personality::build_alarm_form());
    personality::general_channel_form = &Keep(personality::build_general_channel_form());
    personality::key_function_form = &Keep(personality::build_key_function_form());
    personality::scan_group_form = &Keep(personality::build_scan_group_form());
    personality::timed_reset_form = &Keep(personality::build_timed_reset_form());
    personality::encode_form = &Keep(personality::build_encode_form());
    personality::decode_form = &Keep(personality::build_decode_form());
    personality::microphone_form = &Keep(personality::build_microphone_form());
    personality::selcall_form = &Keep(personality::build_selcall_form());
    personality::french_form = &Keep(personality::build_french_form());
  }

  // Opens the form's window, makes it the form being edited and draws it.
  void Show(forms::FormRecord& form) {
    ASSERT_GE(forms::OpenFormWindow(form), 0);
    platform::SelectWindow(form.window);
    forms::current_form = &form;
    forms::RedrawForm(true);
  }
  // The screen text at (row, col) of the form's content.
  std::string Shown(const forms::FormRecord& form, int row, int col, int n) {
    int r = 0, c = 0;
    platform::GetWindowOrigin(form.window, r, c);
    return session.Now().Text(r + row, c + col, n);
  }

  harness::ScreenSession session;  // outlives the forms: their windows close first
  std::vector<FormPtr> built;
};

inline std::string label_of(const forms::FieldRecord& field) { return field.label ? *field.label : std::string(); }

}  // namespace testpers
