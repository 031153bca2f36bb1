#include "personality/options.h"

namespace personality {

uint16_t find_option_index(forms::FieldRecord& field) {
  const forms::ListValue* value = field.ListVal();
  if (!value) return 0;
  uint16_t index = 0;
  for (const platform::ListItem* item = value->list.head; item; item = item->next, ++index)
    if (item == value->chosen) return index;
  return 0;
}

void select_option(forms::FieldRecord& field, int16_t n) {
  forms::ListValue* value = field.ListVal();
  if (!value || !value->list.head) return;
  platform::ListItem* item = value->list.head;
  int steps = 0;
  while (steps < n && item->next) {
    item = item->next;
    ++steps;
  }
  // A walk that stopped early (n past the last item, or negative) falls
  // back to the first item.
  value->chosen = n >= 0 && steps == n ? item : value->list.head;
}

}  // namespace personality
