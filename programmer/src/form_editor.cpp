#include "programmer/form_editor.h"

#include <variant>

#include "forms/fields.h"
#include "forms/help.h"
#include "forms/messages.h"
#include "personality/forms.h"
#include "platform/alloc.h"
#include "platform/boxes.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/window.h"
#include "programmer/channel_window.h"
#include "programmer/rules.h"

namespace programmer {
namespace {

namespace pf = personality;
using forms::FieldRecord;
using forms::FormRecord;
using platform::Key;

constexpr int16_t MSG_PLAN_FIXED = 314;
constexpr int16_t MSG_CHANNEL_TABLE = 81;
constexpr int FACTORY_APPLICATION_CODE = 3;

constexpr int EDITOR_KEYS[] = {0, 16, 17, 12, 13, 14, 15, 18, 19, 22, 23, 20, 21, 7, 6, 5, 4, 2, 25, 27, 31, 33, 9};
constexpr int SKIPPED_FORM_KEYS[] = {0, 16, 17, 20, 21, 2};

// The value of the field being edited as it was before the edit.
forms::FieldValue g_saved_value;

bool is_channel_table(const FormRecord& form) {
  return form.title && *form.title == forms::GetMessage(MSG_CHANNEL_TABLE);
}

uint8_t move(FormRecord& form, uint8_t field, int how) {
  return is_channel_table(form) ? move_in_channel_table(form, field, how) : find_field_for_move(form, field, how);
}

void paint_value(FormRecord& form, uint8_t f, int cls) {
  if (f >= form.fields.size()) return;
  const FieldRecord& field = form.fields[f];
  platform::PaintArea(field.row, field.col, field.height, field.width, cls);
}

void enable_keys(bool all_skipped) {
  platform::DisableAllKeys();
  if (all_skipped)
    for (int k : SKIPPED_FORM_KEYS) platform::SetKeyEnabled(k, true);
  else
    for (int k : EDITOR_KEYS) platform::SetKeyEnabled(k, true);
}

int32_t application_code() {
  if (!pf::factory_form || pf::factory_form->fields.size() <= FACTORY_APPLICATION_CODE) return 0;
  int32_t* v = pf::factory_form->fields[FACTORY_APPLICATION_CODE].LongValue();
  return v ? *v : 0;
}

// A menu from a function key: the channel rows are in the table while it
// runs, and the view is loaded again afterwards when the table changed.
void run_menu(const std::function<void()>& menu, bool store_rows, bool may_change_table, bool redraw) {
  if (!menu) return;
  if (store_rows) store_channel_rows();
  menu();
  if (may_change_table) mark_channel_table_changed();
  if (current_form_is_channel_table()) refresh_channel_view();
  if (redraw) redraw_form_fields(true);
}

}  // namespace

bool current_form_is_channel_table() { return forms::current_form && is_channel_table(*forms::current_form); }

EditorMenus& editor_menus() {
  static EditorMenus menus;
  return menus;
}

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

uint16_t edit_form(FormRecord& form, uint16_t run_flags) {
  if (!platform::AllocationAllowed()) return EXIT_NO_BUFFER;  // the work buffer
  forms::WorkBuffer work;
  FormRecord* saved_form = forms::current_form;
  const uint16_t saved_flags = forms::form_run_flags;
  forms::current_form = &form;
  forms::form_run_flags = run_flags;
  forms::PushHelp(-1);
  uint8_t previous = form.current;
  redraw_form_fields(false);
  platform::KeySet saved_keys = platform::SaveEnabledKeys();
  const bool all_skipped = are_all_fields_skipped(form);
  enable_keys(all_skipped);
  if (all_skipped) platform::SetWindowBorder(form.window, 1);

  uint16_t exit_flags = 0;
  for (;;) {
    exit_flags &= EXIT_LEFT_ANYWAY;
    if (form.current < form.fields.size() && is_field_skipped(form.fields[form.current])) {
      for (size_t i = 0; i < form.fields.size(); ++i)
        if (!is_field_skipped(form.fields[i])) {
          form.current = static_cast<uint8_t>(i);
          break;
        }
    }
    if (previous != form.current) paint_value(form, previous, 0);
    FieldRecord* field = form.current < form.fields.size() ? &form.fields[form.current] : nullptr;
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
      paint_value(form, form.current, 2);
      platform::UpdateWindow(form.window);
    }

    Key key = platform::GetKey();
    previous = form.current;
    const uint8_t from = form.current;
    uint8_t to = forms::LINK_NONE;
    bool leave = false;
    if (key.logical) {
      switch (key.code) {
        case platform::LK_ESC: leave = true; break;
        case platform::LK_RESTORE:
          if (run_flags & RUN_RESTORE_LEAVES) {
            exit_flags |= EXIT_LEFT_ANYWAY;
            leave = true;
          }
          break;
        case platform::LK_UP: to = move(form, from, 1); break;
        case platform::LK_DOWN: to = move(form, from, 2); break;
        case platform::LK_LEFT: to = move(form, from, 3); break;
        case platform::LK_RIGHT: to = move(form, from, 4); break;
        case platform::LK_FIRST_PAGE:
        case platform::LK_LAST_PAGE: break;
        case platform::LK_HOME: to = move(form, form.first, 0); break;
        case platform::LK_END: to = move(form, form.last, 0); break;
        case platform::LK_PGUP:
          if (run_flags & RUN_PAGE_BACK) to = 250;
          break;
        case platform::LK_PGDN:
          if (run_flags & RUN_PAGE_ON) to = 249;
          break;
        case platform::LK_BACKTAB: to = move(form, from, 5); break;
        case platform::LK_TAB: to = move(form, from, 6); break;
        case platform::LK_FILE: run_menu(editor_menus().file, true, true, true); break;
        case platform::LK_F4: run_menu(editor_menus().eeprom, true, true, true); break;
        case platform::LK_F8: run_menu(editor_menus().print, true, false, true); break;
        case platform::LK_F2: run_menu(editor_menus().application_code, false, false, true); break;
        case platform::LK_F10: run_menu(editor_menus().information, false, false, false); break;
        default: break;
      }
    } else if (key.code == 0) {
      platform::GetKey();  // a plain NUL: drop the next input, stay
    }
    const bool is_edit = !leave && field && !all_skipped &&
                         ((key.logical && (key.code == platform::LK_FIELD_HELP || key.code == platform::LK_DELETE ||
                                           key.code == platform::LK_EDIT_END || key.code == platform::LK_ENTER)) ||
                          (!key.logical && key.code != 0));
    if (is_edit) {
      if (field->options & forms::FIELD_OPT_PLAN_FIXED) {
        platform::ShowMessage(MSG_PLAN_FIXED, 0, 0, {static_cast<long>(application_code())});
      } else {
        if (!key.logical) platform::PushBackKey(key);
        save_field_value(*field);
        int16_t choice = 0;
        Key k = key;
        for (;;) {
          forms::FieldTypeTable[field->type].edit(*field, work, k);
          forms::FieldTypeTable[field->type].display(*field, work);
          if (validate_field(form, from, &choice) == 1 && choice == -1) {
            k = Key::Logical(platform::LK_ENTER);
            continue;
          }
          break;
        }
        if (k.Is(platform::LK_ESC)) k = Key::Logical(platform::LK_ENTER);
        if (choice == -2) {
          restore_field_value(*field);
          to = move(form, from, 6);
        } else if (form.current != from) {
          to = form.current;
        } else {
          platform::PushBackKey(k.Is(platform::LK_ENTER) ? Key::Logical(platform::LK_TAB) : k);
        }
      }
    }
    if (to >= forms::FORM_LEAVE_FIRST && to < forms::LINK_NONE) {
      exit_flags |= forms::LeaveFlag(to);
      leave = true;
    } else if (to < form.fields.size()) {
      form.current = to;
    }
    if (leave) {
      if (check_required_fields(form, form.current, run_flags, exit_flags) == -2) break;
      exit_flags &= EXIT_LEFT_ANYWAY;
    }
  }

  platform::RestoreEnabledKeys(saved_keys);
  forms::current_form = saved_form;
  forms::form_run_flags = saved_flags;
  forms::PopHelp();
  return exit_flags;
}

int run_form_chain(const platform::ListState& chain, platform::ListItem* start, uint16_t run_flags,
                   const ChainCallback& callback) {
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
      if (skipped) platform::PushPalette(5);
      forms::OpenFormWindow(*form);
      if (skipped) platform::PopPalette();
      if (form->window < 0) {
        platform::ResumeWindow();
        platform::ExchangeList(saved_list);
        return EXIT_NO_BUFFER;
      }
    }
    platform::SelectWindow(form->window);
    const bool channel_table = is_channel_table(*form);
    if (channel_table) load_channel_rows();
    result = edit_form(*form, static_cast<uint16_t>(run_flags | RUN_PAGE_BACK | RUN_PAGE_ON));
    platform::ListItem* before = item;
    if (result != -2) {
      if ((result & (RUN_PAGE_BACK | RUN_PAGE_ON)) && channel_table) {
        store_channel_rows();
        mark_channel_table_changed();  // the view is out of use until the form is entered again
      }
      if (result & 0x02) {
        item = item->previous ? item->previous : chain.tail;
        if (!callback) result = -1;
      } else if (result & 0x04) {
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
    if (is_channel_table(*form)) {
      store_channel_rows();
      mark_channel_table_changed();
    }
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
