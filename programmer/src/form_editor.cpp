#include "programmer/form_editor.h"

#include "catalogue/radioprog.h"
#include "forms/messages.h"
#include "personality/field_values.h"
#include "personality/forms.h"
#include "platform/boxes.h"
#include "platform/keys.h"
#include "programmer/channel_window.h"
#include "programmer/rules.h"

namespace programmer {

using namespace radioprog_catalogue;

namespace {

namespace pf = personality;
using forms::FormRecord;

bool is_channel_table(const FormRecord& form) {
  return form.title && *form.title == forms::GetMessage(MSG_CHANNEL_TABLE);
}

int32_t application_code() { return pf::number_of(pf::factory_form, pf::FactoryField::APPLICATION_CODE); }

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

void open_file_menu() { run_menu(editor_menus().file, true, true, true); }
void open_eeprom_menu() { run_menu(editor_menus().eeprom, true, true, true); }
void open_print_menu() { run_menu(editor_menus().print, true, false, true); }
// The code's plan and rules change the table: what the view holds is
// stored first, as for the File and EEPROM menus.
void open_application_code() { run_menu(editor_menus().application_code, true, true, true); }
// The Information Menu leaves the screen as it left it.
void open_information_menu() { run_menu(editor_menus().information, false, false, false); }

void refuse_plan_fixed_field() {
  platform::ShowMessage(MSG_PLAN_FIXED, 0, 0, {static_cast<long>(application_code())});
}

int16_t validate_edited_field(FormRecord& form, uint8_t field) {
  int16_t choice = 0;
  return validate_field(form, field, &choice) == 1 ? choice : 0;
}

constexpr EditorHotKey PERSONALITY_HOT_KEYS[] = {
    {platform::LK_F2, open_application_code},
    {platform::LK_F4, open_eeprom_menu},
    {platform::LK_F8, open_print_menu},
    {platform::LK_F10, open_information_menu},
    {platform::LK_FILE, open_file_menu},
};

// Moves on the CHANNEL TABLE scroll its window.
uint8_t move_on_personality_form(FormRecord& form, uint8_t field, int how) {
  return is_channel_table(form) ? move_in_channel_table(form, field, how) : find_field_for_move(form, field, how);
}

// The chain loads the table's rows into its view on entering it and
// stores them on leaving it.
void enter_personality_form(FormRecord& form) {
  if (is_channel_table(form)) load_channel_rows();
}

void leave_personality_form(FormRecord& form) {
  if (!is_channel_table(form)) return;
  store_channel_rows();
  mark_channel_table_changed();  // the view is out of use until the form is entered again
}

}  // namespace

bool current_form_is_channel_table() { return forms::current_form && is_channel_table(*forms::current_form); }

EditorMenus& editor_menus() {
  static EditorMenus menus;
  return menus;
}

const EditorConfig& personality_editor_config() {
  static constexpr EditorConfig config{
      .keys = EDITOR_KEYS,
      .hot_keys = PERSONALITY_HOT_KEYS,
      .skipped_form_keys = SKIPPED_FORM_KEYS,
      .move = move_on_personality_form,
      .enter_chain_form = enter_personality_form,
      .leave_chain_form = leave_personality_form,
      .refuse_fixed_field = refuse_plan_fixed_field,
      .check_edited_field = validate_edited_field,
  };
  return config;
}

}  // namespace programmer
