// radioprog's form editor: the editing core configured for the
// personality forms, with the function-key menus and the CHANNEL TABLE's
// scrolling, and its rows loaded and stored as the chain enters and
// leaves it.
#pragma once
#include <cstdint>
#include <functional>

#include "forms/forms.h"
#include "platform/list.h"
#include "programmer/form_editing.h"

namespace programmer {

// radioprog's editor over the personality forms.
const EditorConfig& personality_editor_config();

inline uint16_t edit_form(forms::FormRecord& form, uint16_t run_flags) {
  return edit_form(form, run_flags, personality_editor_config());
}

inline int run_form_chain(const platform::ListState& chain, platform::ListItem* start, uint16_t run_flags,
                          const ChainCallback& callback = nullptr) {
  return run_form_chain(chain, start, run_flags, callback, personality_editor_config());
}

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
