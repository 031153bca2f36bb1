/*
 * Reads and writes the values of form fields by form and index. Every access goes through
 * field_of, so a null form or a bad index ends as an empty value or as a write that does nothing.
 * The accessor then asks the field for a value of its kind and treats null the same way. Callers
 * are not told, so a 0 or "" may also mean that there was no such field.
 */
#include "personality/field_values.h"

#include <cstddef>
#include <utility>

#include "forms/fields.h"
#include "personality/options.h"

namespace personality {

using forms::FieldRecord;
using forms::FormRecord;

FieldRecord* field_of(FormRecord* form, int index) {
  if (!form || index < 0 || static_cast<size_t>(index) >= form->fields.size()) return nullptr;
  return &form->fields[static_cast<size_t>(index)];
}

bool is_on(FormRecord* form, int index) { return character_of(form, index) != 0; }

uint8_t character_of(FormRecord* form, int index) {
  FieldRecord* f = field_of(form, index);
  const uint8_t* v = f ? f->ByteValue() : nullptr;
  return v ? *v : 0;
}

int32_t number_of(FormRecord* form, int index) {
  FieldRecord* f = field_of(form, index);
  if (!f) return 0;
  // The first kind the field has decides. A byte is read unsigned, so 0xFF gives 255.
  if (const int16_t* v = f->IntValue()) return *v;
  if (const int32_t* v = f->LongValue()) return *v;
  if (const uint8_t* v = f->ByteValue()) return *v;
  return 0;
}

// The view points into the field's own string, so copy it before the field is changed.
std::string_view text_of(FormRecord* form, int index) {
  FieldRecord* f = field_of(form, index);
  const std::string* v = f ? f->TextValue() : nullptr;
  return v ? std::string_view(*v) : std::string_view();
}

uint16_t option_of(FormRecord* form, int index) {
  FieldRecord* f = field_of(form, index);
  return f ? find_option_index(*f) : 0;
}

std::string option_text(FormRecord* form, int index) {
  FieldRecord* f = field_of(form, index);
  const forms::ListValue* v = f ? f->ListVal() : nullptr;
  return v && v->chosen ? v->chosen->text : std::string();
}

void set_toggle(FormRecord* form, int index, bool on) { set_character(form, index, on ? 1 : 0); }

void set_character(FormRecord* form, int index, uint8_t c) {
  FieldRecord* f = field_of(form, index);
  if (uint8_t* v = f ? f->ByteValue() : nullptr) *v = c;
}

void set_number(FormRecord* form, int index, int32_t value) {
  FieldRecord* f = field_of(form, index);
  if (!f) return;
  // High bits are dropped without notice: 70000 becomes 4464 in an int field, and 300 becomes 44
  // in a byte.
  if (int16_t* v = f->IntValue()) *v = static_cast<int16_t>(value);
  else if (int32_t* l = f->LongValue()) *l = value;
  else if (uint8_t* b = f->ByteValue()) *b = static_cast<uint8_t>(value);
}

void set_text(FormRecord* form, int index, std::string text) {
  FieldRecord* f = field_of(form, index);
  std::string* v = f ? f->TextValue() : nullptr;
  if (!v) return;
  // The size leaves one place unused by the text: with size 9, eight characters stay whole and a
  // ninth is cut. Size 0 sets no limit here.
  if (const forms::TextData* data = f->Data<forms::TextData>(); data && data->size > 0 && text.size() >= data->size)
    text.resize(data->size - 1u);
  if (const forms::MaskedData* mask = f->Data<forms::MaskedData>()) {
    const size_t capacity = forms::MaskedValueCapacity(*mask);
    if (text.size() > capacity) text.resize(capacity);
  }
  *v = std::move(text);
}

void set_option(FormRecord* form, int index, int16_t option) {
  if (FieldRecord* f = field_of(form, index)) select_option(*f, option);
}

}  // namespace personality
