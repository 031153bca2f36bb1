// List fields of one form that offer the same items share them, yet each
// keeps its own current item; the first of them owns the items.
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "form_builders.h"
#include "personality_fixture.h"
#include "platform/keys.h"

namespace testpers {
namespace {

using platform::Key;

// One form whose list fields share items. `fields` must not be empty, because its first entry
// supplies the head pointer the others are compared with. `initial` is the zero-based position
// that each listed field must have as its current item.
struct SharingCase {
  const char* builder;
  std::vector<int> fields;  // list fields that share one set of items
  int items;
  int initial;
};

// Positions count from 0, so microphone's 3 is the last of its 4 items and the other forms start
// on their first item.
const SharingCase SHARING_CASES[] = {
    {"encode", {2, 5, 8, 11, 14, 17, 20}, 14, 0},
    {"microphone", {7, 21, 22}, 4, 3},
    {"french", {6, 8}, 14, 0},
    {"key_function", {1, 2, 3, 4}, 15, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `SharingCase`.
void PrintTo(const SharingCase& c, std::ostream* os) { *os << c.builder; }

class SharedListTest : public PersonalityTest, public ::testing::WithParamInterface<SharingCase> {};

TEST_P(SharedListTest, OneSetOfItemsOneOwnerOwnCurrentItems) {
  const SharingCase& c = GetParam();
  forms::FormRecord& form = Keep(builder(c.builder).build(personality::DEFAULT_FEATURE_LEVEL));
  // Lists are compared by address, so two separate lists with the same texts do not count as
  // shared.
  const platform::ListItem* head = form.fields[static_cast<size_t>(c.fields.front())].ListVal()->list.head;
  ASSERT_NE(head, nullptr);
  int owners = 0;
  // Fields that used one `ListValue` together would collapse into one entry here, and the size
  // check after the loop would fail.
  std::set<const forms::ListValue*> values;
  for (int i : c.fields) {
    SCOPED_TRACE("field " + std::to_string(i));
    forms::FieldRecord& field = form.fields[static_cast<size_t>(i)];
    forms::ListValue* v = field.ListVal();
    ASSERT_NE(v, nullptr);
    values.insert(v);
    EXPECT_EQ(v->list.head, head);
    ASSERT_NE(v->chosen, nullptr);
    // The lookup works on the current list and gives -1 for this item, so the position is found by
    // walking the links instead.
    EXPECT_EQ(platform::GetListItemIndex(v->chosen), -1) << "the current list is not the form's";
    // `chosen` stays -1 when the current item is not in the list, which can equal no `initial` of
    // the table.
    int n = 0, chosen = -1;
    for (platform::ListItem* item = v->list.head; item; item = item->next, ++n)
      if (item == v->chosen) chosen = n;
    EXPECT_EQ(n, c.items);
    EXPECT_EQ(chosen, c.initial);
    if (field.state & forms::FIELD_STATE_OWNS_LIST) ++owners;
  }
  EXPECT_EQ(values.size(), c.fields.size());
  EXPECT_EQ(owners, 1);
  // Every other list field of the form has items of its own, which it owns.
  for (size_t i = 0; i < form.fields.size(); ++i) {
    forms::FieldRecord& field = form.fields[i];
    // Skips fields of other types and the sharing group, which is recognised by its head pointer.
    if (field.type != forms::FIELD_LIST || field.ListVal()->list.head == head) continue;
    for (size_t j = 0; j < form.fields.size(); ++j) {
      if (j != i && form.fields[j].type == forms::FIELD_LIST) {
        EXPECT_NE(form.fields[j].ListVal()->list.head, field.ListVal()->list.head) << i << " and " << j;
      }
    }
    EXPECT_TRUE(field.state & forms::FIELD_STATE_OWNS_LIST) << "field " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(SharingForms, SharedListTest, ::testing::ValuesIn(SHARING_CASES),
                         [](const ::testing::TestParamInfo<SharingCase>& p) { return std::string(p.param.builder); });

// Field 2 of the encode form belongs to its sharing group and field 23 does not, so both kinds of
// list are compared between two builds of one form.
TEST_F(PersonalityTest, EveryFormBuildsItsOwnLists) {
  forms::FormRecord& decode = Keep(personality::build_decode_form());
  forms::FormRecord& encode = Keep(personality::build_encode_form());
  forms::FormRecord& again = Keep(personality::build_encode_form());
  EXPECT_NE(decode.fields[3].ListVal()->list.head, encode.fields[2].ListVal()->list.head);
  EXPECT_NE(encode.fields[2].ListVal()->list.head, again.fields[2].ListVal()->list.head);
  EXPECT_NE(encode.fields[23].ListVal()->list.head, again.fields[23].ListVal()->list.head);
}

// Picking a function for one key leaves the other keys where they were,
// and the next pick starts from the field's own choice.
TEST_F(PersonalityTest, PickingForOneKeyLeavesTheOthers) {
  forms::FormRecord& form = Keep(personality::build_key_function_form());
  Show(form);
  // Queues the keys before calling the list editor straight from the type table, then redraws so
  // that `Shown` reads the result of the pick.
  auto pick = [&](int i, std::initializer_list<Key> keys) {
    for (const Key& k : keys) session.Keys().Add(k);
    forms::WorkBuffer work;
    Key key = Key::Logical(platform::LK_ENTER);
    int r = forms::FieldTypeTable[forms::FIELD_LIST].edit(form.fields[static_cast<size_t>(i)], work, key);
    forms::RedrawForm(true);
    return r;
  };
  const Key down = Key::Logical(platform::LK_DOWN), select = Key::Logical(platform::LK_ENTER);
  // Two steps down from position 0 reach position 2. Fields 1 to 4 appear on rows 7, 9, 11 and 13.
  ASSERT_EQ(pick(2, {down, down, select}), forms::EDIT_ACCEPTED);
  EXPECT_EQ(Shown(form, 7, 41, 13), "Nothing      ");
  EXPECT_EQ(Shown(form, 9, 41, 13), "Monitor/Reset");
  EXPECT_EQ(Shown(form, 11, 41, 13), "Nothing      ");
  // One step from this field's own position 0 gives Send-1, though field 2 now stands at position
  // 2 of the same items.
  ASSERT_EQ(pick(1, {down, select}), forms::EDIT_ACCEPTED);
  EXPECT_EQ(Shown(form, 7, 41, 13), "Send-1       ");
  EXPECT_EQ(Shown(form, 9, 41, 13), "Monitor/Reset");
  // Field 2 goes on from position 2 to 3. The text has 14 characters, hence the wider read.
  ASSERT_EQ(pick(2, {down, select}), forms::EDIT_ACCEPTED);
  EXPECT_EQ(Shown(form, 9, 41, 14), "Squelch Defeat");
  EXPECT_EQ(Shown(form, 7, 41, 13), "Send-1       ");
  EXPECT_EQ(Shown(form, 13, 41, 13), "Nothing      ");
  // The items themselves were not touched by the picks.
  int n = 0;
  for (platform::ListItem* item = form.fields[4].ListVal()->list.head; item; item = item->next) ++n;
  EXPECT_EQ(n, 15);
}

}  // namespace
}  // namespace testpers
