// A list field's value as the index of its selected item: the position in
// the item chain, 0 for the first. The image maps list fields by it.
#pragma once
#include <cstdint>

#include "forms/forms.h"

namespace personality {

// 0 also for a field that is not a list field or whose selected item is not
// in its list.
uint16_t find_option_index(forms::FieldRecord& field);

// Item n becomes the selected item; an n outside the list selects the
// first. A field that is not a list field is left alone.
void select_option(forms::FieldRecord& field, int16_t n);

}  // namespace personality
