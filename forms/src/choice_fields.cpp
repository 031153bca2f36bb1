// Fields that choose rather than take typed text: toggle (one of two
// texts), character, and list choice (one item of an item list, picked in
// a pick list).
#include <cctype>

#include "field_types.h"
#include "forms/fields.h"
#include "forms/messages.h"
#include "number_texts.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/window.h"

namespace forms {
namespace {

using platform::Key;

// Taking uint8_t keeps the argument of std::toupper within 0..255; a negative char would be
// undefined behaviour there.
uint8_t Upper(uint8_t c) { return static_cast<uint8_t>(std::toupper(c)); }

// The text is copied into a std::string because GetMessage's pointer may last only until the next
// file lookup. Number -1 skips the lookup and gives the empty text, the same as a failed lookup
// does.
std::string MessageText(int16_t number) { return number == -1 ? std::string() : GetMessage(number); }

// The value storage of a define operation; false (and the type data gone)
// when it cannot be allocated.
bool AllocateOwnedValue(FieldRecord& field, FieldValue initial) {
  // A field that does not own its value gets no storage here: `initial` is dropped and success is
  // returned. The edit functions answer EDIT_RESTORE while the value is missing.
  if (!(field.state & FIELD_STATE_OWNS_VALUE)) {
    field.value.reset();
    return true;
  }
  // The allocator is chosen by field.type, so the type must be set before a define operation runs.
  field.value = FieldTypeTable[field.type].allocate(field);
  if (!field.value) {
    field.type_data.reset();
    return false;
  }
  *field.value = std::move(initial);
  return true;
}

void DrawEditText(platform::WindowHandle w, int width, const std::string& text) {
  platform::FillArea(0, 0, 1, width, ' ', platform::CLASS_HIGHLIGHT);
  platform::PutText(0, 0, text, platform::CLASS_HIGHLIGHT);
  platform::UpdateWindow(w);
  platform::PlaceCursor(0, 0);
}

}  // namespace

// --- Toggle ----------------------------------------------------------------------

std::unique_ptr<FieldValue> AllocateToggle(FieldRecord&) { return NewValue(uint8_t{0}); }
int FreeToggle(FieldRecord& field) { return FreeTypeAndValue(field); }

int DefineToggleField(FieldRecord& field, uint8_t initial, int16_t off_message, int16_t on_message) {
  std::string off = MessageText(off_message), on = MessageText(on_message);
  // An empty text, including one from message -1, counts as failure, so a toggle defined here has
  // a first letter for EditToggle to match.
  if (off.empty() || on.empty()) return DEFINE_OUT_OF_MEMORY;
  field.type_data = NewTypeData(ToggleData{off, on});
  if (!field.type_data) return DEFINE_OUT_OF_MEMORY;
  return AllocateOwnedValue(field, uint8_t{initial}) ? 0 : DEFINE_OUT_OF_MEMORY;
}

void DisplayToggle(FieldRecord& field, WorkBuffer& work) {
  const ToggleData* d = field.Data<ToggleData>();
  uint8_t* v = field.ByteValue();
  work.clear();
  // A blank toggle shows no text, and its value drops to 0 so that the next edit starts from the
  // off text.
  if (field.state & FIELD_STATE_BLANK) {
    if (v) *v = 0;
  } else if (d && v) {
    work = *v ? d->on : d->off;
  }
  DrawField(field, work);
}

// Works on a copy of the byte and loops until a key ends the edit and validation does not ask for
// another round. `key` carries the ending key back to the caller.
int EditToggle(FieldRecord& field, WorkBuffer&, Key& key) {
  const ToggleData* d = field.Data<ToggleData>();
  uint8_t* stored = field.ByteValue();
  if (!d || !stored) return EDIT_RESTORE;
  const uint8_t off_letter = Upper(static_cast<uint8_t>(d->off[0]));
  const uint8_t on_letter = Upper(static_cast<uint8_t>(d->on[0]));
  const uint16_t flags = GetEditKeyFlags(field);
  platform::WindowHandle former = platform::CurrentWindow();
  platform::WindowHandle w = OpenEditWindow(field.row, field.col, field.width);
  if (w < 0) return EDIT_RESTORE;
  int result = EDIT_RESTORE;
  {
    // The inner block ends the life of `keys` before the edit window is closed.
    EditKeys keys({platform::LK_RESTORE, platform::LK_FLIP, platform::LK_LEFT, platform::LK_RIGHT}, flags);
    const uint8_t at_entry = *stored;
    FieldValue value = uint8_t{at_entry};
    for (;;) {
      // The reference is taken anew each round because the validate callback receives the variant
      // itself and may assign to it.
      uint8_t& v = std::get<uint8_t>(value);
      DrawEditText(w, field.width, v ? d->on : d->off);
      key = platform::GetKey();
      bool end = IsEndKey(key);
      // The key that follows a dropped character is read and discarded too, and the value stays as
      // it was.
      if (IsDroppedCharacter(key)) {
        platform::GetKey();
        continue;
      }
      if (!end && key.logical) {
        if (key.code == platform::LK_RESTORE) v = at_entry;
        else if (key.code == platform::LK_FLIP) v = !v;
        else if (key.code == platform::LK_LEFT || key.code == platform::LK_RIGHT) {
          if (flags & EDIT_KEY_LEFT) end = true;
          else v = !v;
        }
      } else if (!end) {
        // The text for 0 is looked at first, so two texts with one letter
        // always choose 0.
        uint8_t c = Upper(key.code);
        // With the texts "No" and "Yes", n or N gives 0 and y or Y gives 1; another letter leaves
        // the value alone.
        if (c == off_letter) v = 0;
        else if (c == on_letter) v = 1;
        // One character fills the field, so the edit ends as if Enter had been pressed, even when
        // the letter matched neither text.
        if (field.options & FIELD_OPT_LEAVE_WHEN_FULL) {
          key = Key::Logical(platform::LK_ENTER);
          end = true;
        }
      }
      if (!end) continue;
      // Whichever key ended the edit, the value is put forward as accepted; the callback's answer
      // decides. EDIT_AGAIN goes round once more with the value as the callback left it.
      result = RunValidateCallback(field, value, EDIT_ACCEPTED);
      if (result != EDIT_AGAIN) break;
    }
    // Only results 1 and 4 reach the field. This must come before UpdateFieldState, which expects
    // the value to be stored already.
    if (result == EDIT_ACCEPTED || result == EDIT_KEPT_OUTSIDE) *stored = std::get<uint8_t>(value);
  }
  CloseEditWindow(w, former);
  UpdateFieldState(field, result);
  return result;
}

// --- Character ---------------------------------------------------------------------

std::unique_ptr<FieldValue> AllocateChar(FieldRecord&) { return NewValue(uint8_t{' '}); }
int FreeChar(FieldRecord& field) { return FreeTypeAndValue(field); }

int DefineCharField(FieldRecord& field, uint8_t initial, const std::string* range, int16_t help_key,
                    uint16_t letter_case) {
  // A null range means that every character is allowed, while a range that is present but empty is
  // refused.
  if (range && range->empty()) return DEFINE_OUT_OF_MEMORY;
  CharData data;
  if (range) {
    data.range = *range;
    data.has_range = true;
  }
  data.help_key = help_key;
  data.letter_case = letter_case;
  field.type_data = NewTypeData(data);
  if (!field.type_data) return DEFINE_OUT_OF_MEMORY;
  return AllocateOwnedValue(field, uint8_t{initial}) ? 0 : DEFINE_OUT_OF_MEMORY;
}

void DisplayChar(FieldRecord& field, WorkBuffer& work) {
  uint8_t* v = field.ByteValue();
  // Blank is shown as a space, and the stored byte is overwritten to match.
  if (v && (field.state & FIELD_STATE_BLANK)) *v = ' ';
  work = v ? std::string(1, static_cast<char>(*v)) : std::string();
  DrawField(field, work);
}

int EditChar(FieldRecord& field, WorkBuffer& work, Key& key) {
  const CharData* d = field.Data<CharData>();
  uint8_t* stored = field.ByteValue();
  if (!d || !stored) return EDIT_RESTORE;
  const uint16_t flags = GetEditKeyFlags(field);
  platform::WindowHandle former = platform::CurrentWindow();
  platform::WindowHandle w = OpenEditWindow(field.row, field.col, field.width);
  if (w < 0) return EDIT_RESTORE;
  int result = EDIT_RESTORE;
  {
    EditKeys keys({platform::LK_RESTORE, platform::LK_FIELD_HELP, platform::LK_DELETE, platform::LK_BACKSPACE},
                  flags);
    const uint8_t at_entry = *stored;
    // When Delete started the edit, it opens on a space instead of the stored character. at_entry
    // still holds the old one: with 'A' stored, Delete shows ' ' and the restore key brings 'A'
    // back.
    FieldValue value = uint8_t{key.Is(platform::LK_DELETE) ? uint8_t{' '} : at_entry};
    for (;;) {
      uint8_t& c = std::get<uint8_t>(value);
      work.assign(1, static_cast<char>(c));
      DrawEditText(w, field.width, work);
      key = platform::GetKey();
      // A single character is both start and end of the text, so left and right can each end the
      // edit at once, but only when their flag is set.
      bool end = IsEndKey(key) || (key.Is(platform::LK_LEFT) && (flags & EDIT_KEY_LEFT)) ||
                 (key.Is(platform::LK_RIGHT) && (flags & EDIT_KEY_RIGHT));
      if (IsDroppedCharacter(key)) {
        platform::GetKey();
        continue;
      }
      if (!end && key.logical) {
        if (key.code == platform::LK_RESTORE) c = at_entry;
        else if (key.code == platform::LK_BACKSPACE || key.code == platform::LK_DELETE) c = ' ';
        else if (key.code == platform::LK_FIELD_HELP) {
          const UserCallback* cb = GetUserCallback(d->help_key);
          // The callback edits the one-character display text, and only its first character is
          // taken over. No change reported, or an empty text, leaves the value alone.
          if (cb && cb->help_key && cb->help_key(work, 1) && !work.empty()) c = static_cast<uint8_t>(work[0]);
        }
        continue;
      }
      if (!end) {
        uint8_t typed = key.code;
        // Case is converted before the range check: with letter_case 1, a typed b is tested and
        // stored as B.
        if (d->letter_case == 1) typed = Upper(typed);
        else if (d->letter_case == 2) typed = static_cast<uint8_t>(std::tolower(typed));
        c = typed;
        // Without this option the edit goes on, and the next typed character replaces this one.
        if (!(field.options & FIELD_OPT_LEAVE_WHEN_FULL)) continue;
        key = Key::Logical(platform::LK_ENTER);
      }
      std::string text(1, static_cast<char>(c));
      // The range is tested only when the edit ends. Outside it, the answer from the error box
      // becomes the result: -1 edits again, 4 keeps the character, and 2 or -2 store nothing
      // unless the validate callback changes the result.
      result = (!d->has_range || CheckRange(text, d->range, CompareIntRange))
                   ? EDIT_ACCEPTED
                   : ReportRangeError(field, text, d->range, NUMBER_OPT_PLAIN, 255,
                                      RANGE_OFFER_BLANK | RANGE_OFFER_KEEP);
      if (result != EDIT_AGAIN) result = RunValidateCallback(field, value, result);
      if (result != EDIT_AGAIN) break;
    }
    if (result == EDIT_ACCEPTED || result == EDIT_KEPT_OUTSIDE) *stored = std::get<uint8_t>(value);
  }
  CloseEditWindow(w, former);
  UpdateFieldState(field, result);
  return result;
}

// --- List choice ---------------------------------------------------------------------

std::unique_ptr<FieldValue> AllocateList(FieldRecord&) { return NewValue(ListValue{}); }

int FreeList(FieldRecord& field) {
  ListValue* v = field.ListVal();
  // platform::FreeList works on the current list, so the field's list is swapped in for the call.
  // This has to precede FreeTypeAndValue, and lists the field does not own are left alone.
  if (v && (field.state & FIELD_STATE_OWNS_LIST)) {
    platform::ExchangeList(v->list);
    platform::FreeList();
    platform::ExchangeList(v->list);  // the current list back; the field's is empty
  }
  return FreeTypeAndValue(field);
}

int DefineListField(FieldRecord& field, int16_t title, uint8_t row, uint8_t col, uint8_t height,
                    uint8_t width, uint8_t style, uint16_t pick_flags, uint16_t mark_column,
                    const platform::ListState* list, platform::ListItem* initial, int16_t formatter,
                    int16_t after_pick, int16_t blank_message, int16_t fixed_message) {
  ListData data;
  data.title = MessageText(title);
  data.style = style;
  data.row = row;
  data.col = col;
  data.height = height;
  data.width = width;
  data.pick_flags = pick_flags;
  data.mark_column = mark_column;
  data.blank_text = MessageText(blank_message);
  // The flag follows from the text, so message -1 and an empty message both mean that there is
  // none.
  data.has_blank_text = !data.blank_text.empty();
  data.fixed_text = MessageText(fixed_message);
  data.has_fixed_text = !data.fixed_text.empty();
  data.formatter = formatter;
  data.after_pick = after_pick;
  field.type_data = NewTypeData(data);
  if (!field.type_data) return DEFINE_OUT_OF_MEMORY;
  ListValue value;
  // Without a list the field starts with a default ListState. EditList looks `chosen` up in this
  // list, so `initial` should be one of its items.
  if (list) value.list = *list;
  value.chosen = initial;
  return AllocateOwnedValue(field, value) ? 0 : DEFINE_OUT_OF_MEMORY;
}

void DisplayList(FieldRecord& field, WorkBuffer& work) {
  const ListData* d = field.Data<ListData>();
  const ListValue* v = field.ListVal();
  work.clear();
  // Blank wins over the fixed text, and the fixed text over the chosen item. A blank field without
  // a blank text shows nothing, even if an item is chosen.
  if (d && (field.state & FIELD_STATE_BLANK)) {
    if (d->has_blank_text) work = d->blank_text;
  } else if (d && d->has_fixed_text) {
    work = d->fixed_text;
  } else if (v && v->chosen) {
    // Item texts are cut to 80 characters: one of 100 shows its first 80.
    work = v->chosen->text.substr(0, 80);
  }
  DrawField(field, work);
}

int EditList(FieldRecord& field, WorkBuffer&, Key& key) {
  const ListData* d = field.Data<ListData>();
  ListValue* v = field.ListVal();
  if (!d || !v) return EDIT_RESTORE;
  platform::SuspendWindow();
  // The caller's list is put aside and the field's made current, because the pick list and the
  // index lookups below work on the current list.
  platform::PushList();
  platform::RestoreList(v->list);
  const char* former_slot = nullptr;
  int16_t title = -1;
  if (!d->title.empty()) {
    // ChooseFromList takes a message number, not a text, so the title travels in slot -10. The
    // slot keeps only the pointer, so its former content is put back before returning.
    former_slot = GetMessage(-10);
    SetMessageSlot(-10, d->title.c_str());
    title = -10;
  }
  int result = EDIT_RESTORE;
  int pick = 0;
  for (;;) {
    // ChooseFromList writes the highlighted item straight into v->chosen, so the position is noted
    // beforehand.
    int position = platform::GetListItemIndex(v->chosen);
    pick = ChooseFromList(title, d->row, d->col, d->height, d->width, d->pick_flags, &v->chosen, d->mark_column);
    // A pick list that cannot be placed or opened returns 1, which equals PICK_ESC, so that
    // failure takes this path too.
    if (pick < 0 || (pick & PICK_ESC)) {
      // Leaving the pick list keeps the value and the state as they were.
      v->chosen = platform::GetNthListItem(position);
      result = EDIT_RESTORE;
      break;
    }
    FieldValue copy = *v;
    result = RunValidateCallback(field, copy, EDIT_ACCEPTED);
    if (result != EDIT_AGAIN) break;
  }
  UpdateFieldState(field, result);
  // The caller sees an ordinary ending key: a pick with bit 0x10 becomes Enter, any other outcome
  // Esc.
  key = Key::Logical((pick >= 0 && (pick & PICK_SELECT)) ? platform::LK_ENTER : platform::LK_ESC);
  if (title == -10) SetMessageSlot(-10, former_slot);
  // The current list must be saved into the field before PopList brings the caller's back; the
  // other way round, the field would receive the caller's list.
  platform::SaveList(v->list);
  platform::PopList();
  platform::ResumeWindow();
  return result;
}

}  // namespace forms
