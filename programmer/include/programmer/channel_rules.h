// The rules of the CHANNEL TABLE: which frequencies the radio can use in
// its band and on its raster, which CTCSS characters exist, which channel
// options the hardware allows, and which fields of a visible row can be
// edited as its Rx valid and Tx valid toggles change.
#pragma once
#include <cstdint>
#include <string_view>

#include "forms/forms.h"

namespace programmer {

constexpr int16_t MSG_INVALID_FREQUENCY = 269;
constexpr int16_t MSG_INVALID_CTCSS = 270;
constexpr int16_t MSG_TX_INHIBIT_WITH_REPEATER = 337;
constexpr int16_t MSG_REPEATER_WITHOUT_CTCSS = 338;
constexpr int16_t MSG_HIGH_POWER_ON_UHF_CB = 339;

// The validator of the CHANNEL TABLE form.
int16_t validate_channel_field(forms::FormRecord& form, int field, int16_t show);

// 0 when low <= frequency <= high as texts, else MSG_INVALID_FREQUENCY.
int16_t check_frequency_in_band(std::string_view frequency, std::string_view low, std::string_view high);

}  // namespace programmer
