#include "forms/form_tables.h"

#include <string>
#include <vector>

#include "forms/fields.h"
#include "forms/messages.h"
#include "platform/list.h"
#include "platform/window.h"

namespace forms::table {
namespace {

constexpr uint8_t FORM_HEIGHT = 20, FORM_WIDTH = 78;
constexpr uint8_t FORM_BORDER = platform::BORDER_DEFAULT;
constexpr uint8_t LIST_STYLE = 2;
constexpr uint16_t PICK_FLAGS = forms::PICK_ESC | forms::PICK_SELECT;
constexpr uint16_t NUMBER_OPTIONS = forms::NUMBER_OPT_UNSIGNED;

struct TypeOf {
  uint8_t operator()(const Toggle&) const { return forms::FIELD_TOGGLE; }
  uint8_t operator()(const Char&) const { return forms::FIELD_CHAR; }
  uint8_t operator()(const Masked&) const { return forms::FIELD_MASKED; }
  uint8_t operator()(const Text&) const { return forms::FIELD_TEXT; }
  uint8_t operator()(const Int&) const { return forms::FIELD_INT; }
  uint8_t operator()(const Long&) const { return forms::FIELD_LONG; }
  uint8_t operator()(const List&) const { return forms::FIELD_LIST; }
  uint8_t operator()(const Heading&) const { return forms::FIELD_TEXT; }
};

// A saved item list in insertion order; the current list is left as it was.
platform::ListState make_list(const ListDef& def) {
  platform::ListState state;
  platform::PushList();
  platform::NewList();
  platform::SetListCompare(platform::CompareAlwaysLess);
  for (int16_t message : def.items) platform::AddListItem(forms::GetMessage(message));
  platform::SaveList(state);
  platform::PopList();
  return state;
}

platform::ListItem* nth_item(const platform::ListState& list, int n) {
  platform::ListItem* item = list.head;
  while (item && n-- > 0) item = item->next;
  return item;
}

const std::string* range_text(const char* range, std::string& storage) {
  if (!range) return nullptr;
  storage = range;
  return &storage;
}

// The type's define operation for one field, with the table's values.
struct DefineValue {
  forms::FieldRecord& field;
  const FieldDef& def;
  const std::span<const ListDef> list_defs;
  const std::vector<platform::ListState>& lists;

  void operator()(const Toggle& t) const { forms::DefineToggleField(field, t.initial, t.off, t.on); }
  void operator()(const Char& c) const {
    std::string range;
    forms::DefineCharField(field, c.initial, range_text(c.range, range), NONE, c.letter_case);
  }
  void operator()(const Masked& m) const {
    const std::string initial = m.initial ? m.initial : "";
    forms::DefineMaskedField(field, m.initial ? &initial : nullptr, m.mask, m.display_template, NONE);
  }
  void operator()(const Text& t) const {
    const std::string initial = t.initial;
    forms::DefineTextField(field, &initial, t.size, NONE, t.options);
  }
  void operator()(const Heading& h) const {
    const std::string empty;
    forms::DefineTextField(field, &empty, h.size, NONE, 0);
  }
  void operator()(const Int& n) const {
    std::string range;
    forms::DefineIntField(field, n.initial, range_text(n.range, range), 0, NONE, NUMBER_OPTIONS);
  }
  void operator()(const Long& n) const {
    std::string range;
    forms::DefineLongField(field, n.initial, range_text(n.range, range), 0, NONE, NUMBER_OPTIONS);
  }
  // Fields that show the same list get the same items; the current item is
  // each field's own.
  void operator()(const List& l) const {
    const ListDef& where = list_defs[l.list];
    const platform::ListState& items = lists[l.list];
    const uint8_t pick_width = where.pick_width != 0 ? where.pick_width : def.width;
    forms::DefineListField(field, NONE, where.pick_row, 0, where.pick_height, pick_width, LIST_STYLE, PICK_FLAGS, 0,
                           &items, l.starts_blank ? nullptr : nth_item(items, l.initial_item), NONE, NONE, NONE,
                           NONE);
  }
};

}  // namespace

forms::FormRecord* build_form(const FormDef& def, int feature_level) {
  const auto count = static_cast<uint8_t>(def.fields.size());
  forms::FormRecord* form =
      forms::CreateForm(def.title, static_cast<uint8_t>(platform::WorkAreaTop() | platform::PLACE_EXACTLY), 0,
                        FORM_HEIGHT, FORM_WIDTH, FORM_BORDER, count, 0, static_cast<uint8_t>(count - 1), def.help);
  if (!form) return nullptr;

  std::vector<platform::ListState> lists;
  for (const ListDef& list : def.lists) lists.push_back(make_list(list));
  std::vector<bool> owned(lists.size(), false);

  for (size_t i = 0; i < def.fields.size(); ++i) {
    const FieldDef& f = def.fields[i];
    forms::FieldRecord& field = form->fields[i];
    const uint8_t type = std::visit(TypeOf{}, f.data);
    uint16_t state = forms::FIELD_STATE_OWNS_VALUE;
    const List* list = std::get_if<List>(&f.data);
    // The first field that shows a list frees its items with itself.
    if (list && !owned[list->list]) {
      owned[list->list] = true;
      state |= forms::FIELD_STATE_OWNS_LIST;
    }
    if (list && list->starts_blank) state |= forms::FIELD_STATE_UNANSWERED;
    uint16_t options = feature_level < FULL_FEATURE_LEVEL ? f.options.below_level_2 : f.options.normal;
    // A heading never takes the cursor, even where its table leaves it open.
    if (std::holds_alternative<Heading>(f.data)) {
      state |= forms::FIELD_STATE_HEADING;
      options |= forms::FIELD_OPT_SKIP;
    }
    forms::DefineField(field, type, state, options, f.help, f.label_at.row, f.label_at.col, f.label, f.at.row,
                       f.at.col, f.width, NONE, NONE);
    std::visit(DefineValue{field, f, def.lists, lists}, f.data);
  }
  // A list that no field shows would have no owner.
  for (size_t k = 0; k < lists.size(); ++k) {
    if (owned[k]) continue;
    platform::PushList();
    platform::RestoreList(lists[k]);
    platform::FreeList();
    platform::PopList();
  }
  forms::LinkFormFields(*form, forms::LinkOrder::INDEX, true);
  return form;
}

}  // namespace forms::table
