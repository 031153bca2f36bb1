// Moves between fields, the check of required fields when a form is
// left, and redrawing: shared by the programmer's and the selector's form
// editors.
#pragma once
#include <cstdint>
#include <string>

#include "forms/forms.h"

namespace programmer {

// Run flags of the form editors: the form core's.
using forms::RUN_ACCEPT_BLANK;
using forms::RUN_ACCEPT_STATE_8;
using forms::RUN_EDGE_KEYS;
using forms::RUN_PAGE_BACK;
using forms::RUN_PAGE_ON;
using forms::RUN_PROGRAM_CHAIN;
using forms::RUN_PROMPT_ONLY;
using forms::RUN_RESTORE_LEAVES;

// Exit flags of an editor run.
constexpr uint16_t EXIT_LEFT_ANYWAY = 0x01;
constexpr uint16_t EXIT_PREVIOUS_FORM = 0x02;  // left through forms::LEAVE_PREVIOUS_FORM
constexpr uint16_t EXIT_NEXT_FORM = 0x04;      // left through forms::LEAVE_NEXT_FORM
constexpr uint16_t EXIT_CHANGED = 0x80;
constexpr uint16_t EXIT_NO_BUFFER = 256;

// Moves between fields. MOVE_SETTLE finds a usable field from the given
// one (forwards from the first field, backwards from any other); the
// others follow the links of their direction. The values are those the
// editors have always passed, so a move is still a plain int.
enum FieldMove : int {
  MOVE_SETTLE = 0,
  MOVE_UP = 1,
  MOVE_DOWN = 2,
  MOVE_LEFT = 3,
  MOVE_RIGHT = 4,
  MOVE_PREVIOUS = 5,
  MOVE_NEXT = 6,
};

// The field reached, a leave code, or the form's current field; a value
// that is no FieldMove returns `field`.
uint8_t find_field_for_move(forms::FormRecord& form, uint8_t field, int move);
// A field that never becomes current: FIELD_OPT_SKIP, or a heading.
bool is_field_skipped(const forms::FieldRecord& field);
bool are_all_fields_skipped(const forms::FormRecord& form);
// -2 leave, -1 stay; asks the user when required fields are blank.
int check_required_fields(forms::FormRecord& form, uint8_t field, uint16_t run_flags, uint16_t& exit_flags);
void redraw_form_fields(bool update);
// Paints a field's value area in an attribute class; nothing for an index
// past the form's fields.
void paint_field_value(forms::FormRecord& form, uint8_t field, int cls);

// While an editor runs on a form: the form is current_form with the run
// flags, under a help level of its own; all as before when it ends.
class EditedForm {
 public:
  EditedForm(forms::FormRecord& form, uint16_t run_flags);
  ~EditedForm();
  EditedForm(const EditedForm&) = delete;
  EditedForm& operator=(const EditedForm&) = delete;

 private:
  forms::FormRecord* saved_form_;
  uint16_t saved_flags_;
};

// A text in a box around the work area's centre with two choices below it
// (values -1 and -2); -1 also when the choice is left with Esc.
int ask_in_box(const std::string& text, int16_t first, int16_t second);

// The link of a field in a move's direction; no neighbour for
// MOVE_SETTLE or any other value.
uint8_t follow_link(const forms::FieldRecord& field, int move);

}  // namespace programmer
