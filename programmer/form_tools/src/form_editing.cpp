#include "programmer/form_editing.h"

#include <variant>

#include "forms/fields.h"
#include "forms/help.h"
#include "platform/alloc.h"
#include "platform/boxes.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/window.h"

namespace programmer {
namespace {

using forms::FieldRecord;
using forms::FormRecord;
using platform::Key;

// The value of the field being edited as it was before the edit.
forms::FieldValue g_saved_value;

void enable_keys(const EditorConfig& config, bool all_skipped) {
  platform::DisableAllKeys();
  if (all_skipped) {
    for (uint8_t k : config.skipped_form_keys) platform::SetKeyEnabled(k, true);
    return;
  }
  for (const EditorKey& k : config.keys) platform::SetKeyEnabled(k.key, true);
  for (const EditorHotKey& h : config.hot_keys) platform::SetKeyEnabled(h.key, true);
}

using A = EditorAction;

// One pass of the editor's loop: the key read, where it takes the cursor
// and whether it leaves the form.
struct Pass {
  FormRecord& form;
  const EditorConfig& config;
  uint16_t run_flags;
  forms::WorkBuffer& work;
  uint16_t& exit_flags;
  FieldRecord* field;  // the current field; none on a form without fields
  bool all_skipped;
  uint8_t from;                   // the current field when the key came
  uint8_t to = forms::LINK_NONE;  // a field, a leave code, or nowhere
  bool leave = false;
};

uint8_t move(const Pass& p, uint8_t field, FieldMove how) {
  return p.config.move ? p.config.move(p.form, field, how) : find_field_for_move(p.form, field, how);
}

// The field's editor starts with `key`; the key it ends with carries on
// in the next pass, so an edit ended by a move key makes that move.
void edit_current_field(Pass& p, Key key) {
  if (!p.field || p.all_skipped) return;
  FieldRecord& field = *p.field;
  if (field.options & forms::FIELD_OPT_PLAN_FIXED) {
    if (p.config.refuse_fixed_field) p.config.refuse_fixed_field();
    return;
  }
  // A typed character is the editor's first input, so text starts empty.
  if (!key.logical) platform::PushBackKey(key);
  save_field_value(field);
  int16_t choice = 0;
  Key k = key;
  for (;;) {
    forms::FieldTypeTable[field.type].edit(field, p.work, k);
    forms::FieldTypeTable[field.type].display(field, p.work);
    choice = p.config.check_edited_field ? p.config.check_edited_field(p.form, p.from) : 0;
    if (choice != -1) break;
    k = Key::Logical(platform::LK_ENTER);
  }
  if (k.Is(platform::LK_ESC)) k = Key::Logical(platform::LK_ENTER);
  if (choice == -2) {
    restore_field_value(field);
    p.to = move(p, p.from, MOVE_NEXT);
  } else if (p.form.current != p.from) {
    p.to = p.form.current;
  } else {
    platform::PushBackKey(k.Is(platform::LK_ENTER) ? Key::Logical(platform::LK_TAB) : k);
  }
}

void act(Pass& p, EditorAction action, Key key) {
  switch (action) {
    case A::LEAVE: p.leave = true; break;
    case A::RESTORE_LEAVES:
      if (p.run_flags & RUN_RESTORE_LEAVES) {
        p.exit_flags |= EXIT_LEFT_ANYWAY;
        p.leave = true;
      }
      break;
    case A::MOVE_UP: p.to = move(p, p.from, MOVE_UP); break;
    case A::MOVE_DOWN: p.to = move(p, p.from, MOVE_DOWN); break;
    case A::MOVE_LEFT: p.to = move(p, p.from, MOVE_LEFT); break;
    case A::MOVE_RIGHT: p.to = move(p, p.from, MOVE_RIGHT); break;
    case A::MOVE_PREVIOUS: p.to = move(p, p.from, MOVE_PREVIOUS); break;
    case A::MOVE_NEXT: p.to = move(p, p.from, MOVE_NEXT); break;
    case A::TO_FIRST: p.to = move(p, p.form.first, MOVE_SETTLE); break;
    case A::TO_LAST: p.to = move(p, p.form.last, MOVE_SETTLE); break;
    case A::PAGE_BACK:
      if (p.run_flags & RUN_PAGE_BACK) p.to = forms::LEAVE_PREVIOUS_FORM;
      break;
    case A::PAGE_ON:
      if (p.run_flags & RUN_PAGE_ON) p.to = forms::LEAVE_NEXT_FORM;
      break;
    case A::NOTHING: break;
    case A::EDIT: edit_current_field(p, key); break;
  }
}

void act_on_key(Pass& p, Key key) {
  if (!key.logical) {
    if (key.code == '\0') platform::GetKey();  // a typed NUL drops the input after it
    else edit_current_field(p, key);
    return;
  }
  for (const EditorKey& k : p.config.keys)
    if (k.key == key.code) {
      act(p, k.action, key);
      return;
    }
  for (const EditorHotKey& h : p.config.hot_keys)
    if (h.key == key.code) {
      h.run();
      return;
    }
}

// A skipped current field gives way to the first field that is not.
void settle_on_usable_field(FormRecord& form) {
  if (form.current >= form.fields.size() || !is_field_skipped(form.fields[form.current])) return;
  for (size_t i = 0; i < form.fields.size(); ++i)
    if (!is_field_skipped(form.fields[i])) {
      form.current = static_cast<uint8_t>(i);
      return;
    }
}

// The current field's help and enter callback, and its highlight; a field
// that edits on entry starts its editor at once instead.
void enter_current_field(FormRecord& form, FieldRecord* field, bool all_skipped, forms::WorkBuffer& work) {
  const bool on_entry = field && !all_skipped && (field->options & forms::FIELD_OPT_EDIT_ON_ENTRY);
  if (all_skipped) {
    platform::UpdateWindow(form.window);
  } else if (on_entry) {
    platform::UpdateWindow(form.window);
    Key k = Key::Logical(platform::LK_ENTER);
    forms::FieldTypeTable[field->type].edit(*field, work, k);
  }
  if (field) {
    forms::SetHelp(field->help != -1 ? field->help : form.help);
    if (const forms::UserCallback* cb = forms::GetUserCallback(field->enter_callback); cb && cb->enter)
      cb->enter(*field);
  }
  if (field && !all_skipped && !on_entry) {
    paint_field_value(form, form.current, platform::CLASS_HIGHLIGHT);
    platform::UpdateWindow(form.window);
  }
}

// A leave code sets its exit flag; a field becomes current. Leaving asks
// first when required fields are blank: true when the form is left.
bool end_pass(Pass& p) {
  bool leave = p.leave;
  if (p.to >= forms::FORM_LEAVE_FIRST && p.to < forms::LINK_NONE) {
    p.exit_flags |= forms::LeaveFlag(p.to);
    leave = true;
  } else if (p.to < p.form.fields.size()) {
    p.form.current = p.to;
  }
  if (!leave) return false;
  if (check_required_fields(p.form, p.form.current, p.run_flags, p.exit_flags) == -2) return true;
  p.exit_flags &= EXIT_LEFT_ANYWAY;
  return false;
}

}  // namespace

void save_field_value(FieldRecord& field) {
  g_saved_value = std::monostate{};
  if (!field.value) return;
  if (auto* list = field.ListVal()) g_saved_value = forms::ListValue{list->chosen, {}};
  else g_saved_value = *field.value;
}

void restore_field_value(FieldRecord& field) {
  if (field.value && !std::holds_alternative<std::monostate>(g_saved_value)) {
    if (auto* list = field.ListVal()) {
      if (auto* saved = std::get_if<forms::ListValue>(&g_saved_value)) list->chosen = saved->chosen;
    } else if (field.value->index() == g_saved_value.index()) {
      *field.value = g_saved_value;
    }
  }
  redraw_form_fields(true);
}

uint16_t edit_form(FormRecord& form, uint16_t run_flags, const EditorConfig& config) {
  if (!platform::AllocationAllowed()) return EXIT_NO_BUFFER;  // the work buffer
  forms::WorkBuffer work;
  EditedForm edited_form(form, run_flags);
  uint8_t previous = form.current;
  redraw_form_fields(false);
  platform::KeySet saved_keys = platform::SaveEnabledKeys();
  const bool all_skipped = are_all_fields_skipped(form);
  enable_keys(config, all_skipped);
  if (all_skipped) platform::SetWindowBorder(form.window, 1);

  uint16_t exit_flags = 0;
  for (;;) {
    exit_flags &= EXIT_LEFT_ANYWAY;
    settle_on_usable_field(form);
    if (previous != form.current) paint_field_value(form, previous, platform::CLASS_VALUE);
    FieldRecord* field = form.current < form.fields.size() ? &form.fields[form.current] : nullptr;
    enter_current_field(form, field, all_skipped, work);
    Key key = platform::GetKey();
    previous = form.current;
    Pass pass{form, config, run_flags, work, exit_flags, field, all_skipped, form.current};
    act_on_key(pass, key);
    if (end_pass(pass)) break;
  }

  platform::RestoreEnabledKeys(saved_keys);
  return exit_flags;
}

int run_form_chain(const platform::ListState& chain, platform::ListItem* start, uint16_t run_flags,
                   const ChainCallback& callback, const EditorConfig& config) {
  platform::HideWaitBox();
  platform::ListState saved_list = chain;
  platform::ExchangeList(saved_list);  // the chain current, the former list kept
  platform::SuspendWindow();
  platform::ListItem* item = start ? start : chain.head;
  int result = 0;
  FormRecord* form = nullptr;
  while (item) {
    form = static_cast<FormRecord*>(item->data);
    if (!platform::IsWindowOpen(form->window) || form->window < 0) {
      const bool skipped = are_all_fields_skipped(*form);
      if (skipped) platform::PushPalette(platform::PALETTE_READ_ONLY);
      forms::OpenFormWindow(*form);
      if (skipped) platform::PopPalette();
      if (form->window < 0) {
        platform::ResumeWindow();
        platform::ExchangeList(saved_list);
        return EXIT_NO_BUFFER;
      }
    }
    platform::SelectWindow(form->window);
    if (config.enter_chain_form) config.enter_chain_form(*form);
    result = edit_form(*form, static_cast<uint16_t>(run_flags | RUN_PAGE_BACK | RUN_PAGE_ON), config);
    platform::ListItem* before = item;
    if (result != -2) {
      if ((result & (EXIT_PREVIOUS_FORM | EXIT_NEXT_FORM)) && config.leave_chain_form)
        config.leave_chain_form(*form);
      if (result & EXIT_PREVIOUS_FORM) {
        item = item->previous ? item->previous : chain.tail;
        if (!callback) result = -1;
      } else if (result & EXIT_NEXT_FORM) {
        item = item->next ? item->next : chain.head;
        if (!callback) result = -1;
      }
    }
    if (callback) result = callback(*form, result, item);
    if (item != before) {
      platform::CloseWindow(form->window);
      form->window = platform::NO_WINDOW;
    }
    if (result != -1) break;
  }
  if (form) {
    if (config.leave_chain_form) config.leave_chain_form(*form);
    if (form->window >= 0) {
      platform::CloseWindow(form->window);
      form->window = platform::NO_WINDOW;
    }
  }
  platform::ResumeWindow();
  platform::ExchangeList(saved_list);
  return result;
}

}  // namespace programmer
