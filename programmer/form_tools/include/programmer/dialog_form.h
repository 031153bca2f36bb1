// Dialog forms: a small form of its own that asks one question (a job
// name, a code) and lives for one use. The caller builds the form, runs it
// here, reads the values after result 0 and destroys it.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "forms/forms.h"

namespace programmer {

// Results of a dialog.
constexpr int16_t DIALOG_ACCEPTED = 0;   // the field's edit ended with the select key
constexpr int16_t DIALOG_AGAIN = -1;     // the edit loop runs again
constexpr int16_t DIALOG_LEFT = -2;      // left with Esc
constexpr int16_t DIALOG_RESTORE = 1;    // left with logical key 2 under RUN_RESTORE_LEAVES
constexpr int16_t DIALOG_NO_MEMORY = 256;  // no edit buffer, or the window did not open

// The logical keys a dialog enables. Every other one, the help key and the
// exit key included, is off while it runs: a dialog is answered or left.
std::span<const uint8_t> dialog_keys();

// (form, the edit loop's result) -> the dialog's result; DIALOG_AGAIN runs
// the edit loop again. What else it needs it captures.
using DialogValidation = std::function<int16_t(forms::FormRecord& form, int16_t result)>;

// Opens the form's window over the current one, edits until a result
// stands (asking `validate`, when given, after each edit loop) and closes
// it again.
int16_t run_dialog_form(forms::FormRecord& form, uint16_t run_flags, const DialogValidation& validate = nullptr);
// The edit loop in the form's open window.
int16_t edit_dialog_form(forms::FormRecord& form, uint16_t run_flags);

}  // namespace programmer
