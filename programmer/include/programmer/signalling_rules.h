// The rules of the selective-calling forms: identities and tones, timer and
// identity numbers, responses that exclude each other, and the options
// that depend on each other, on the key functions and on timed reset.
#pragma once
#include <cstdint>

#include "forms/forms.h"

namespace programmer {

constexpr int16_t MSG_INVALID_TIMER = 268;             // 0 to 255
constexpr int16_t MSG_INVALID_IDENTITY = 271;
constexpr int16_t MSG_INVALID_LEAD_IN_DELAY = 272;
constexpr int16_t MSG_INVALID_TONE = 273;
constexpr int16_t MSG_INVALID_ENCODE_NUMBER = 280;     // 1 or 2
constexpr int16_t MSG_INVALID_SEND_IDENTITY = 281;     // 1 or 3
constexpr int16_t MSG_NO_VARIABLE_DIGITS = 312;        // 9-channel radios
constexpr int16_t MSG_TOO_MANY_VARIABLE_DIGITS = 313;  // 64-channel radios: two
constexpr int16_t MSG_TOO_MANY_TONES_FOR_5_PLUS_1 = 333;
constexpr int16_t MSG_VARIABLE_DIGIT_WITH_TONE_D = 334;
constexpr int16_t MSG_ANI_WITHOUT_IDENTITY_2 = 390;    // a warning, never a rejection
constexpr int16_t MSG_INVALID_REPEATER = 420;
constexpr int16_t MSG_INVALID_IGNORE_TIMER = 424;      // 0 to 25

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
