// A small form on the memory display, for the field and engine tests.
#pragma once
#include <gtest/gtest.h>

#include "forms/fields.h"
#include "forms/forms.h"
#include "forms/messages.h"
#include "platform/alloc.h"
#include "platform/list.h"
#include "platform/window.h"
#include "screen_session.h"

namespace testforms {

// Program texts the test forms use.
inline const char* const TEXTS[] = {
    "",        "Title",   "Name:",  "Yes",     "No",      "Low",     "High",    "Mode:",   "Level:",
    "Scan",    "Power",   "Value:", "Code:",   "Pick one",
};
constexpr int16_t T_TITLE = 1, T_NAME = 2, T_YES = 3, T_NO = 4, T_LOW = 5, T_HIGH = 6, T_MODE = 7,
                  T_LEVEL = 8, T_SCAN = 9, T_POWER = 10, T_VALUE = 11, T_CODE = 12, T_PICK = 13;

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override { forms::SetMessageCatalogue(TEXTS, sizeof TEXTS / sizeof TEXTS[0]); }
  void TearDown() override {
    Close();
    platform::ClearAllocationFailure();
    forms::SetMessageCatalogue(nullptr, 0);
  }
  // A form of `count` fields at the top left, 20 by 60, with a title.
  forms::FormRecord& MakeForm(uint8_t count, int16_t title = T_TITLE) {
    form = forms::CreateForm(title, 0x80, 0x80, 10, 60, platform::BORDER_SINGLE, count, 0, static_cast<uint8_t>(count - 1),
                             -1);
    return *form;
  }
  forms::FieldRecord& Field(int i) { return form->fields[static_cast<size_t>(i)]; }
  // Opens the form's window and makes it the form being edited.
  void Open() {
    ASSERT_GE(forms::OpenFormWindow(*form), 0);
    platform::SelectWindow(form->window);
    forms::current_form = form;
    forms::RedrawForm(true);
  }
  void Close() {
    if (!form) return;
    if (form->window >= 0) platform::CloseWindow(form->window);
    forms::DestroyForm(form);
    form = nullptr;
    forms::current_form = nullptr;
  }
  // Runs a field's edit with the keys given; the first key starts it (a
  // typed character is also the first input, as the form editor does).
  int Edit(int i, platform::Key start, std::initializer_list<platform::Key> keys, platform::Key* out = nullptr) {
    for (const platform::Key& k : keys) session.Keys().Add(k);
    if (!start.logical) platform::PushBackKey(start);
    forms::WorkBuffer work;
    platform::Key key = start;
    int r = forms::FieldTypeTable[Field(i).type].edit(Field(i), work, key);
    if (out) *out = key;
    forms::RedrawForm(true);
    return r;
  }
  // The screen cells of the form's content at (row, col).
  std::string Shown(int row, int col, int n) {
    int r = 0, c = 0;
    platform::GetWindowOrigin(form->window, r, c);
    return session.Now().Text(r + row, c + col, n);
  }
  char ShownClass(int row, int col) {
    int r = 0, c = 0;
    platform::GetWindowOrigin(form->window, r, c);
    return session.Now().Class(r + row, c + col);
  }

  harness::ScreenSession session;
  forms::FormRecord* form = nullptr;
};

inline platform::Key L(uint8_t k) { return platform::Key::Logical(k); }
inline platform::Key C(char c) { return platform::Key::Char(static_cast<uint8_t>(c)); }

}  // namespace testforms
