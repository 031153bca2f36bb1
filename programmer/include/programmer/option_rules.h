// The rules of the radio and channel option forms: their ranges, and the
// hardware and configuration rules that switch options on and off on
// every other form (selcall and CTCSS hardware, 9 or 64 channels, the
// selcall mode, the key functions). The application code re-applies the
// signalling plan. Each is a Validator (rules.h).
#pragma once
#include <cstdint>

#include "forms/forms.h"

namespace programmer {

int16_t validate_alarm_field(forms::FormRecord& form, int field, int16_t show);
int16_t validate_general_channel_field(forms::FormRecord& form, int field, int16_t show);
int16_t validate_factory_field(forms::FormRecord& form, int field, int16_t show);
int16_t validate_hardware_field(forms::FormRecord& form, int field, int16_t show);
int16_t validate_key_field(forms::FormRecord& form, int field, int16_t show);
int16_t validate_scan_group_field(forms::FormRecord& form, int field, int16_t show);
int16_t validate_timed_reset_field(forms::FormRecord& form, int field, int16_t show);

// The Factory form's selcall mode shows "Encode".
bool is_selcall_mode_encode_only();

// What the application-code rule calls to apply the plan: the plan files'
// reader unless a test puts its own here (null puts the reader back).
using PlanApplier = void (*)();
void set_plan_applier(PlanApplier applier);

}  // namespace programmer
