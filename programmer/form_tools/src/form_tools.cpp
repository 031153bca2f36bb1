/*
 * Moves between the fields of a form, works out whether the form may be left, and puts the
 * question that goes with leaving it. Navigation enters at find_field_for_move, which takes one
 * link and lets walk carry on past fields that cannot be stopped at. Leaving goes through
 * check_required_fields, which refreshes form.status and asks through ask_in_box. EditedForm
 * replaces the global current form and run flags for its lifetime, so nested objects must end in
 * reverse order.
 */
#include "programmer/form_tools.h"

#include <vector>

#include "forms/fields.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "platform/boxes.h"
#include "platform/list.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace programmer {
namespace {

using forms::FieldRecord;

// Wider than is_field_skipped: a field that is merely hidden is stepped over here, yet still
// counts as not skipped in are_all_fields_skipped.
bool passed_over(const FieldRecord& f) {
  return is_field_skipped(f) || (f.options & forms::FIELD_OPT_HIDDEN);
}

// Follows one kind of link from `f` while the fields reached are to be
// passed over; a walk that comes round again stops as at no neighbour.
uint8_t walk(forms::FormRecord& form, uint8_t f, int move) {
  // Links may form a ring. With fields 3 and 4 both passed over and linked right to each other,
  // the walk goes 3, 4, 3 and ends with LINK_NONE. An index past the last field also ends it and
  // is returned unchanged.
  std::vector<bool> seen(form.fields.size(), false);
  while (f < form.fields.size() && passed_over(form.fields[f])) {
    if (seen[f]) return forms::LINK_NONE;
    seen[f] = true;
    f = follow_link(form.fields[f], move);
  }
  return f;
}

uint8_t compute_status(const forms::FormRecord& form, uint16_t run_flags) {
  uint16_t bits = 0;
  for (const FieldRecord& f : form.fields) bits |= f.state & forms::FORM_STATUS_FIELD_BITS;
  // Any bits above the low eight still count in the two tests below but drop out of the status
  // byte.
  uint8_t status = static_cast<uint8_t>(bits);
  bool blank_ok = !(bits & (forms::FIELD_STATE_BLANK | forms::FIELD_STATE_OUTSIDE_RANGE)) ||
                  (run_flags & RUN_ACCEPT_BLANK);
  bool state8_ok = !(bits & forms::FIELD_STATE_RESULT_8) || (run_flags & RUN_ACCEPT_STATE_8);
  if (blank_ok && state8_ok) status |= forms::FORM_STATUS_MAY_LEAVE;
  return status;
}

}  // namespace

uint8_t follow_link(const FieldRecord& f, int move) {
  switch (move) {
    case MOVE_UP: return f.up;
    case MOVE_DOWN: return f.down;
    case MOVE_LEFT: return f.left;
    case MOVE_RIGHT: return f.right;
    case MOVE_PREVIOUS: return f.previous;
    case MOVE_NEXT: return f.next;
    default: return forms::LINK_NONE;
  }
}

uint8_t find_field_for_move(forms::FormRecord& form, uint8_t field, int move) {
  if (field >= form.fields.size()) return form.current;
  uint8_t result;
  // Settling starts at the field itself, so a field that can be stopped at is kept; otherwise
  // field 0 searches forward and the others backward. A directional move starts at the neighbour
  // instead.
  if (move == MOVE_SETTLE) result = walk(form, field, field == 0 ? MOVE_NEXT : MOVE_PREVIOUS);
  else if (move >= MOVE_UP && move <= MOVE_NEXT) result = walk(form, follow_link(form.fields[field], move), move);
  else return field;
  return result == forms::LINK_NONE ? form.current : result;
}

bool is_field_skipped(const FieldRecord& field) {
  return (field.options & forms::FIELD_OPT_SKIP) || (field.state & forms::FIELD_STATE_HEADING);
}

// A form without fields counts as all skipped.
bool are_all_fields_skipped(const forms::FormRecord& form) {
  for (const FieldRecord& f : form.fields)
    if (!is_field_skipped(f)) return false;
  return true;
}

void redraw_form_fields(bool update) { forms::RedrawForm(update); }

void paint_field_value(forms::FormRecord& form, uint8_t field, int cls) {
  if (field >= form.fields.size()) return;
  const FieldRecord& f = form.fields[field];
  platform::PaintArea(f.row, f.col, f.height, f.width, cls);
}

EditedForm::EditedForm(forms::FormRecord& form, uint16_t run_flags)
    : saved_form_(forms::current_form), saved_flags_(forms::form_run_flags) {
  forms::current_form = &form;
  forms::form_run_flags = run_flags;
  forms::PushHelp(-1);
}

EditedForm::~EditedForm() {
  forms::current_form = saved_form_;
  forms::form_run_flags = saved_flags_;
  forms::PopHelp();
}

int ask_in_box(const std::string& text, int16_t first, int16_t second) {
  int centre_row = 0, centre_col = 0;
  platform::GetScreenCentre(centre_row, centre_col);
  int rows = 0, cols = 0;
  forms::FitTextBox(text, rows, cols);
  cols += 2;  // a margin
  platform::SuspendWindow();
  platform::PushPalette(platform::PALETTE_WARNING);
  // The frame adds two rows and two columns. With centre row 12 and three text rows, the window
  // takes rows 7 to 11 and the choices are placed at row 13, clear of it.
  platform::WindowSpec spec = platform::MakeWindowSpec(centre_row - rows - 2, centre_col - cols / 2 - 1, rows + 2,
                                                       cols + 2, rows, cols, platform::BORDER_SINGLE,
                                                       platform::CLASS_HIGHLIGHT);
  spec.direct = true;
  platform::WindowHandle box = platform::OpenWindow(spec);
  // Without a window the text is not shown, but the choices still are and their answer still
  // counts.
  if (box >= 0) {
    platform::SelectWindow(box);
    platform::FillArea(0, 0, rows, cols, ' ', platform::CLASS_HIGHLIGHT);
    platform::DrawWindowFrame(box, true);
    platform::WriteWrapped(0, 1, text, platform::CLASS_HIGHLIGHT);
  }
  platform::PopPalette();
  platform::Beep();
  platform::PushPalette(platform::PALETTE_PLAIN);
  platform::PushList();
  platform::SetListCompare(platform::CompareAlwaysLess);
  platform::AddChoice(first, -1);
  platform::AddChoice(second, -2);
  int answer = platform::ShowChoiceBox(-1, (centre_row + 1) | platform::PLACE_EXACTLY, centre_col);
  platform::FreeList();
  platform::PopList();
  platform::PopPalette();
  if (box >= 0) platform::CloseWindow(box);
  platform::ResumeWindow();
  return answer;
}

// Returns -2 when the form may be left and -1 when editing goes on. form.current moves to the
// first blank required field even if EXIT_LEFT_ANYWAY is already set: with fields 2 and 5 blank,
// count is 2 and form.current becomes 2.
int check_required_fields(forms::FormRecord& form, uint8_t field, uint16_t run_flags, uint16_t& exit_flags) {
  form.status = compute_status(form, run_flags);
  int count = 0;
  for (size_t i = 0; i < form.fields.size(); ++i) {
    const FieldRecord& f = form.fields[i];
    if ((f.state & forms::FIELD_STATE_BLANK) && (f.options & forms::FIELD_OPT_REQUIRED)) {
      if (count++ == 0) form.current = static_cast<uint8_t>(i);
    }
  }
  if (form.status & forms::FIELD_STATE_CHANGED) exit_flags |= EXIT_CHANGED;
  if (count == 0 || (exit_flags & EXIT_LEFT_ANYWAY)) return -2;

  // This is the field passed in, which need not be the one now in form.current.
  if (field < form.fields.size()) {
    const FieldRecord& f = form.fields[field];
    platform::PaintArea(f.row, f.col, f.height, f.width, platform::CLASS_LABEL);
    platform::UpdateWindow();
  }
  std::string text = count == 1 ? std::string(forms::GetMessage(platform::LIB_ONE_REQUIRED))
                                : platform::FormatText(forms::GetMessage(platform::LIB_SEVERAL_REQUIRED), {count});
  int answer = ask_in_box(text, count == 1 ? platform::LIB_FILL_ONE : platform::LIB_FILL_SEVERAL, platform::LIB_LEAVE_ANYWAY);
  if (answer == -2) {
    // A later call with the same exit_flags then returns before the question.
    exit_flags |= EXIT_LEFT_ANYWAY;
    return -2;
  }
  return -1;
}

}  // namespace programmer
