// Forms: a FormRecord with its FieldRecords, shown in one window. The
// records are shared by the forms, the editors, the signalling plan, the
// rules and printing, so their fields keep the order, widths and meanings
// they are given here.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/keys.h"
#include "platform/list.h"
#include "platform/window.h"

namespace forms {

// --- State bits of a field -------------------------------------------------
constexpr uint16_t FIELD_STATE_RESULT = 0x000F;  // result of the last edit (1, 2, 4; 8)
constexpr uint16_t FIELD_STATE_BLANK = 0x0002;   // no value yet
constexpr uint16_t FIELD_STATE_OUTSIDE_RANGE = 0x0004;  // accepted although outside its range text
constexpr uint16_t FIELD_STATE_RESULT_8 = 0x0008;       // read by the required-field check, set by nothing
// The result a question that starts unanswered carries: blank, and no
// edit has given it a value yet.
constexpr uint16_t FIELD_STATE_UNANSWERED = 0x0006;
constexpr uint16_t FIELD_STATE_CHANGED = 0x0010;
constexpr uint16_t FIELD_STATE_OWNS_VALUE = 0x0020;
constexpr uint16_t FIELD_STATE_OWNS_LIST = 0x0040;
// A heading line: the field only carries its label. It never takes the
// cursor, whatever its option word says: the move search passes it over and
// enabling it leaves FIELD_OPT_SKIP set.
constexpr uint16_t FIELD_STATE_HEADING = 0x0080;

// --- Option bits of a field ------------------------------------------------
constexpr uint16_t FIELD_OPT_JUSTIFY = 0x0003;  // 0 left, 1 right, 2 centred
constexpr uint16_t FIELD_OPT_RIGHT = 0x0001;
constexpr uint16_t FIELD_OPT_CENTRED = 0x0002;
constexpr uint16_t FIELD_OPT_PLAN_FIXED = 0x0004;
constexpr uint16_t FIELD_OPT_SKIP = 0x0008;
constexpr uint16_t FIELD_OPT_HIDDEN = 0x0010;
constexpr uint16_t FIELD_OPT_HIDE_LABEL = 0x0020;
constexpr uint16_t FIELD_OPT_REQUIRED = 0x0040;
constexpr uint16_t FIELD_OPT_EDIT_ON_ENTRY = 0x0080;
constexpr uint16_t FIELD_OPT_OVERWRITE = 0x0100;
constexpr uint16_t FIELD_OPT_LEAVE_WHEN_FULL = 0x0200;
constexpr uint16_t FIELD_OPT_FILL_UNDERSCORE = 0x0400;
constexpr uint16_t FIELD_OPT_FILL_STAR = 0x0800;
constexpr uint16_t FIELD_OPT_UNLINKED = 0x1000;
constexpr uint16_t FIELD_OPT_DISABLED = FIELD_OPT_SKIP | FIELD_OPT_HIDDEN;

// --- Neighbour links -------------------------------------------------------
constexpr uint8_t LINK_NONE = 255;
constexpr uint8_t FORM_LEAVE_FIRST = 249;  // 249..254 leave the form
// The two leave codes the editors use: on to the next form of the chain,
// back to the one before it.
constexpr uint8_t LEAVE_NEXT_FORM = 249;      // exit flag 0x04
constexpr uint8_t LEAVE_PREVIOUS_FORM = 250;  // exit flag 0x02
// Exit flag of a leave code (249..254), 0 for any other link value.
uint8_t LeaveFlag(uint8_t link);

// --- Field types -----------------------------------------------------------
enum FieldType : uint8_t {
  FIELD_TOGGLE = 0,
  FIELD_BYTE = 1,
  FIELD_CHAR = 2,
  FIELD_DATE = 3,
  FIELD_DOUBLE = 4,
  FIELD_FLOAT = 5,
  FIELD_MASKED = 6,
  FIELD_INT = 7,
  FIELD_LIST = 8,
  FIELD_LONG = 9,
  FIELD_MENU = 10,
  FIELD_TABLE = 11,
  FIELD_TEXT = 12,
  FIELD_MEMO = 13,
  FIELD_TIME = 14,
  FIELD_TEXTAREA = 15,
  FIELD_UNSIGNED = 16,
};
constexpr int FIELD_TYPE_COUNT = 17;

// --- Edit results ----------------------------------------------------------
constexpr int EDIT_AGAIN = -1;      // stay in the field and edit again
constexpr int EDIT_ACCEPTED = 1;
constexpr int EDIT_BLANK = 2;       // accepted as blank
constexpr int EDIT_KEPT_OUTSIDE = 4;  // accepted although outside the range text
constexpr int EDIT_RESTORE = -2;    // (or any other value) the former value stays

// --- Type data -------------------------------------------------------------
struct ToggleData {
  std::string off;  // text for value 0
  std::string on;   // text for value 1
};

struct CharData {
  std::string range;  // valid-set range text; empty: every character
  bool has_range = false;
  int16_t help_key = -1;
  uint16_t letter_case = 0;  // 1 upper, 2 lower
};

struct MaskedData {
  std::string mask;
  std::string display_template;
  int16_t help_key = -1;
};

struct TextData {
  uint8_t size = 0;  // bytes of the value, terminator included
  int16_t help_key = -1;
  uint16_t options = 0;  // TEXT_OPT_*
};
constexpr uint16_t TEXT_OPT_UPPER = 0x01;
constexpr uint16_t TEXT_OPT_LOWER = 0x02;
constexpr uint16_t TEXT_OPT_CAPITALISE = 0x04;
constexpr uint16_t TEXT_OPT_BLANK_UNDERSCORE = 0x08;
constexpr uint16_t TEXT_OPT_HIDDEN = 0x10;
constexpr uint16_t TEXT_OPT_FIXED_LENGTH = 0x20;

struct NumberData {
  std::string range;  // the field's own range text; empty: the type's limits
  bool has_range = false;
  uint8_t decimals = 0;  // 0 whole numbers, 1..254 fixed, 255 free
  int16_t help_key = -1;
  uint16_t options = 0;  // NUMBER_OPT_*
};
constexpr uint16_t NUMBER_OPT_THOUSANDS = 0x01;
constexpr uint16_t NUMBER_OPT_CURRENCY = 0x02;
constexpr uint16_t NUMBER_OPT_PERCENT = 0x04;
constexpr uint16_t NUMBER_OPT_PARENTHESES = 0x08;
constexpr uint16_t NUMBER_OPT_EXPONENT = 0x10;
constexpr uint16_t NUMBER_OPT_UNSIGNED = 0x20;
constexpr uint16_t NUMBER_OPT_PLAIN = 0x40;

struct ListData {
  std::string title;  // empty: none
  uint8_t style = 0;
  uint8_t row = 0, col = 0, height = 0, width = 0;
  uint16_t pick_flags = 0;
  uint16_t mark_column = 0;
  std::string blank_text;  // shown while the field is blank
  bool has_blank_text = false;
  std::string fixed_text;  // shown instead of the chosen item
  bool has_fixed_text = false;
  int16_t formatter = -1;
  int16_t after_pick = -1;
};

using TypeData = std::variant<std::monostate, ToggleData, CharData, MaskedData, TextData, NumberData, ListData>;

// --- Values ------------------------------------------------------------------
struct ListValue {
  platform::ListItem* chosen = nullptr;
  platform::ListState list;
};

// Toggle and character fields hold a byte; masked and text fields a text
// (at most its type's length); number fields a 16- or 32-bit integer.
using FieldValue = std::variant<std::monostate, uint8_t, std::string, int16_t, int32_t, ListValue>;

// --- Records -----------------------------------------------------------------
struct FieldRecord {
  std::unique_ptr<std::string> owned_block;  // null for every type of this system
  uint8_t type = 0;
  uint16_t state = 0;
  uint16_t options = 0;
  int16_t help = -1;
  uint8_t label_row = 0, label_col = 0;
  std::unique_ptr<std::string> label;  // the field's own copy; null: no label
  uint8_t row = 0, col = 0;
  uint8_t height = 1;
  uint8_t width = 0;
  uint8_t up = LINK_NONE, down = LINK_NONE, left = LINK_NONE, right = LINK_NONE;
  uint8_t previous = LINK_NONE, next = LINK_NONE;
  int16_t validate_callback = -1;
  int16_t enter_callback = -1;
  std::unique_ptr<TypeData> type_data;
  std::unique_ptr<FieldValue> value;

  // Typed access to the value and the type data (null when absent or of
  // another kind).
  uint8_t* ByteValue() { return value ? std::get_if<uint8_t>(value.get()) : nullptr; }
  std::string* TextValue() { return value ? std::get_if<std::string>(value.get()) : nullptr; }
  int16_t* IntValue() { return value ? std::get_if<int16_t>(value.get()) : nullptr; }
  int32_t* LongValue() { return value ? std::get_if<int32_t>(value.get()) : nullptr; }
  ListValue* ListVal() { return value ? std::get_if<ListValue>(value.get()) : nullptr; }
  template <class T>
  T* Data() {
    return type_data ? std::get_if<T>(type_data.get()) : nullptr;
  }
};

// A form's status, recomputed when it is left: the state bits any of its
// fields has (blank, outside its range, result 8, changed), and whether the
// run flags let it be left with them.
constexpr uint8_t FORM_STATUS_FIELD_BITS =
    FIELD_STATE_BLANK | FIELD_STATE_OUTSIDE_RANGE | FIELD_STATE_RESULT_8 | FIELD_STATE_CHANGED;
constexpr uint8_t FORM_STATUS_MAY_LEAVE = 0x01;

struct FormRecord {
  platform::WindowHandle window = platform::NO_WINDOW;
  std::unique_ptr<std::string> title;  // a copy of the title text; null: no title
  uint8_t border = platform::BORDER_NONE;  // a border style
  uint8_t status = 0;  // FORM_STATUS_*
  int16_t help = -1;
  uint8_t row = 0, col = 0;
  uint8_t height = 0, width = 0;
  uint8_t first = 0, last = 0;
  uint8_t current = 0;
  uint8_t count = 0;  // at most 249
  std::vector<FieldRecord> fields;
  uint8_t reserved = 0;
};
constexpr int MAX_FIELDS = 249;

// --- The form being edited ---------------------------------------------------
extern FormRecord* current_form;
extern uint16_t form_run_flags;

// Run flags of a form edit: what the caller of the form editor allows, kept
// in form_run_flags while the form runs so that the field types see them too.
constexpr uint16_t RUN_RESTORE_LEAVES = 0x01;  // logical key 2 leaves the form with exit flag 0x01
constexpr uint16_t RUN_PAGE_BACK = 0x02;       // logical key 20 leaves through leave code 250
constexpr uint16_t RUN_PAGE_ON = 0x04;         // logical key 21 leaves through leave code 249
// Blank fields and values kept outside their range do not hold the form
// back; the range error box may offer to keep such a value.
constexpr uint16_t RUN_ACCEPT_BLANK = 0x08;
constexpr uint16_t RUN_ACCEPT_STATE_8 = 0x10;  // fields with edit result 8 do not hold the form back
// Set on the programs' own form chains; no editor reads it.
constexpr uint16_t RUN_PROGRAM_CHAIN = 0x20;
constexpr uint16_t RUN_PROMPT_ONLY = 0x40;  // the range error box offers no choices: Esc continues
constexpr uint16_t RUN_EDGE_KEYS = 0x80;    // left and right at the edges of the text end an edit

// Edit-key flags (GetEditKeyFlags): the logical keys that end a field's edit.
constexpr uint16_t EDIT_KEY_ESC = 0x0001;    // LK_ESC
constexpr uint16_t EDIT_KEY_ENTER = 0x0010;  // LK_ENTER
constexpr uint16_t EDIT_KEY_LEFT = 0x0200;   // LK_LEFT, at the start of the text
constexpr uint16_t EDIT_KEY_RIGHT = 0x0400;  // LK_RIGHT, at the end of the text
constexpr uint16_t EDIT_KEY_UP = 0x0800;     // LK_UP
constexpr uint16_t EDIT_KEY_DOWN = 0x1000;   // LK_DOWN

// --- Field type operations ---------------------------------------------------
// A work buffer for display texts: 256 characters.
using WorkBuffer = std::string;
struct FieldTypeOps {
  // New value storage holding the type's empty value, or null when out of memory.
  std::unique_ptr<FieldValue> (*allocate)(FieldRecord& field);
  // Frees the type data and (when owned) the value.
  int (*free)(FieldRecord& field);
  // Edits the value; `key` comes in as the key that started the edit and
  // goes out as the key that ended it. Returns the edit result.
  int (*edit)(FieldRecord& field, WorkBuffer& work, platform::Key& key);
  // Builds the display text and draws the field.
  void (*display)(FieldRecord& field, WorkBuffer& work);
};
extern const std::array<FieldTypeOps, FIELD_TYPE_COUNT> FieldTypeTable;

// --- User callbacks ----------------------------------------------------------
// Fields name callbacks by index; every field of this system passes -1.
struct UserCallback {
  // (field, the new value, result so far) -> the result that counts; may change the value.
  std::function<int(FieldRecord&, FieldValue&, int)> validate;
  std::function<void(FieldRecord&)> enter;
  // (text, size) -> true when it changed the text.
  std::function<bool(std::string&, int)> help_key;
};
void SetUserCallbackTable(std::vector<UserCallback> table);
const UserCallback* GetUserCallback(int16_t index);

// --- Operations ----------------------------------------------------------------
// Null when out of memory.
FormRecord* CreateForm(int16_t title, uint8_t row, uint8_t col, uint8_t height, uint8_t width,
                       uint8_t border, uint8_t count, uint8_t first, uint8_t last, int16_t help);
int DefineField(FieldRecord& field, uint8_t type, uint16_t state, uint16_t options, int16_t help,
                uint8_t label_row, uint8_t label_col, int16_t label, uint8_t row, uint8_t col,
                uint8_t width, int16_t validate_callback, int16_t enter_callback);
// Does not close the form's window: the caller closes it first.
void DestroyForm(FormRecord* form);

// A dialog of one field that owns its value: the field's label at row 1,
// column 3 and its value at row 1, column 13, no default help topic.
struct DialogField {
  uint8_t type;   // FIELD_*
  int16_t help;   // the field's help topic, -1 none
  uint8_t width;  // of the value
  // The type's define operation on the field: 0, or 256 without memory.
  std::function<int(FieldRecord&)> define;
};
// Where the dialog stands and how it is framed: centred, 3 rows by 25
// columns, unless told otherwise.
struct DialogPlacement {
  uint8_t row = 0, col = 0;  // as CreateForm takes them
  uint8_t width = 25;
  uint8_t border = platform::BORDER_DEFAULT;
};
// Null when memory runs out; nothing of the dialog then stays allocated.
FormRecord* CreateOneFieldDialog(int16_t title, int16_t label, const DialogField& field,
                                 const DialogPlacement& placement = {});
platform::WindowHandle OpenFormWindow(FormRecord& form);
void RedrawForm(bool update);
void DrawField(FieldRecord& field, const std::string& text);
void FreeFieldTexts(FieldRecord& field);
// The box in which a word-wrapped text reads best: rows and columns.
void FitTextBox(const std::string& text, int& rows, int& cols);
// A copy of the first n characters (n = -1: all); null for an empty text,
// for n = 0 and when out of memory.
std::unique_ptr<std::string> DupText(const std::string* text, int n = -1);
uint16_t GetEditKeyFlags(const FieldRecord& field);
void EnableEditKeys(uint16_t flags);

// The order of a form's previous/next chain.
enum class LinkOrder : uint8_t {
  INDEX,    // the fields' own order, from the first to the last
  COLUMNS,  // down each column, then on to the top of the next
  ROWS,     // along each row, then on to the start of the next
};
// Links the neighbours of every field; wrap links the row ends.
int LinkFormFields(FormRecord& form, LinkOrder order, bool wrap);

// The edit protocol's common tail: result 1 or 4 stores (the caller has
// stored the value) and updates the state.
void UpdateFieldState(FieldRecord& field, int result);

}  // namespace forms
