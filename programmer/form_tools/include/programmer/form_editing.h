// The form editor's core: moves between fields along their links, lets
// the field types edit values, hands each edit to the editor's check, runs
// its hot keys, and pages through a chain of forms. Each program configures
// it with its own keys and steps.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "forms/forms.h"
#include "platform/keys.h"
#include "platform/list.h"
#include "programmer/form_tools.h"

namespace programmer {

// What a key does in the form editor.
enum class EditorAction : uint8_t {
  LEAVE,           // leave, asking first when required fields are blank
  RESTORE_LEAVES,  // under RUN_RESTORE_LEAVES: leave with EXIT_LEFT_ANYWAY
  MOVE_UP,
  MOVE_DOWN,
  MOVE_LEFT,
  MOVE_RIGHT,
  MOVE_PREVIOUS,
  MOVE_NEXT,
  TO_FIRST,   // settle from the form's first field
  TO_LAST,    // settle from the form's last field
  PAGE_BACK,  // under RUN_PAGE_BACK: leave through forms::LEAVE_PREVIOUS_FORM
  PAGE_ON,    // under RUN_PAGE_ON: leave through forms::LEAVE_NEXT_FORM
  NOTHING,
  EDIT,  // the current field's editor starts with the key
};

struct EditorKey {
  uint8_t key;  // a platform::LogicalKey
  EditorAction action;
};

// A function key that runs a part of the program from inside the editor;
// the routine does its own redrawing.
struct EditorHotKey {
  uint8_t key;  // a platform::LogicalKey
  void (*run)();
};

// The keys both programs' editors enable besides their hot keys; the help
// and exit keys are the screen library's and work throughout.
inline constexpr EditorKey EDITOR_KEYS[] = {
    {platform::LK_ESC, EditorAction::LEAVE},
    {platform::LK_FIRST_PAGE, EditorAction::NOTHING},
    {platform::LK_LAST_PAGE, EditorAction::NOTHING},
    {platform::LK_UP, EditorAction::MOVE_UP},
    {platform::LK_DOWN, EditorAction::MOVE_DOWN},
    {platform::LK_LEFT, EditorAction::MOVE_LEFT},
    {platform::LK_RIGHT, EditorAction::MOVE_RIGHT},
    {platform::LK_HOME, EditorAction::TO_FIRST},
    {platform::LK_END, EditorAction::TO_LAST},
    {platform::LK_BACKTAB, EditorAction::MOVE_PREVIOUS},
    {platform::LK_TAB, EditorAction::MOVE_NEXT},
    {platform::LK_PGUP, EditorAction::PAGE_BACK},
    {platform::LK_PGDN, EditorAction::PAGE_ON},
    {platform::LK_ENTER, EditorAction::EDIT},
    {platform::LK_EDIT_END, EditorAction::EDIT},
    {platform::LK_DELETE, EditorAction::EDIT},
    {platform::LK_FIELD_HELP, EditorAction::EDIT},
    {platform::LK_RESTORE, EditorAction::RESTORE_LEAVES},
};

// The only keys enabled while every field of the form is skipped.
inline constexpr uint8_t SKIPPED_FORM_KEYS[] = {platform::LK_ESC,  platform::LK_FIRST_PAGE, platform::LK_LAST_PAGE,
                                                platform::LK_PGUP, platform::LK_PGDN,       platform::LK_RESTORE};

// One form editor: the keys it enables and what they do, and the steps in
// which the programs' editors differ. Typed characters always edit, and a
// typed NUL drops the input after it.
struct EditorConfig {
  std::span<const EditorKey> keys;
  std::span<const EditorHotKey> hot_keys;
  // The only keys enabled while every field of the form is skipped.
  std::span<const uint8_t> skipped_form_keys;
  // Where a move key takes the cursor: a field, a leave code, or the
  // current field. A form that scrolls its own rows puts its moves here.
  uint8_t (*move)(forms::FormRecord& form, uint8_t field, int move) = find_field_for_move;
  // The chain runs these when it is about to edit a form in its window,
  // and when the form is paged away from or the chain ends on it: a form
  // whose values live elsewhere loads and stores them here.
  void (*enter_chain_form)(forms::FormRecord& form) = nullptr;
  void (*leave_chain_form)(forms::FormRecord& form) = nullptr;
  // Runs in place of an edit of a field fixed by the signalling plan.
  void (*refuse_fixed_field)() = nullptr;
  // After each edit: 0 the value stands, -1 edit again, -2 restore the
  // value the edit started with and go on to the next field.
  int16_t (*check_edited_field)(forms::FormRecord& form, uint8_t field) = nullptr;
};

// Exit flags: the leave codes' flags, 0x01, 0x80 (some field changed), 256.
uint16_t edit_form(forms::FormRecord& form, uint16_t run_flags, const EditorConfig& config);

// (form, result of edit_form, the chain's current item) -> result; -1
// goes on at the item it leaves current.
using ChainCallback = std::function<int(forms::FormRecord&, int, platform::ListItem*&)>;
// Pages through the chain's forms (each item's data is a FormRecord) with
// wrap-around; the result of the last edit or callback, or 256 when a
// form's window does not open.
int run_form_chain(const platform::ListState& chain, platform::ListItem* start, uint16_t run_flags,
                   const ChainCallback& callback, const EditorConfig& config);

void save_field_value(forms::FieldRecord& field);
void restore_field_value(forms::FieldRecord& field);

}  // namespace programmer
