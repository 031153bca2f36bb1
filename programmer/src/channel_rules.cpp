/*
 * Checks one field of the channel table and brings the other fields of its row into line. The
 * entry point refreshes the shared channel configuration and band index, splits the field number
 * into row and member, and runs that member's rule. A rule gives 0 or a message number, which is
 * also left in the shared validation_error. Some rules write to the form as well: they change
 * which fields can be edited, drop the community repeater or lower the power.
 */
#include "programmer/channel_rules.h"

#include <cmath>

#include "catalogue/radioprog.h"
#include "personality/forms.h"
#include "personality/image_helpers.h"
#include "programmer/rules.h"

namespace programmer {

using namespace radioprog_catalogue;

namespace {

namespace pf = personality;
using forms::FieldRecord;
using forms::FormRecord;

constexpr uint8_t NO_CTCSS = ' ';
constexpr uint8_t POWER_HIGH = 1;

// The fields of one visible row of the form.
struct ChannelRowFields {
  FormRecord& form;
  int row;
  FieldRecord* field(int member) const { return pf::field_of(&form, pf::channel_field_index(row, member)); }
  uint8_t byte(int member) const { return pf::character_of(&form, pf::channel_field_index(row, member)); }
  std::string_view text(int member) const { return pf::text_of(&form, pf::channel_field_index(row, member)); }
  void enable(int member, bool on) const {
    if (FieldRecord* f = field(member)) set_field_enabled(*f, !on);
  }
  void set(int member, uint8_t value) const { pf::set_character(&form, pf::channel_field_index(row, member), value); }
};

bool is_hardware_fitted(int field) { return pf::is_on(pf::hardware_form, field); }

// Letters and digits name tones, except Z, which has none; blank is no tone.
bool is_ctcss_character(uint8_t c) {
  if (c >= '0' && c <= '9') return true;
  if ((c >= 'A' && c <= 'Y') || (c >= 'a' && c <= 'y')) return true;
  return c == '#' || c == '*' || c == '=' || c == NO_CTCSS;
}

bool is_on_raster(double d, double step) {
  const double r = std::fabs(std::floor(d / step) * step - d);
  return r < pf::RASTER_TOLERANCE;
}

// Within the band, on one of its two rasters, and a number of steps the
// radio can hold: the encoder could only drop any other frequency.
int16_t check_frequency(std::string_view text, uint16_t band) {
  if (band >= pf::BAND_COUNT) return 0;
  const pf::FrequencyRange& limits = pf::band_limits().bands[band];
  if (int16_t error = check_frequency_in_band(text, limits.low, limits.high)) return error;
  const double base = pf::find_band_base_frequency(band);
  // The raster is measured from the band's base, not from zero, so a frequency fits by its
  // distance from that base.
  const double d = pf::parse_frequency(text) - base;
  const bool high = base >= pf::RASTER_SPLIT_FREQUENCY;
  const double first = high ? pf::HIGH_BAND_HALF_STEP : pf::LOW_BAND_HALF_STEP;
  const double second = high ? pf::HIGH_BAND_STEP : pf::LOW_BAND_STEP;
  if (!is_on_raster(d, first) && !is_on_raster(d, second)) return MSG_INVALID_FREQUENCY;
  if (!pf::convert_frequency_to_synth(text, band).fits) return MSG_INVALID_FREQUENCY;
  return 0;
}

bool is_uhf_cb(std::string_view frequency) { return pf::band_limits().uhf_cb.holds(frequency); }

// Which fields of the row can be edited follows its two valid toggles and
// the hardware.
void apply_row_states(const ChannelRowFields& row, bool selcall_fitted, bool ctcss_fitted) {
  const uint8_t rx_valid = row.byte(pf::CH_RX_VALID);
  const uint8_t tx_valid = row.byte(pf::CH_TX_VALID);
  if (rx_valid == 0) {
    // The loop needs the member numbers from receive frequency to valid scan to be consecutive.
    for (int m = pf::CH_RX_FREQUENCY; m <= pf::CH_VALID_SCAN; ++m) row.enable(m, false);
  } else {
    row.enable(pf::CH_RX_FREQUENCY, true);
    row.enable(pf::CH_RX_LOCKOUT, true);
    if (ctcss_fitted) row.enable(pf::CH_RX_CTCSS, true);
    row.enable(pf::CH_TX_VALID, true);
    if (tx_valid == 1) {
      row.enable(pf::CH_TX_FREQUENCY, true);
      row.enable(pf::CH_TX_LOCKOUT, true);
      if (ctcss_fitted) row.enable(pf::CH_TX_CTCSS, true);
      row.enable(pf::CH_POWER, true);
    }
    if (selcall_fitted) row.enable(pf::CH_SELCALL, true);
    if (ctcss_fitted && row.byte(pf::CH_RX_CTCSS) != NO_CTCSS) row.enable(pf::CH_COMMUNITY_REPEATER, true);
    if (is_key_function_selected(KEY_SCAN)) row.enable(pf::CH_VALID_SCAN, true);
  }
  // With reception on, the transmit members follow the transmit toggle in both directions. The
  // transmit tone is switched off even where CTCSS is not fitted, but on only where it is.
  if (rx_valid == 1) {
    const bool on = tx_valid != 0;
    row.enable(pf::CH_TX_FREQUENCY, on);
    row.enable(pf::CH_TX_LOCKOUT, on);
    if (!on || ctcss_fitted) row.enable(pf::CH_TX_CTCSS, on);
    row.enable(pf::CH_POWER, on);
  }
  // High power is never allowed on UHF CB channels.
  if (tx_valid == 1 && is_uhf_cb(row.text(pf::CH_TX_FREQUENCY))) row.set(pf::CH_POWER, 0);
}

int16_t check_channel_field(FormRecord& form, int field) {
  // The heading and numbers past the table have no rule and pass. The rows count from field 1:
  // field 1 is row 0, member 0, and field CHANNEL_ROW_FIELDS + 1 is row 1, member 0.
  if (field <= pf::CHANNEL_TABLE_HEADING || field >= pf::CHANNEL_TABLE_FIELD_COUNT) return 0;
  const ChannelRowFields row{form, (field - 1) / pf::CHANNEL_ROW_FIELDS};
  const int member = (field - 1) % pf::CHANNEL_ROW_FIELDS;
  const bool selcall_fitted = is_hardware_fitted(pf::HardwareField::SELCALL_FITTED);
  const bool ctcss_fitted = is_hardware_fitted(pf::HardwareField::CTCSS_FITTED);
  switch (member) {
    case pf::CH_RX_VALID:
    case pf::CH_TX_VALID:
      apply_row_states(row, selcall_fitted, ctcss_fitted);
      return 0;
    case pf::CH_RX_FREQUENCY:
      return check_frequency(row.text(member), frequency_band_index);
    case pf::CH_TX_FREQUENCY: {
      int16_t result = check_frequency(row.text(member), frequency_band_index);
      // Runs after the frequency check and replaces its message, so a UHF CB frequency with high
      // power reports the power.
      if (is_uhf_cb(row.text(member)) && row.byte(pf::CH_POWER) == POWER_HIGH) result = MSG_HIGH_POWER_ON_UHF_CB;
      return result;
    }
    case pf::CH_RX_CTCSS: {
      const uint8_t c = row.byte(member);
      if (!is_ctcss_character(c)) return MSG_INVALID_CTCSS;
      // A community repeater needs a receive tone to open on.
      if (c == NO_CTCSS) row.set(pf::CH_COMMUNITY_REPEATER, 0);
      row.enable(pf::CH_COMMUNITY_REPEATER, c != NO_CTCSS);
      return 0;
    }
    case pf::CH_TX_CTCSS:
      return is_ctcss_character(row.byte(member)) ? 0 : MSG_INVALID_CTCSS;
    case pf::CH_COMMUNITY_REPEATER:
      // A repeater that is off breaks nothing. One that is on is held first against transmit
      // inhibit on the microphone form, then against the row's own receive tone.
      if (!row.byte(member)) return 0;
      if (pf::is_on(pf::microphone_form, pf::MicrophoneField::TX_INHIBIT)) return MSG_TX_INHIBIT_WITH_REPEATER;
      if (row.byte(pf::CH_RX_CTCSS) == NO_CTCSS) return MSG_REPEATER_WITHOUT_CTCSS;
      return 0;
    case pf::CH_POWER:
      // Needs all three: a row with transmission off may keep high power.
      if (is_uhf_cb(row.text(pf::CH_TX_FREQUENCY)) && row.byte(member) == POWER_HIGH && row.byte(pf::CH_TX_VALID) == 1)
        return MSG_HIGH_POWER_ON_UHF_CB;
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// Both limits belong to the band. Text is compared character by character, which follows the
// numbers only while all three have the same count of digits before the point: between 146.000 and
// 174.000, 150.000 passes and 180.000 is refused.
int16_t check_frequency_in_band(std::string_view frequency, std::string_view low, std::string_view high) {
  return low <= frequency && frequency <= high ? 0 : MSG_INVALID_FREQUENCY;
}

int16_t validate_channel_field(FormRecord& form, int field, int16_t show) {
  // Both are refreshed before the check, because the frequency rules read frequency_band_index.
  read_channel_configuration(mobile_configuration);
  read_frequency_band(frequency_band_index);
  validation_error = static_cast<uint16_t>(check_channel_field(form, field));
  // The whole form is drawn again, since a rule may have changed other fields of the row.
  if (show) forms::RedrawForm(true);
  return static_cast<int16_t>(validation_error);
}

}  // namespace programmer
