/*
 * Builds form and field records, draws them, and supplies the helpers used while a field is
 * edited. CreateForm allocates a record with empty fields, DefineField fills one field at a time,
 * OpenFormWindow gives the form its window, and DestroyForm releases the lot. Work that depends on
 * a field's type goes through FieldTypeTable, indexed by the field's type. Redrawing works on the
 * form in current_form, and the drawing calls use the selected window, so the window must be
 * selected first. Allocation failure is shown by a null pointer.
 */
#include "forms/forms.h"

#include <algorithm>

#include "field_types.h"
#include "forms/fields.h"
#include "forms/messages.h"
#include "platform/alloc.h"
#include "platform/palette.h"
#include "platform/screen.h"

namespace forms {

// Does not own the form: DestroyForm clears it when the form it points to goes away.
FormRecord* current_form = nullptr;
uint16_t form_run_flags = 0;

namespace {

std::vector<UserCallback> g_callbacks;

// Null stands for three cases here: number -1, an empty message text, and a refused allocation.
std::unique_ptr<std::string> CopyMessage(int16_t number) {
  if (number == -1) return nullptr;
  std::string text = GetMessage(number);
  return DupText(&text);
}

// The logical keys that end every field's edit.
bool IsEndKeyCode(uint8_t code) {
  return code == platform::LK_ESC || code == platform::LK_ENTER || code == platform::LK_UP ||
         code == platform::LK_DOWN;
}

}  // namespace

// Maps a leave link to its bit by its distance from FORM_LEAVE_FIRST: the first gives 0x04, the
// second 0x02, the third 0x40. Links outside the range give 0. The table must keep one entry for
// each link value below LINK_NONE.
uint8_t LeaveFlag(uint8_t link) {
  static constexpr uint8_t FLAGS[] = {0x04, 0x02, 0x40, 0x20, 0x10, 0x08};
  return (link >= FORM_LEAVE_FIRST && link < LINK_NONE) ? FLAGS[link - FORM_LEAVE_FIRST] : 0;
}

void SetUserCallbackTable(std::vector<UserCallback> table) { g_callbacks = std::move(table); }

// The pointer leads into the table itself, so it must not be kept across SetUserCallbackTable.
const UserCallback* GetUserCallback(int16_t index) {
  if (index < 0 || static_cast<size_t>(index) >= g_callbacks.size()) return nullptr;
  return &g_callbacks[static_cast<size_t>(index)];
}

std::unique_ptr<TypeData> NewTypeData(TypeData data) {
  if (!platform::AllocationAllowed()) return nullptr;
  return std::make_unique<TypeData>(std::move(data));
}

std::unique_ptr<FieldValue> NewValue(FieldValue value) {
  if (!platform::AllocationAllowed()) return nullptr;
  return std::make_unique<FieldValue>(std::move(value));
}

int FreeTypeAndValue(FieldRecord& field) {
  field.type_data.reset();
  field.value.reset();
  return 0;
}

// Without a validate callback the result passes through unchanged; with one, the callback's return
// replaces it.
int RunValidateCallback(FieldRecord& field, FieldValue& value, int result) {
  const UserCallback* cb = GetUserCallback(field.validate_callback);
  return (cb && cb->validate) ? cb->validate(field, value, result) : result;
}

// An unshifted code is not enough to tell a key: the same number can be a logical key or a plain
// character. The plain one is dropped here, the logical one ends the edit in IsEndKey.
bool IsDroppedCharacter(const platform::Key& key) { return !key.logical && IsEndKeyCode(key.code); }

bool IsEndKey(const platform::Key& key) { return key.logical && IsEndKeyCode(key.code); }

// A negative n copies the whole text, and an n beyond the length does too. With "Name", n = 2
// gives "Na"; n = 0 gives null, not an empty string.
std::unique_ptr<std::string> DupText(const std::string* text, int n) {
  if (!text || text->empty() || n == 0) return nullptr;
  if (!platform::AllocationAllowed()) return nullptr;
  return std::make_unique<std::string>(n < 0 ? *text : text->substr(0, static_cast<size_t>(n)));
}

// The caller owns the returned form and hands it back to DestroyForm.
FormRecord* CreateForm(int16_t title, uint8_t row, uint8_t col, uint8_t height, uint8_t width,
                       uint8_t border, uint8_t count, uint8_t first, uint8_t last, int16_t help) {
  if (count > MAX_FIELDS) return nullptr;
  // The record and its field array: either failing leaves nothing.
  if (!platform::AllocationAllowed()) return nullptr;
  auto form = std::make_unique<FormRecord>();
  if (!platform::AllocationAllowed()) return nullptr;
  form->fields.resize(count);
  // The title is kept as a copy: a library text would not outlive the next lookup.
  form->title = CopyMessage(title);
  form->border = border;
  form->help = help;
  form->row = row;
  form->col = col;
  form->height = height;
  form->width = width;
  form->first = first;
  form->last = last;
  form->current = first;
  form->count = count;
  return form.release();
}

// Drops the label, type data and value the field held before, so those belonging to its type must
// be set after this call. Links also start as LINK_NONE and are to be set afterwards.
int DefineField(FieldRecord& field, uint8_t type, uint16_t state, uint16_t options, int16_t help,
                uint8_t label_row, uint8_t label_col, int16_t label, uint8_t row, uint8_t col,
                uint8_t width, int16_t validate_callback, int16_t enter_callback) {
  field.owned_block.reset();
  // An unknown type becomes FIELD_BYTE, which keeps later lookups in FieldTypeTable within the
  // table.
  field.type = type < FIELD_TYPE_COUNT ? type : static_cast<uint8_t>(FIELD_BYTE);
  field.state = state;
  field.options = options;
  field.help = help;
  field.label_row = label_row;
  field.label_col = label_col;
  field.label = CopyMessage(label);
  field.row = row;
  field.col = col;
  field.height = 1;
  field.width = width;
  field.up = field.down = field.left = field.right = field.previous = field.next = LINK_NONE;
  field.validate_callback = validate_callback;
  field.enter_callback = enter_callback;
  field.type_data.reset();
  field.value.reset();
  return 0;
}

void FreeFieldTexts(FieldRecord& field) {
  field.owned_block.reset();
  field.label.reset();
}

void DestroyForm(FormRecord* form) {
  if (!form) return;
  for (FieldRecord& field : form->fields) {
    // The type's own free function runs first, while the field is still whole.
    FieldTypeTable[field.type].free(field);
    FreeFieldTexts(field);
  }
  // RedrawForm then returns at once instead of reaching a deleted record.
  if (current_form == form) current_form = nullptr;
  delete form;
}

platform::WindowHandle OpenFormWindow(FormRecord& form) {
  // Title and border add two rows each, and the border two columns: 10 by 40 with both opens as 14
  // by 42.
  int height = form.height + (form.title ? 2 : 0) + (form.border ? 2 : 0);
  int width = form.width + (form.border ? 2 : 0);
  int top = 0, left = 0;
  int r = platform::PlaceWindow(form.row, form.col, height, width, top, left);
  // The placement code takes the handle's place, both in the form and as the return value.
  if (r != 0) {
    form.window = static_cast<platform::WindowHandle>(r);
    return form.window;
  }
  const uint8_t border = form.border == platform::BORDER_DEFAULT ? platform::BORDER_DOUBLE : form.border;
  platform::WindowSpec spec =
      platform::MakeWindowSpec(top, left, height, width, form.height, form.width, border, platform::CLASS_LABEL);
  spec.title = form.title ? *form.title : std::string();
  form.window = platform::OpenWindow(spec);
  return form.window;
}

void RedrawForm(bool update) {
  if (!current_form) return;
  platform::WindowHandle former = platform::CurrentWindow();
  platform::SelectWindow(current_form->window);
  WorkBuffer work;
  for (FieldRecord& field : current_form->fields) {
    work.clear();
    FieldTypeTable[field.type].display(field, work);
  }
  if (update) platform::UpdateWindow(current_form->window);
  // The former window may have been closed by now, so it is selected only if still open.
  if (platform::IsWindowOpen(former)) platform::SelectWindow(former);
}

void DrawField(FieldRecord& field, const std::string& text_in) {
  const bool hidden = field.options & FIELD_OPT_HIDDEN;
  // A hidden field keeps its label on screen unless FIELD_OPT_HIDE_LABEL is set too; then blanks
  // cover it.
  if (field.label) {
    if (hidden && (field.options & FIELD_OPT_HIDE_LABEL))
      platform::FillArea(field.label_row, field.label_col, 1, static_cast<int>(field.label->size()), ' ',
                         platform::CLASS_VALUE);
    else
      platform::PutText(field.label_row, field.label_col, *field.label, platform::CLASS_LABEL);
  }
  const bool filling = field.options & (FIELD_OPT_FILL_UNDERSCORE | FIELD_OPT_FILL_STAR);
  // Underscore wins when both fill options are set.
  const uint8_t fill = (field.options & FIELD_OPT_FILL_UNDERSCORE) ? '_' : '*';
  const int width = field.width;
  // Blanking first removes what is left of a longer earlier text.
  platform::FillArea(field.row, field.col, field.height, width, ' ', platform::CLASS_VALUE);
  if (text_in.empty() || hidden) {
    if (filling) platform::FillArea(field.row, field.col, 1, width, fill, platform::CLASS_VALUE);
    return;
  }
  std::string text = text_in;
  // "Washington" in a width of 8 becomes "Washi..."; in a width of 2 it becomes "..".
  if (static_cast<int>(text.size()) > width) {
    // Cut with "..." where there is room for it; a field narrower than
    // that shows what fits, never more than its width.
    text = width >= 3 ? text.substr(0, static_cast<size_t>(width - 3)) + "..." : std::string(static_cast<size_t>(width), '.');
  }
  const int d = static_cast<int>(text.size());
  // 1 aligns right, 2 centres, other values stay left. Four characters in a width of 10 start 6
  // columns in when right-aligned, 3 when centred; the fill then covers the 3 cells on each side.
  const int justify = field.options & FIELD_OPT_JUSTIFY;
  int start = field.col;
  if (justify == 1) start = field.col + width - d;
  else if (justify == 2) start = field.col + (width - d) / 2;
  if (filling) {
    if (start > field.col) platform::FillArea(field.row, field.col, 1, start - field.col, fill, platform::CLASS_VALUE);
    int after = start + d;
    if (after < field.col + width)
      platform::FillArea(field.row, after, 1, field.col + width - after, fill, platform::CLASS_VALUE);
  }
  platform::PutText(field.row, start, text, platform::CLASS_VALUE);
}

// Tries ever narrower wraps and keeps the cheapest. Lines count squared, so flat boxes win: 40
// columns by 2 lines costs 160, 20 by 4 costs 320. A cut adds 200. On a tie the wider box stays.
void FitTextBox(const std::string& text, int& rows, int& cols) {
  int screen_rows = 0, screen_cols = 0;
  platform::GetScreenSize(screen_rows, screen_cols);
  const int max_cols = 2 * screen_cols / 3, max_rows = 2 * screen_rows / 3;
  platform::TextMeasure first = platform::MeasureWrappedText(text, max_cols);
  auto cost = [](const platform::TextMeasure& m) {
    return static_cast<long>(m.widest) * m.lines * m.lines + (m.cut ? 200 : 0);
  };
  platform::TextMeasure best = first;
  long best_cost = cost(first);
  for (int w = first.widest; w >= 1; --w) {
    platform::TextMeasure m = platform::MeasureWrappedText(text, w);
    // Narrower wraps need no fewer lines, so the search can stop. If the first wrap is already too
    // tall, it is still the one returned.
    if (m.lines > max_rows) break;
    if (cost(m) < best_cost) {
      best = m;
      best_cost = cost(m);
    }
  }
  rows = best.lines;
  cols = best.widest;
}

uint16_t GetEditKeyFlags(const FieldRecord&) {
  constexpr uint16_t ALWAYS = EDIT_KEY_ESC | EDIT_KEY_ENTER | EDIT_KEY_UP | EDIT_KEY_DOWN;
  return (form_run_flags & RUN_EDGE_KEYS) ? ALWAYS | EDIT_KEY_LEFT | EDIT_KEY_RIGHT : ALWAYS;
}

// Keys whose bit is clear are left as they are, not disabled.
void EnableEditKeys(uint16_t flags) {
  static constexpr struct {
    uint16_t bit;
    int key;
  } KEYS[] = {{EDIT_KEY_ESC, platform::LK_ESC},     {EDIT_KEY_ENTER, platform::LK_ENTER},
              {EDIT_KEY_UP, platform::LK_UP},       {EDIT_KEY_DOWN, platform::LK_DOWN},
              {EDIT_KEY_LEFT, platform::LK_LEFT},   {EDIT_KEY_RIGHT, platform::LK_RIGHT}};
  for (const auto& k : KEYS)
    if (flags & k.bit) platform::SetKeyEnabled(k.key, true);
}

// Other results leave the state untouched. The old result bits are cleared before the new ones are
// set, so results do not mix.
void UpdateFieldState(FieldRecord& field, int result) {
  if (result != EDIT_ACCEPTED && result != EDIT_KEPT_OUTSIDE) return;
  field.state = static_cast<uint16_t>((field.state & ~FIELD_STATE_RESULT) | result | FIELD_STATE_CHANGED);
}

// Row and column count from the current window's origin. The caller must note the current window
// beforehand, as CloseEditWindow needs it to go back.
platform::WindowHandle OpenEditWindow(int row, int col, int width) {
  platform::WindowHandle former = platform::CurrentWindow();
  int origin_row = 0, origin_col = 0;
  platform::GetWindowOrigin(former, origin_row, origin_col);
  const int cols = std::max(width, 1);
  platform::WindowSpec spec = platform::MakeWindowSpec(origin_row + row, origin_col + col, 1, cols, 1, cols);
  spec.save_under = false;
  spec.cursor = true;
  // The edit window opens under the former window's palette. The pop comes before the failure
  // test, so the palette stack stays balanced either way.
  platform::PushPalette(platform::WindowPalette(former));
  platform::WindowHandle w = platform::OpenWindow(spec);
  platform::PopPalette();
  if (w < 0) return w;
  platform::SelectWindow(w);
  platform::ShowCursor();
  return w;
}

void CloseEditWindow(platform::WindowHandle edit, platform::WindowHandle former) {
  platform::HideCursor();
  platform::CloseWindow(edit);
  if (platform::IsWindowOpen(former)) platform::SelectWindow(former);
}

}  // namespace forms
