// A form field's value by form and index, for every reader and writer of
// the personality forms (the codec, the rules, the control-program checks,
// the editor). A form that is not built, an index past its fields or a
// field of another kind reads as empty (No, 0, "", the first item) and
// takes no value.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/forms.h"

namespace personality {

forms::FieldRecord* field_of(forms::FormRecord* form, int index);

// A toggle: any value but 0 is Yes, as the screen shows it (plans may hold
// others).
bool is_on(forms::FormRecord* form, int index);
// The byte of a toggle or character field.
uint8_t character_of(forms::FormRecord* form, int index);
// An int or long field, or the byte of a toggle or character field.
int32_t number_of(forms::FormRecord* form, int index);
std::string_view text_of(forms::FormRecord* form, int index);
// A list field's item index (find_option_index) and the text of its
// selected item ("" for none).
uint16_t option_of(forms::FormRecord* form, int index);
std::string option_text(forms::FormRecord* form, int index);

void set_toggle(forms::FormRecord* form, int index, bool on);
void set_character(forms::FormRecord* form, int index, uint8_t c);
// Into an int, long, toggle or character field, cut to its width.
void set_number(forms::FormRecord* form, int index, int32_t value);
// Never longer than the field holds.
void set_text(forms::FormRecord* form, int index, std::string text);
// select_option: an item outside the list selects the first.
void set_option(forms::FormRecord* form, int index, int16_t option);

}  // namespace personality
