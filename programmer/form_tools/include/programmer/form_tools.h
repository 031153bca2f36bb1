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
constexpr uint16_t EXIT_CHANGED = 0x80;
constexpr uint16_t EXIT_NO_BUFFER = 256;

// Moves: 0 settle, 1 up, 2 down, 3 left, 4 right, 5 previous, 6 next. The
// field reached, a leave code, or the form's current field.
uint8_t find_field_for_move(forms::FormRecord& form, uint8_t field, int move);
// A field that never becomes current: FIELD_OPT_SKIP, or a heading.
bool is_field_skipped(const forms::FieldRecord& field);
bool are_all_fields_skipped(const forms::FormRecord& form);
// -2 leave, -1 stay; asks the user when required fields are blank.
int check_required_fields(forms::FormRecord& form, uint8_t field, uint16_t run_flags, uint16_t& exit_flags);
void redraw_form_fields(bool update);

// A text in a box around the work area's centre with two choices below it
// (values -1 and -2); -1 also when the choice is left with Esc.
int ask_in_box(const std::string& text, int16_t first, int16_t second);

// The link of a field in a move's direction: 1 up, 2 down, 3 left, 4 right,
// 5 previous, 6 next; no neighbour for any other move.
uint8_t follow_link(const forms::FieldRecord& field, int move);

}  // namespace programmer
