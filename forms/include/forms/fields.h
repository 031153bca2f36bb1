// The seven field types (toggle, character, masked text, 16-bit integer,
// list choice, 32-bit integer, text), their editors, the number format and
// range texts, and the pick list that list fields, menus and job lists use.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "forms/forms.h"
#include "platform/list.h"

namespace forms {

// Define operations: 0, or 256 when memory runs out (nothing of the type's
// data or value then stays allocated).
constexpr int DEFINE_OUT_OF_MEMORY = 256;

int DefineToggleField(FieldRecord& field, uint8_t initial, int16_t off_message, int16_t on_message);
int DefineCharField(FieldRecord& field, uint8_t initial, const std::string* range, int16_t help_key,
                    uint16_t letter_case);
int DefineMaskedField(FieldRecord& field, const std::string* initial, const std::string& mask,
                      const std::string& display_template, int16_t help_key);
// How many characters a masked field's value holds: the mask's places that
// take one.
size_t MaskedValueCapacity(const MaskedData& data);
int DefineTextField(FieldRecord& field, const std::string* initial, uint8_t size, int16_t help_key,
                    uint16_t text_options);
int DefineIntField(FieldRecord& field, int16_t initial, const std::string* range, uint8_t decimals,
                   int16_t help_key, uint16_t options);
int DefineLongField(FieldRecord& field, int32_t initial, const std::string* range, uint8_t decimals,
                    int16_t help_key, uint16_t options);
int DefineListField(FieldRecord& field, int16_t title, uint8_t row, uint8_t col, uint8_t height,
                    uint8_t width, uint8_t style, uint16_t pick_flags, uint16_t mark_column,
                    const platform::ListState* list, platform::ListItem* initial, int16_t formatter,
                    int16_t after_pick, int16_t blank_message, int16_t fixed_message);

// --- Pick list ---------------------------------------------------------------
// Pick flags: logical key 0 ends the pick (result 0x01), key 7 chooses the
// highlighted item (0x10); see platform::PickFromList for the others.
constexpr int PICK_ESC = 0x01;
constexpr int PICK_SELECT = 0x10;

// Lets the user choose from the current item list in a window of its own
// (title message or -1; row and column as PlaceWindow takes them; height
// and width of the item area). The item that `chosen` names (or the first)
// starts highlighted, and the highlighted one comes back through it.
// Returns the pick result; 1 when the window cannot be placed or opened.
int ChooseFromList(int16_t title, int row, int col, int height, int width, int pick_flags,
                   platform::ListItem** chosen, int mark_column = 0);

// --- Line editor -----------------------------------------------------------------
// Edits `text` in place in a one-row window at (row, col) of the current
// window; returns the key that ended the edit.
platform::Key EditLine(int row, int col, int width, std::string& text, int size, uint16_t text_options,
                       uint16_t field_options, int cls, platform::Key entry_key, uint16_t edit_key_flags,
                       const UserCallback* help_key);

// --- Numbers ---------------------------------------------------------------------
// Formats a number text for display in place.
void FormatNumber(std::string& text, int width, uint16_t options, uint8_t decimals);
platform::Key EditNumber(int row, int col, int width, std::string& text, uint16_t options, uint8_t decimals,
                         uint16_t field_options, int cls, platform::Key entry_key, uint16_t edit_key_flags,
                         const UserCallback* help_key);
using RangeCompare = int (*)(const std::string& value, const std::string& low, const std::string& high);
// 1 when an item of the range text holds the value (or the text is empty).
int CheckRange(const std::string& value, const std::string& range, RangeCompare compare);
// The bounds of the item at `position`; returns the position of the next.
size_t SplitNextRangeItem(const std::string& range, size_t position, std::string& low, std::string& high);
int CompareIntRange(const std::string& value, const std::string& low, const std::string& high);
// -1 edit again, -2 restore, 2 blank, 4 keep; 0 when the box cannot be built.
int ReportRangeError(FieldRecord& field, const std::string& value, const std::string& range, uint16_t options,
                     uint8_t decimals, int offers);
// The text of the range error box (without the form-run additions).
std::string RangeErrorText(const std::string& value, const std::string& range, uint16_t options,
                           uint8_t decimals);

// --- Edit windows ------------------------------------------------------------------
// The one-row window over a value area of the current window, made current;
// CloseEditWindow closes it and makes the former window current again.
platform::WindowHandle OpenEditWindow(int row, int col, int width);
void CloseEditWindow(platform::WindowHandle edit, platform::WindowHandle former);

}  // namespace forms
