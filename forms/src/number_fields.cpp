// Number fields (16- and 32-bit integers): their values, the check of an
// edited value against the type's limits and the field's range text, and
// the operations of the field type.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "field_types.h"
#include "forms/fields.h"
#include "number_texts.h"
#include "platform/keys.h"
#include "platform/palette.h"

namespace forms {
namespace {

using platform::Key;

// Written as range texts, so that CheckRange tests the type's limits the same way as a field's own
// range.
constexpr const char* INT_LIMITS = "-32768..32767";
constexpr const char* LONG_LIMITS = "-2147483648..2147483647";

// --- Values -----------------------------------------------------------------------

// The decimal integer at the start of a text ('-', digits); 0 for none.
int64_t ParseInteger(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  constexpr int64_t CEILING = int64_t{1} << 40;  // far beyond both types; no overflow
  int64_t v = 0;
  // Stops at the first character that is no digit: "-12x" gives -12, while a leading blank or '+'
  // gives 0.
  for (; i < text.size() && IsDecimalDigit(text[i]); ++i) v = std::min(v * 10 + (text[i] - '0'), CEILING);
  return negative ? -v : v;
}

bool IsLongField(const FieldRecord& field) { return field.type == FIELD_LONG; }

std::string PrintValue(FieldRecord& field) {
  if (const int16_t* v = field.IntValue()) return std::to_string(*v);
  if (const int32_t* v = field.LongValue()) return std::to_string(*v);
  return std::string();
}

// The value a text stands for, in the field's type (cut to its width as
// the integer types of the PC did).
FieldValue ValueOf(const FieldRecord& field, const std::string& text) {
  // The cut wraps: 40000 in a 16-bit field becomes -25536. CheckNumberValue therefore tests the
  // text against the limits, not this value.
  int64_t v = ParseInteger(text);
  if (IsLongField(field)) return static_cast<int32_t>(v);
  return static_cast<int16_t>(v);
}

std::string PrintFieldValue(const FieldValue& value) {
  if (const int16_t* v = std::get_if<int16_t>(&value)) return std::to_string(*v);
  if (const int32_t* v = std::get_if<int32_t>(&value)) return std::to_string(*v);
  return std::string();
}

// Writes into the storage the field already has, by the type that storage holds; a field with
// neither integer is left alone.
void StoreValue(FieldRecord& field, const std::string& text) {
  int64_t v = ParseInteger(text);
  if (int16_t* i = field.IntValue()) *i = static_cast<int16_t>(v);
  else if (int32_t* l = field.LongValue()) *l = static_cast<int32_t>(v);
}

void ClearValue(FieldRecord& field) {
  if (int16_t* i = field.IntValue()) *i = 0;
  else if (int32_t* l = field.LongValue()) *l = 0;
}

// Inside the type's limits, then the field's own range text; a value
// outside gets the error box.
int CheckNumberValue(FieldRecord& field, const NumberData& data, std::string& text) {
  const std::string limits = IsLongField(field) ? LONG_LIMITS : INT_LIMITS;
  int offers = 0;
  // Outside the type's limits the value cannot be stored, so keeping it is not offered. In a
  // 16-bit field with the range 1..10, 40000 offers only blank, while 50 offers blank and keep.
  if (!CheckRange(text, limits, CompareIntRange)) offers = RANGE_OFFER_BLANK;
  else if (data.has_range && !CheckRange(text, data.range, CompareIntRange)) offers = RANGE_OFFER_BLANK | RANGE_OFFER_KEEP;
  int result = EDIT_ACCEPTED;
  // The box lists the field's own range when it has one, even if it was the type's limits that
  // failed.
  if (offers != 0)
    result = ReportRangeError(field, text, data.has_range ? data.range : limits, data.options, data.decimals, offers);
  // The callback also runs after a restore or blank choice, and its return value replaces the
  // result, so it can send the user back with EDIT_AGAIN. The value -1 means no callback.
  if (result != EDIT_AGAIN && field.validate_callback != -1) {
    FieldValue value = ValueOf(field, text);
    result = RunValidateCallback(field, value, result);
    // The text is printed again from the value as it stands after the callback, because
    // EditNumberField stores from the text.
    text = PrintFieldValue(value);
  }
  return result;
}

// Builds the type data and the value aside and moves them into the field last, so a failed
// allocation leaves the field as it was. A null range means the type's limits alone; an empty
// range text is refused with the out-of-memory code.
int DefineNumberField(FieldRecord& field, FieldValue initial, const std::string* range, uint8_t decimals,
                      int16_t help_key, uint16_t options) {
  if (range && range->empty()) return DEFINE_OUT_OF_MEMORY;
  NumberData data;
  if (range) {
    data.range = *range;
    data.has_range = true;
  }
  data.decimals = decimals;
  data.help_key = help_key;
  data.options = options;
  std::unique_ptr<TypeData> type_data = NewTypeData(std::move(data));
  if (!type_data) return DEFINE_OUT_OF_MEMORY;
  std::unique_ptr<FieldValue> value;
  // Without this flag nothing is allocated and field.value ends up null, which EditNumberField
  // answers with EDIT_RESTORE.
  if (field.state & FIELD_STATE_OWNS_VALUE) {
    value = std::holds_alternative<int32_t>(initial) ? AllocateLong(field) : AllocateInt(field);
    if (!value) return DEFINE_OUT_OF_MEMORY;
    *value = initial;
  }
  field.type_data = std::move(type_data);
  field.value = std::move(value);
  return 0;
}

}  // namespace

// --- The field types ------------------------------------------------------------------

std::unique_ptr<FieldValue> AllocateInt(FieldRecord&) { return NewValue(int16_t{0}); }
std::unique_ptr<FieldValue> AllocateLong(FieldRecord&) { return NewValue(int32_t{0}); }

// A value the field does not own stays attached; only the type data goes in both cases.
int FreeNumber(FieldRecord& field) {
  field.type_data.reset();
  if (field.state & FIELD_STATE_OWNS_VALUE) field.value.reset();
  return 0;
}

// The type of `initial` matters: it picks the alternative of FieldValue, and that decides between
// AllocateInt and AllocateLong.
int DefineIntField(FieldRecord& field, int16_t initial, const std::string* range, uint8_t decimals,
                   int16_t help_key, uint16_t options) {
  return DefineNumberField(field, initial, range, decimals, help_key, options);
}

int DefineLongField(FieldRecord& field, int32_t initial, const std::string* range, uint8_t decimals,
                    int16_t help_key, uint16_t options) {
  return DefineNumberField(field, initial, range, decimals, help_key, options);
}

// Drawing a blank field also sets its stored value to 0. `work` is left holding the text that was
// drawn, empty for a blank field or one without a value.
void DisplayNumber(FieldRecord& field, WorkBuffer& work) {
  work.clear();
  if (field.state & FIELD_STATE_BLANK) {
    ClearValue(field);
  } else if (field.value) {
    work = PrintValue(field);
    if (const NumberData* d = field.Data<NumberData>()) FormatNumber(work, field.width, d->options, d->decimals);
  }
  DrawField(field, work);
}

int EditNumberField(FieldRecord& field, WorkBuffer& work, Key& key) {
  const NumberData* d = field.Data<NumberData>();
  if (!d || !field.value) return EDIT_RESTORE;
  // A copy, so the settings stay the same through all rounds, whatever callbacks do to the field's
  // type data.
  const NumberData data = *d;
  work = PrintValue(field);
  const UserCallback* help = GetUserCallback(data.help_key);
  Key entry = key;
  int result = EDIT_AGAIN;
  for (;;) {
    key = EditNumber(field.row, field.col, field.width, work, data.options, data.decimals, field.options,
                     platform::CLASS_HIGHLIGHT, entry, GetEditKeyFlags(field), help);
    result = CheckNumberValue(field, data, work);
    if (result != EDIT_AGAIN) break;
    // The key that opened the edit is passed on only in the first round. `work` is not reloaded,
    // so the next round starts from the text as the check left it.
    entry = Key{};
  }
  // Any other result leaves the stored value untouched.
  if (result == EDIT_ACCEPTED || result == EDIT_KEPT_OUTSIDE) {
    StoreValue(field, work);
    UpdateFieldState(field, result);
  }
  return result;
}

}  // namespace forms
