// The form editor: moves between fields along their links, lets the
// field types edit values, checks them with the form's rules, opens the
// function-key menus, and pages through the chain of personality forms.
#pragma once
#include <cstdint>
#include <functional>

#include "forms/forms.h"
#include "platform/list.h"
#include "programmer/form_tools.h"

namespace programmer {

// Exit flags: the leave codes' flags, 0x01, 0x80 (some field changed), 256.
uint16_t edit_form(forms::FormRecord& form, uint16_t run_flags);

// (form, result of edit_form, the chain's current item) -> result; -1
// goes on at the item it leaves current.
using ChainCallback = std::function<int(forms::FormRecord&, int, platform::ListItem*&)>;
int run_form_chain(const platform::ListState& chain, platform::ListItem* start, uint16_t run_flags,
                   const ChainCallback& callback = nullptr);

void save_field_value(forms::FieldRecord& field);
void restore_field_value(forms::FieldRecord& field);

// The function-key menus; the File, EEPROM, Print, application-code and
// Information parts of the program fill them in.
struct EditorMenus {
  std::function<void()> file;              // F5
  std::function<void()> eeprom;            // F4
  std::function<void()> print;             // F8
  std::function<void()> application_code;  // F2
  std::function<void()> information;       // F10
};
EditorMenus& editor_menus();

// True while the form being edited is the CHANNEL TABLE.
bool current_form_is_channel_table();

}  // namespace programmer
