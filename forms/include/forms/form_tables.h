// Forms built from static tables of their fields: one routine walks a
// table and defines every field with its type's data. The personality
// forms and the selector's questionnaire are such tables.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "forms/forms.h"

namespace forms::table {

constexpr int16_t NONE = -1;  // no label, no help topic

// From this feature level on a form starts with every field it offers.
constexpr int FULL_FEATURE_LEVEL = 2;

// Option words: the second applies below FULL_FEATURE_LEVEL.
struct Options {
  constexpr Options() : Options(0) {}
  constexpr Options(uint16_t both) : normal(both), below_level_2(both) {}
  constexpr Options(uint16_t at_level, uint16_t low) : normal(at_level), below_level_2(low) {}
  uint16_t normal;
  uint16_t below_level_2;
};

struct At {
  uint8_t row = 0, col = 0;
};

// Type data and initial value, one kind per field type.
struct Toggle {
  int16_t off, on;  // message numbers of the two values
  uint8_t initial = 0;
};
struct Char {
  uint8_t initial = ' ';
  uint16_t letter_case = 1;  // upper case
  const char* range = nullptr;
};
struct Masked {
  const char* mask;
  const char* display_template;
  const char* initial = nullptr;  // none: the field starts without a value
};
struct Text {
  uint8_t size;  // with the terminator
  uint16_t options = 0;
  const char* initial = "";
};
struct Int {
  int16_t initial = 0;
  const char* range = nullptr;
};
struct Long {
  int32_t initial = 0;
  const char* range = nullptr;
};
struct List {
  uint8_t list;  // index into the form's lists
  uint8_t initial_item = 0;
  // Starts unanswered: no item current, the field blank until one is chosen.
  bool starts_blank = false;
};
// A heading line: an empty text field that only carries its label.
struct Heading {
  uint8_t size;  // with the terminator
};
using FieldData = std::variant<Toggle, Char, Masked, Text, Int, Long, List, Heading>;

struct FieldDef {
  uint8_t name;   // the field's index, named by its form
  int16_t label;  // message number or NONE
  At label_at;
  At at;
  uint8_t width;
  Options options;
  int16_t help;
  FieldData data;
};

// A heading line: a one-column text field that only carries its label. The
// builder marks it so that it is skipped whatever its option word says.
constexpr FieldDef heading(uint8_t name, int16_t label, At label_at, At at, Options options, uint8_t size = 3) {
  return {name, label, label_at, at, 1, options, NONE, Heading{size}};
}

// An item list of a form: its texts and where its pick window opens.
struct ListDef {
  std::span<const int16_t> items;  // message numbers in list order
  uint8_t pick_row = 13;
  uint8_t pick_height = 5;
  uint8_t pick_width = 0;  // 0: the width of the field that shows it
};

struct FormDef {
  int16_t title;
  std::span<const FieldDef> fields;
  std::span<const ListDef> lists = {};
  int16_t help = NONE;
};

// Every row stands where its name says: a field that moves takes its name
// with it, and a name that no longer fits its row fails the build.
constexpr bool rows_in_order(std::span<const FieldDef> fields) {
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name != i) return false;
  return true;
}

// Every list field names a list of its form (checked at compile time).
constexpr bool lists_fit(std::span<const FieldDef> fields, size_t list_count) {
  for (const FieldDef& f : fields)
    if (const List* l = std::get_if<List>(&f.data); l && l->list >= list_count) return false;
  return true;
}

// Creates the form (the work area's width, below its top), defines every
// field of the table in order and links the fields (index order, wrapping
// rows). Null when there is no memory for the form.
forms::FormRecord* build_form(const FormDef& def, int feature_level);

}  // namespace forms::table
