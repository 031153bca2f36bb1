// Stand-ins for field types whose sources are not in the tree yet, so that
// the rest of the engine links meanwhile. Each set goes away by itself once
// its source file exists.
#include "field_types.h"
#include "forms/fields.h"

namespace forms {

#if !__has_include("number_fields.cpp")
std::unique_ptr<FieldValue> AllocateInt(FieldRecord&) { return NewValue(int16_t{0}); }
std::unique_ptr<FieldValue> AllocateLong(FieldRecord&) { return NewValue(int32_t{0}); }
int FreeNumber(FieldRecord& field) {
  field.type_data.reset();
  field.value.reset();
  return 0;
}
int EditNumberField(FieldRecord&, WorkBuffer&, platform::Key&) { return EDIT_RESTORE; }
void DisplayNumber(FieldRecord& field, WorkBuffer&) { DrawField(field, ""); }
int CheckRange(const std::string&, const std::string&, RangeCompare) { return 1; }
int CompareIntRange(const std::string&, const std::string&, const std::string&) { return 1; }
int ReportRangeError(FieldRecord&, const std::string&, const std::string&, uint16_t, uint8_t, int) { return 0; }
#endif

#if !__has_include("text_fields.cpp")
std::unique_ptr<FieldValue> AllocateMasked(FieldRecord&) { return NewValue(std::string()); }
std::unique_ptr<FieldValue> AllocateText(FieldRecord&) { return NewValue(std::string()); }
int FreeMasked(FieldRecord& field) {
  field.type_data.reset();
  field.value.reset();
  return 0;
}
int FreeText(FieldRecord& field) { return FreeMasked(field); }
int EditMasked(FieldRecord&, WorkBuffer&, platform::Key&) { return EDIT_RESTORE; }
int EditText(FieldRecord&, WorkBuffer&, platform::Key&) { return EDIT_RESTORE; }
void DisplayMasked(FieldRecord& field, WorkBuffer&) { DrawField(field, ""); }
void DisplayText(FieldRecord& field, WorkBuffer&) { DrawField(field, ""); }
#endif

}  // namespace forms
