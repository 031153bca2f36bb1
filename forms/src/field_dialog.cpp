#include "forms/forms.h"

namespace forms {

namespace {

constexpr uint8_t DIALOG_HEIGHT = 3;
constexpr uint8_t LABEL_ROW = 1, LABEL_COL = 3, VALUE_ROW = 1, VALUE_COL = 13;

}  // namespace

FormRecord* CreateOneFieldDialog(int16_t title, int16_t label, const DialogField& field,
                                 const DialogPlacement& placement) {
  FormRecord* form = CreateForm(title, placement.row, placement.col, DIALOG_HEIGHT, placement.width,
                                placement.border, 1, 0, 0, -1);
  if (!form) return nullptr;
  FieldRecord& only = form->fields[0];
  if (DefineField(only, field.type, FIELD_STATE_OWNS_VALUE, 0, field.help, LABEL_ROW, LABEL_COL, label, VALUE_ROW,
                  VALUE_COL, field.width, -1, -1) != 0 ||
      field.define(only) != 0) {
    DestroyForm(form);
    return nullptr;
  }
  return form;
}

}  // namespace forms
