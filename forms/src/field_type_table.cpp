#include "field_types.h"

namespace forms {
namespace {

// Types that no form of this system creates: they hold nothing and refuse
// to be edited.
std::unique_ptr<FieldValue> AllocateNothing(FieldRecord&) { return nullptr; }
int FreeNothing(FieldRecord& field) { return FreeTypeAndValue(field); }
int EditNothing(FieldRecord&, WorkBuffer&, platform::Key&) { return EDIT_RESTORE; }
void DisplayNothing(FieldRecord& field, WorkBuffer& work) {
  work.clear();
  DrawField(field, work);
}

constexpr FieldTypeOps NONE = {AllocateNothing, FreeNothing, EditNothing, DisplayNothing};

}  // namespace

const std::array<FieldTypeOps, FIELD_TYPE_COUNT> FieldTypeTable = {{
    {AllocateToggle, FreeToggle, EditToggle, DisplayToggle},          // 0 toggle
    NONE,                                                             // 1 byte
    {AllocateChar, FreeChar, EditChar, DisplayChar},                  // 2 character
    NONE,                                                             // 3 date
    NONE,                                                             // 4 double
    NONE,                                                             // 5 float
    {AllocateMasked, FreeMasked, EditMasked, DisplayMasked},          // 6 masked text
    {AllocateInt, FreeNumber, EditNumberField, DisplayNumber},        // 7 16-bit integer
    {AllocateList, FreeList, EditList, DisplayList},                  // 8 list choice
    {AllocateLong, FreeNumber, EditNumberField, DisplayNumber},       // 9 32-bit integer
    NONE,                                                             // 10 menu
    NONE,                                                             // 11 table
    {AllocateText, FreeText, EditText, DisplayText},                  // 12 text
    NONE,                                                             // 13 memo
    NONE,                                                             // 14 time
    NONE,                                                             // 15 text area
    NONE,                                                             // 16 unsigned
}};

}  // namespace forms
