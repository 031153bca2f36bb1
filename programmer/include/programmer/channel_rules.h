// The rules of the CHANNEL TABLE: which frequencies the radio can use in
// its band and on its raster, which CTCSS characters exist, which channel
// options the hardware allows, and which fields of a visible row can be
// edited as its Rx valid and Tx valid toggles change.
#pragma once
#include <cstdint>
#include <string_view>

#include "catalogue/radioprog.h"
#include "forms/forms.h"

namespace programmer {

// The catalogue's texts by name.
using namespace radioprog_catalogue;

// The validator of the CHANNEL TABLE form.
int16_t validate_channel_field(forms::FormRecord& form, int field, int16_t show);

// 0 when low <= frequency <= high as texts, else MSG_INVALID_FREQUENCY.
int16_t check_frequency_in_band(std::string_view frequency, std::string_view low, std::string_view high);

}  // namespace programmer
