// The operations of each field type, gathered into FieldTypeTable by
// forms.cpp. Each follows the edit protocol of the form engine.
#pragma once
#include <initializer_list>
#include <memory>

#include "forms/forms.h"
#include "platform/keys.h"
#include "platform/window.h"

namespace forms {

// Toggle (0), character (2) and list choice (8): choice_fields.cpp.
std::unique_ptr<FieldValue> AllocateToggle(FieldRecord& field);
int FreeToggle(FieldRecord& field);
int EditToggle(FieldRecord& field, WorkBuffer& work, platform::Key& key);
void DisplayToggle(FieldRecord& field, WorkBuffer& work);

std::unique_ptr<FieldValue> AllocateChar(FieldRecord& field);
int FreeChar(FieldRecord& field);
int EditChar(FieldRecord& field, WorkBuffer& work, platform::Key& key);
void DisplayChar(FieldRecord& field, WorkBuffer& work);

std::unique_ptr<FieldValue> AllocateList(FieldRecord& field);
int FreeList(FieldRecord& field);
int EditList(FieldRecord& field, WorkBuffer& work, platform::Key& key);
void DisplayList(FieldRecord& field, WorkBuffer& work);

// Masked text (6) and text (12): text_fields.cpp.
std::unique_ptr<FieldValue> AllocateMasked(FieldRecord& field);
int FreeMasked(FieldRecord& field);
int EditMasked(FieldRecord& field, WorkBuffer& work, platform::Key& key);
void DisplayMasked(FieldRecord& field, WorkBuffer& work);

std::unique_ptr<FieldValue> AllocateText(FieldRecord& field);
int FreeText(FieldRecord& field);
int EditText(FieldRecord& field, WorkBuffer& work, platform::Key& key);
void DisplayText(FieldRecord& field, WorkBuffer& work);

// 16-bit (7) and 32-bit (9) integers: number_fields.cpp.
std::unique_ptr<FieldValue> AllocateInt(FieldRecord& field);
std::unique_ptr<FieldValue> AllocateLong(FieldRecord& field);
int FreeNumber(FieldRecord& field);
int EditNumberField(FieldRecord& field, WorkBuffer& work, platform::Key& key);
void DisplayNumber(FieldRecord& field, WorkBuffer& work);

// Shared by the types: a new type-data record or value (null when out of
// memory, through the allocation hook of the platform).
std::unique_ptr<TypeData> NewTypeData(TypeData data);
std::unique_ptr<FieldValue> NewValue(FieldValue value);
// The free operation of every type but the numbers: the type data, then
// the value.
int FreeTypeAndValue(FieldRecord& field);
// Runs the field's validate callback, if it has one, on the new value.
int RunValidateCallback(FieldRecord& field, FieldValue& value, int result);
// True when the key is the code of an end key (LK_ESC, LK_ENTER, LK_UP,
// LK_DOWN) arriving as a plain character: it and the next input are to be
// dropped.
bool IsDroppedCharacter(const platform::Key& key);
bool IsEndKey(const platform::Key& key);  // logical LK_ESC, LK_ENTER, LK_UP or LK_DOWN
// An edit run again on a rejected value starts with key code 0 (Esc, or no
// key at all): it goes on from the text as it was left.
inline bool IsRerunEntry(const platform::Key& key) { return key.code == platform::LK_ESC; }

// Keys an editor listens to, put back as they were when it ends.
class EditKeys {
 public:
  EditKeys(std::initializer_list<int> keys, uint16_t edit_flags) : saved_(platform::SaveEnabledKeys()) {
    for (int k : keys) platform::SetKeyEnabled(k, true);
    EnableEditKeys(edit_flags);
  }
  ~EditKeys() { platform::RestoreEnabledKeys(saved_); }
  EditKeys(const EditKeys&) = delete;
  EditKeys& operator=(const EditKeys&) = delete;

 private:
  platform::KeySet saved_;
};

// The key loop of the masked-text, line and number editors, with `keys` and
// the edit keys of the flags enabled meanwhile. Each pass shows the editor
// (`editor.Show()`) and reads a key; an end key's code that comes as a
// character is dropped with the input after it. The end keys end the edit,
// and so does any other key for which `editor.Act(key)` says so (it may
// change the key, to Enter when a full field is left). An ending that
// `accept` refuses goes on with the edit. Returns the key that ended it.
template <class Editor, class Accept>
platform::Key RunEditorKeys(Editor& editor, std::initializer_list<int> keys, uint16_t edit_key_flags,
                            Accept accept) {
  EditKeys enabled(keys, edit_key_flags);
  platform::ShowCursor();
  for (;;) {
    editor.Show();
    platform::Key key = platform::GetKey();
    if (IsDroppedCharacter(key)) {
      platform::GetKey();
      continue;
    }
    if ((IsEndKey(key) || editor.Act(key)) && accept(key)) return key;
  }
}

template <class Editor>
platform::Key RunEditorKeys(Editor& editor, std::initializer_list<int> keys, uint16_t edit_key_flags) {
  return RunEditorKeys(editor, keys, edit_key_flags, [](const platform::Key&) { return true; });
}

}  // namespace forms
