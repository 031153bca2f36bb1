// What the personality code needs of the program around it: the rule pass
// after a read, the checks before a radio write, the name dialog of a job
// write, the test of the French options, and a few build constants and
// words. The programmer fills this in at start-up (the hardware selector
// and the tests fill in their own), so that this folder never includes
// the programmer's.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace forms {
struct FormRecord;
}

namespace personality {

struct ProgrammerInterface {
  // The option rules over every form: reason 1 after a read, 0 otherwise.
  std::function<void(int16_t reason)> apply_option_rules;
  // 0 when the write may go ahead; -1 (status: the link status, or -1
  // when there is no receive channel) or -2 when it was refused (and the
  // refusal already shown).
  std::function<int16_t(int16_t& status)> check_before_programming;
  // 4 or 6 from the radio's control-program code; -1 when it could not be
  // read (status: the link status).
  std::function<int16_t(int16_t& status)> read_radio_mask_type;
  // Changes the checks asked for, made only once the write goes ahead.
  std::function<void()> before_radio_write;
  std::function<bool()> are_mask6_options_used;
  std::function<bool()> are_french_options_enabled;
  // Runs a dialog form with its run flags and validation step (the form
  // and the edit loop's result in, the dialog's result out; -1 edits
  // again; empty for none); 0 when it was accepted.
  using DialogValidation = std::function<int16_t(forms::FormRecord& form, int16_t result)>;
  std::function<int16_t(forms::FormRecord& form, uint16_t run_flags, const DialogValidation& validate)>
      run_dialog_form;

  int16_t feature_level = 3;
  uint16_t programmer_serial_number = 4001;
  // Words of the program that change while it runs.
  std::function<std::string()> job_drive;            // "a:", "b:" or empty
  std::function<uint16_t()> mobile_configuration;    // 0: 9 channels, 1: 64 channels
  // The channel in the top row of the CHANNEL TABLE view (the rows show it
  // and the five after it); empty: a plan's page 2 reaches only the view.
  std::function<int16_t()> first_channel_in_view;
};

// The one the program set up; a default (no rules, no checks) until then.
ProgrammerInterface& programmer_interface();

}  // namespace personality
