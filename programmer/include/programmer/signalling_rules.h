// The rules of the selective-calling forms: identities and tones, timer and
// identity numbers, responses that exclude each other, and the options
// that depend on each other, on the key functions and on timed reset.
#pragma once
#include <cstdint>

#include "catalogue/radioprog.h"
#include "forms/forms.h"

namespace programmer {

// The catalogue's texts by name.
using namespace radioprog_catalogue;

constexpr int32_t LEAD_IN_DELAY_MAX = 10000;  // ms
constexpr int32_t TIMER_MAX = 255;            // s
constexpr int32_t FRENCH_IGNORE_TIMER_MAX = 25;  // s
constexpr int SEND_ANI_DISABLED = 3;  // position in the Send (Cradle) ANI lists
constexpr int SELCALL_MODE_ENC_DEC = 1;  // position in the Factory form's selcall modes

int16_t validate_encode_field(forms::FormRecord& form, int field, int16_t show);
int16_t validate_decode_field(forms::FormRecord& form, int field, int16_t show);
int16_t validate_french_field(forms::FormRecord& form, int field, int16_t show);
int16_t validate_microphone_field(forms::FormRecord& form, int field, int16_t show);
int16_t validate_selcall_field(forms::FormRecord& form, int field, int16_t show);

}  // namespace programmer
