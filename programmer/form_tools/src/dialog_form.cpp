#include "programmer/dialog_form.h"

#include "forms/help.h"
#include "forms/messages.h"
#include "platform/alloc.h"
#include "platform/boxes.h"
#include "platform/keys.h"
#include "platform/library_messages.h"
#include "platform/window.h"
#include "programmer/form_tools.h"

namespace programmer {
namespace {

using forms::FieldRecord;
using forms::FormRecord;
using platform::Key;

constexpr uint8_t DIALOG_KEYS[] = {
    platform::LK_ESC,     platform::LK_UP,    platform::LK_DOWN,     platform::LK_LEFT,
    platform::LK_RIGHT,   platform::LK_HOME,  platform::LK_END,      platform::LK_BACKTAB,
    platform::LK_TAB,     platform::LK_PGUP,  platform::LK_PGDN,     platform::LK_ENTER,
    platform::LK_EDIT_END, platform::LK_DELETE, platform::LK_FIELD_HELP, platform::LK_RESTORE,
};

bool is_leave_code(uint8_t link) { return link >= forms::FORM_LEAVE_FIRST && link < forms::LINK_NONE; }

// The keys that start an editor as themselves, as in the form editor.
bool is_edit_key(const Key& key) {
  return key.Is(platform::LK_ENTER) || key.Is(platform::LK_EDIT_END) || key.Is(platform::LK_DELETE) ||
         key.Is(platform::LK_FIELD_HELP);
}

// The enabled keys and the hot keys of the caller, put aside while the
// dialog runs and back afterwards.
class DialogKeys {
 public:
  DialogKeys() : keys_(platform::SaveEnabledKeys()), hot_(platform::SaveHotKeys()) {
    platform::ClearHotKeys();
    platform::DisableAllKeys();
    for (uint8_t k : DIALOG_KEYS) platform::SetKeyEnabled(k, true);
  }
  ~DialogKeys() {
    platform::RestoreHotKeys(hot_);
    platform::RestoreEnabledKeys(keys_);
  }
  DialogKeys(const DialogKeys&) = delete;
  DialogKeys& operator=(const DialogKeys&) = delete;

 private:
  platform::KeySet keys_;
  platform::HotKeys hot_;
};

// A skipped current field gives way to the first one that is not; a
// dialog whose fields are all skipped edits the current one anyway.
void settle_on_usable_field(FormRecord& form) {
  if (form.current >= form.fields.size() || !(form.fields[form.current].options & forms::FIELD_OPT_SKIP)) return;
  for (size_t i = 0; i < form.fields.size(); ++i)
    if (!(form.fields[i].options & forms::FIELD_OPT_SKIP)) {
      form.current = static_cast<uint8_t>(i);
      return;
    }
}

}  // namespace

std::span<const uint8_t> dialog_keys() { return DIALOG_KEYS; }

int16_t edit_dialog_form(FormRecord& form, uint16_t run_flags) {
  if (!platform::AllocationAllowed()) return DIALOG_NO_MEMORY;  // the edit buffer
  forms::WorkBuffer work;
  EditedForm edited_form(form, run_flags);
  uint8_t previous = form.current;
  forms::RedrawForm(false);
  int16_t result = DIALOG_AGAIN;
  {
    DialogKeys keys;
    for (;;) {
      result = DIALOG_AGAIN;
      settle_on_usable_field(form);
      if (previous != form.current) paint_field_value(form, previous, platform::CLASS_VALUE);
      FieldRecord* field = form.current < form.fields.size() ? &form.fields[form.current] : nullptr;
      if (field) {
        forms::SetHelp(field->help != -1 ? field->help : form.help);
        if (const forms::UserCallback* cb = forms::GetUserCallback(field->enter_callback); cb && cb->enter)
          cb->enter(*field);
      }
      if (field && !(field->options & forms::FIELD_OPT_EDIT_ON_ENTRY)) {
        paint_field_value(form, form.current, platform::CLASS_HIGHLIGHT);
        platform::UpdateWindow(form.window);
      }

      Key key = platform::GetKey();
      previous = form.current;
      const uint8_t edited = form.current;
      if (key.code == platform::LK_ESC) {
        result = DIALOG_LEFT;
        if (key.logical) break;
        platform::GetKey();  // a typed NUL drops the input after it
        continue;
      }
      if (key.Is(platform::LK_RESTORE)) {
        if (run_flags & RUN_RESTORE_LEAVES) {
          result = DIALOG_RESTORE;
          break;
        }
        continue;
      }
      if (!field) continue;
      if (field->options & forms::FIELD_OPT_PLAN_FIXED) {
        platform::ShowMessage(platform::LIB_PLAN_FIXED, 0, 0);
        continue;
      }
      // A typed character is the editor's first input, so the text starts
      // empty. Any other key but the edit keys is one that ended the last
      // edit (or a move, which a dialog does not make): the editor starts
      // again on the text as it stands.
      Key k = key;
      if (!key.logical) platform::PushBackKey(key);
      else if (!is_edit_key(key)) k = Key::Logical(platform::LK_ENTER);
      forms::FieldTypeTable[field->type].edit(*field, work, k);
      forms::FieldTypeTable[field->type].display(*field, work);
      if (form.current == edited) {
        if (k.Is(platform::LK_ENTER)) {
          result = DIALOG_ACCEPTED;
          break;
        }
        if (k.logical && !k.Is(platform::LK_ESC)) platform::PushBackKey(k);
      }
      // A leave code ends this loop; the dialog's runner starts it again
      // on the field that was edited.
      if (is_leave_code(form.current)) {
        form.current = edited;
        result = DIALOG_AGAIN;
        break;
      }
    }
  }
  return result;
}

int16_t run_dialog_form(FormRecord& form, uint16_t run_flags, const DialogValidation& validate) {
  platform::HideWaitBox();
  platform::SuspendWindow();
  forms::OpenFormWindow(form);
  if (form.window < 0) {
    form.window = platform::NO_WINDOW;
    platform::ResumeWindow();
    return DIALOG_NO_MEMORY;
  }
  platform::SelectWindow(form.window);
  platform::ExplodeWindow(form.window, true, platform::CLASS_LABEL);
  int16_t result = DIALOG_AGAIN;
  do {
    result = edit_dialog_form(form, run_flags);
    if (validate) result = validate(form, result);
  } while (result == DIALOG_AGAIN);
  platform::CloseWindow(form.window);
  form.window = platform::NO_WINDOW;
  platform::ResumeWindow();
  return result;
}

}  // namespace programmer
