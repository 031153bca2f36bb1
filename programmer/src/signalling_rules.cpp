/*
 * Holds the checks and interlocks of the encode, decode, French, microphone and selcall forms.
 * Each public validator refreshes the configuration from the Factory form, lets its check function
 * switch on the field, and passes the result to finish, which stores it and redraws on request. A
 * result of 0 accepts the value; another is the number of the message to show. Toggles mostly
 * return 0 and instead open, clear or close the fields they affect, sometimes on another form. The
 * same functions run silently over whole forms, so an interlock has to work from the current
 * values, not from what was just edited.
 */
#include "programmer/signalling_rules.h"

#include <initializer_list>
#include <string_view>

#include "catalogue/radioprog.h"
#include "personality/forms.h"
#include "personality/image_helpers.h"
#include "platform/boxes.h"
#include "programmer/channel_rules.h"
#include "programmer/rules.h"

namespace programmer {

using namespace radioprog_catalogue;

namespace {

namespace pf = personality;
using forms::FieldRecord;
using forms::FormRecord;

constexpr size_t FIVE_PLUS_ONE_TONES = 5;
// set_field_enabled does not reopen a field whose label is hidden, so the two bits together hold
// it shut until its options are overwritten.
constexpr uint16_t KEPT_DISABLED = forms::FIELD_OPT_DISABLED | forms::FIELD_OPT_HIDE_LABEL;

// The flag is inverted because set_field_enabled takes true for disable. A field that is not found
// is skipped.
void enable(FormRecord* form, int field, bool on) {
  if (FieldRecord* f = pf::field_of(form, field)) set_field_enabled(*f, !on);
}
void enable(FormRecord* form, std::initializer_list<int> fields, bool on) {
  for (int f : fields) enable(form, f, on);
}
// A toggle cleared and closed: the option it excludes was chosen.
void clear_and_disable(FormRecord* form, std::initializer_list<int> fields) {
  for (int f : fields) {
    pf::set_toggle(form, f, false);
    enable(form, f, false);
  }
}

// Both ends count: a range of 1 to 2 accepts 1 and 2 and refuses 0 and 3.
bool in_range(int32_t value, int32_t low, int32_t high) { return low <= value && value <= high; }

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool is_variable_digit(char c) { return c == 'V' || c == 'v'; }

enum class IdentityKind { DECODE, ENCODE };

// Later checks take the place of earlier ones: the last failing check
// names the fault.
int16_t check_identity(std::string_view text, IdentityKind kind) {
  // In configuration 0, "1G3V" first fails on G and then ends as MSG_NO_VARIABLE_DIGITS because of
  // the V. An empty text passes the tests on its own characters. The last test does not look at
  // the text at all, so it can refuse a field whose own digits are fine.
  int16_t result = 0;
  int variable_digits = 0;
  for (char c : text) {
    if (is_variable_digit(c)) ++variable_digits;
    else if (!is_hex_digit(c)) result = MSG_INVALID_IDENTITY;
  }
  if (mobile_configuration == 0 && variable_digits > 0) result = MSG_NO_VARIABLE_DIGITS;
  // Two variable digits are allowed: "12V4V" passes this test and "1VVV5" does not.
  if (mobile_configuration == 1 && variable_digits > 2) result = MSG_TOO_MANY_VARIABLE_DIGITS;
  // Five tones still fit and a sixth is refused, as in "123456". Decode identities skip this test.
  if (kind == IdentityKind::ENCODE && text.size() > FIVE_PLUS_ONE_TONES &&
      pf::is_on(pf::selcall_form, pf::SelcallField::FIVE_PLUS_ONE))
    result = MSG_TOO_MANY_TONES_FOR_5_PLUS_1;
  // The radio stores V as the tone D.
  if (pf::find_highest_char_count('V') > 0 && pf::find_highest_char_count('D') > 0)
    result = MSG_VARIABLE_DIGIT_WITH_TONE_D;
  return result;
}

bool is_encode_identity(int field) {
  for (int i = 0; i < static_cast<int>(pf::ENCODE_IDENTITY_COUNT); ++i)
    if (field == pf::encode_identity_field(i)) return true;
  return false;
}

// The show value is 1 for an edited field and 0 for a silent run. Silent runs overwrite
// validation_error too, so after a full pass it holds the result of the last field checked.
int16_t finish(int16_t result, int16_t show) {
  validation_error = static_cast<uint16_t>(result);
  if (show) forms::RedrawForm(true);
  return result;
}

// Read again for each validation, so a change on the Factory form counts at once, without waiting
// for apply_option_rules.
void read_configuration_and_band() {
  read_channel_configuration(mobile_configuration);
  read_frequency_band(frequency_band_index);
}

// --- Encode ------------------------------------------------------------------------

int16_t check_encode_field(FormRecord& form, int field) {
  using E = pf::EncodeField;
  // Handled before the switch because the identity field numbers come from a function and are not
  // assumed to be contiguous.
  if (is_encode_identity(field)) return check_identity(pf::text_of(&form, field), IdentityKind::ENCODE);
  switch (field) {
    case E::LEAD_IN_DELAY:
      return in_range(pf::number_of(&form, field), 0, LEAD_IN_DELAY_MAX) ? 0 : MSG_INVALID_LEAD_IN_DELAY;
    case E::LEAD_IN_TONE_REQUIRED:
      enable(&form, E::LEAD_IN_TONE, pf::is_on(&form, field));
      return 0;
    case E::LEAD_IN_TONE:
    case E::REPEAT_TONE:
    case E::GROUP_TONE:
    case E::RESET_TONE:
      // A tone is one hex digit. V is refused here, although identities may contain it, and so is
      // a blank.
      return is_hex_digit(static_cast<char>(pf::character_of(&form, field))) ? 0 : MSG_INVALID_TONE;
    case E::LEAD_OUT_DELAY:
      return in_range(pf::number_of(&form, field), 0, TIMER_MAX) ? 0 : MSG_NUMBER_OVER_255;
    default:
      return 0;
  }
}

// --- Decode and the timed-reset interlocks --------------------------------------------

// A Send key's Start Timed Reset is offered while some key sends with it.
void enable_send_key_timed_resets() {
  using S = pf::SelcallField;
  // This only opens fields. When no key has the Send function, its timed reset is left as it is.
  if (is_key_function_selected(KEY_SEND_1)) enable(pf::selcall_form, S::SEND_1_START_TIMED_RESET, true);
  if (is_key_function_selected(KEY_SEND_2)) enable(pf::selcall_form, S::SEND_2_START_TIMED_RESET, true);
}

// Delayed Ack and Ext O/P Timed share the timer that timed reset uses.
void apply_timed_reset_interlock(FormRecord* decode) {
  using D = pf::DecodeField;
  if (are_timed_reset_options_enabled()) {
    clear_and_disable(decode, {D::INDIVIDUAL_DELAYED_ACK, D::INDIVIDUAL_EXT_OUTPUT_TIMED});
  } else if (!pf::is_on(decode, D::INDIVIDUAL_DELAYED_ACK) && !pf::is_on(decode, D::INDIVIDUAL_EXT_OUTPUT_TIMED)) {
    // Reopened only when both are off. If one is on, apply_timer_user has closed the other, and
    // opening it here would let both claim the timer.
    enable(decode, {D::INDIVIDUAL_DELAYED_ACK, D::INDIVIDUAL_EXT_OUTPUT_TIMED}, true);
  }
}

// Delayed Ack or Ext O/P Timed (`field`) against the other one (`other`)
// and every timed reset.
void apply_timer_user(FormRecord& form, int field, int other) {
  using D = pf::DecodeField;
  using S = pf::SelcallField;
  // Turning Delayed Ack on clears and closes Ext O/P Timed, both timed resets on this form and
  // both on the Selcall form. Turning it off reopens them only if no other user of the timer is
  // still on.
  if (pf::is_on(&form, field)) {
    clear_and_disable(&form, {D::INDIVIDUAL_TIMED_RESET, D::GROUP_TIMED_RESET, other});
    clear_and_disable(pf::selcall_form, {S::SEND_1_START_TIMED_RESET, S::SEND_2_START_TIMED_RESET});
  } else if (!pf::is_on(&form, other) && !are_timed_reset_options_enabled()) {
    enable(&form, {D::INDIVIDUAL_TIMED_RESET, D::GROUP_TIMED_RESET, other}, true);
    // Kept apart from the decode fields because a Send key's timed reset also depends on the
    // functions given to the keys.
    enable_send_key_timed_resets();
  }
}

// One of two responses that exclude each other.
void apply_exclusive(FormRecord& form, int field, int other) {
  // If both are set when the whole form is run, the one whose rule runs first stays on, and the
  // second, now cleared, leaves the first open.
  if (pf::is_on(&form, field)) clear_and_disable(&form, {other});
  else enable(&form, other, true);
}

int16_t check_decode_field(FormRecord& form, int field) {
  using D = pf::DecodeField;
  switch (field) {
    case D::INDIVIDUAL_IDENTITY:
    case D::GROUP_IDENTITY:
    case D::RESET_IDENTITY:
      return check_identity(pf::text_of(&form, field), IdentityKind::DECODE);
    case D::INDIVIDUAL_CONTINUOUS_ALERT: apply_exclusive(form, field, D::INDIVIDUAL_URGENT_ALERT); return 0;
    case D::INDIVIDUAL_URGENT_ALERT: apply_exclusive(form, field, D::INDIVIDUAL_CONTINUOUS_ALERT); return 0;
    case D::GROUP_NORMAL_ALERT: apply_exclusive(form, field, D::GROUP_GROUP_ALERT); return 0;
    case D::GROUP_GROUP_ALERT: apply_exclusive(form, field, D::GROUP_NORMAL_ALERT); return 0;
    case D::INDIVIDUAL_TIMED_RESET:
    case D::GROUP_TIMED_RESET:
      // Looks at all four timed resets and not only at this field, so turning one off keeps the
      // interlock while another is on.
      apply_timed_reset_interlock(&form);
      return 0;
    case D::INDIVIDUAL_DELAYED_ACK: apply_timer_user(form, field, D::INDIVIDUAL_EXT_OUTPUT_TIMED); return 0;
    case D::INDIVIDUAL_EXT_OUTPUT_TIMED: apply_timer_user(form, field, D::INDIVIDUAL_DELAYED_ACK); return 0;
    case D::RESET_URGENT_DECODE_1: {
      const bool urgent = pf::is_on(&form, field);
      // Relies on the reset actions having contiguous field numbers. Urgent decode clears them as
      // well as closing them, so turning it off reopens them but does not bring back their old
      // settings.
      for (int f = D::RESET_MUTE_SELCALL; f <= D::RESET_EXT_OUTPUT_OFF; ++f) {
        if (urgent) pf::set_toggle(&form, f, false);
        enable(&form, f, !urgent);
      }
      return 0;
    }
    default:
      return 0;
  }
}

// --- French ------------------------------------------------------------------------

int16_t check_french_field(FormRecord& form, int field) {
  using F = pf::FrenchField;
  switch (field) {
    case F::ENCODE_REPEATER_IDENTITY:
      // These fields are only opened or closed. Their values survive when the toggle is turned off
      // and on again.
      enable(&form,
             {F::POWER_ON_REPEATER, F::REPEATER_IDENTITY_1, F::REPEATER_IDENTITY_2, F::REPEATER_1_TONE_PERIOD,
              F::REPEATER_2_TONE_PERIOD, F::CALLED_PARTY_ONLY},
             pf::is_on(&form, field));
      return 0;
    case F::POWER_ON_REPEATER:
      return in_range(pf::number_of(&form, field), 1, 2) ? 0 : MSG_INVALID_REPEATER;
    case F::REPEATER_IDENTITY_1:
    case F::REPEATER_IDENTITY_2:
      // Repeater identities are checked as encode identities, so the 5+1 tone limit applies to
      // them too.
      return check_identity(pf::text_of(&form, field), IdentityKind::ENCODE);
    case F::IGNORE_TIMER:
      return in_range(pf::number_of(&form, field), 0, FRENCH_IGNORE_TIMER_MAX) ? 0 : MSG_NUMBER_OVER_25;
    default:
      return 0;
  }
}

// --- Microphone -------------------------------------------------------------------

bool is_any_community_repeater_set() {
  // Uses the same row limit as derive_channel_states. In configuration 0 a repeater flag left on
  // row 20 is not seen and does not block Tx inhibit.
  const size_t last = mobile_configuration == 1 ? pf::CHANNEL_ROW_COUNT - 1 : 9;
  for (size_t ch = 0; ch <= last; ++ch)
    if (pf::channel_rows[ch].community_repeater == 1) return true;
  return false;
}

// The Tx and Re-PTT limit timers and the two conversation timers use the
// same radio bytes: one pair at a time.
void apply_timer_pair(FormRecord& form, int field, std::initializer_list<int> own, std::initializer_list<int> other) {
  // A Tx limit of 30 sets both conversation timers to 0 and closes them. Back at 0, it reopens
  // them only if the Re-PTT limit is 0 too.
  if (pf::number_of(&form, field) != 0) {
    for (int f : other) {
      pf::set_number(&form, f, 0);
      enable(&form, f, false);
    }
    return;
  }
  for (int f : own)
    if (pf::number_of(&form, f) != 0) return;
  enable(&form, other, true);
}

int16_t check_microphone_field(FormRecord& form, int field) {
  using M = pf::MicrophoneField;
  const std::initializer_list<int> limit_timers = {M::TX_LIMIT_TIMER, M::RE_PTT_LIMIT_TIMER};
  const std::initializer_list<int> conversation_timers = {M::CONVERSATION_TIMER, M::RE_CONVERSATION_TIMER};
  switch (field) {
    case M::TX_INHIBIT:
      // Only turning the toggle on can be refused; turning it off passes.
      return pf::is_on(&form, field) && is_any_community_repeater_set() ? MSG_TX_INHIBIT_WITH_REPEATER : 0;
    case M::TX_LIMIT_TIMER:
    case M::RE_PTT_LIMIT_TIMER:
    case M::CONVERSATION_TIMER:
    case M::RE_CONVERSATION_TIMER: {
      // Tested before the pair rule, so a refused number does not wipe the other pair of timers.
      if (!in_range(pf::number_of(&form, field), 0, TIMER_MAX)) return MSG_NUMBER_OVER_255;
      const bool limit = field == M::TX_LIMIT_TIMER || field == M::RE_PTT_LIMIT_TIMER;
      apply_timer_pair(form, field, limit ? limit_timers : conversation_timers,
                       limit ? conversation_timers : limit_timers);
      return 0;
    }
    case M::TIMED_ANI_TIMER:
      return in_range(pf::number_of(&form, field), 0, TIMER_MAX) ? 0 : MSG_NUMBER_OVER_255;
    case M::REMOVE_CRADLE_SEND_ANI:
      // This field is a list, so each choice except SEND_ANI_DISABLED opens the encode number. The
      // replace-cradle field below is a plain toggle.
      enable(&form, M::REMOVE_CRADLE_INDIVIDUAL_ENCODE, pf::option_of(&form, field) != SEND_ANI_DISABLED);
      return 0;
    case M::REPLACE_CRADLE_SEND_ANI:
      enable(&form, M::REPLACE_CRADLE_INDIVIDUAL_ENCODE, pf::is_on(&form, field));
      return 0;
    case M::REMOVE_CRADLE_INDIVIDUAL_ENCODE:
    case M::REPLACE_CRADLE_INDIVIDUAL_ENCODE:
      return in_range(pf::number_of(&form, field), 1, 2) ? 0 : MSG_INVALID_ENCODE_NUMBER;
    case M::PTT_ON_SEND_ANI:
    case M::PTT_OFF_SEND_ANI:
      // ANI sends Individual Identity (2): without it the radio sends nothing.
      if (pf::option_of(&form, field) != SEND_ANI_DISABLED &&
          pf::text_of(pf::encode_form, pf::EncodeField::INDIVIDUAL_IDENTITY_2).empty())
        platform::ShowMessage(MSG_ANI_WITHOUT_IDENTITY_2, 0, 0);
      // The box is only a warning: returning 0 keeps the setting although identity 2 is still
      // empty.
      return 0;
    default:
      return 0;
  }
}

// --- General Selcall -----------------------------------------------------------------

int16_t check_selcall_field(FormRecord& form, int field) {
  using S = pf::SelcallField;
  switch (field) {
    case S::FIVE_PLUS_ONE:
      // The options are written directly because set_field_enabled cannot undo KEPT_DISABLED. With
      // 5+1 on, all option bits are cleared; with it off, configuration 0 shuts the field.
      if (FieldRecord* status = pf::field_of(pf::general_channel_form, pf::GeneralChannelField::POWER_ON_STATUS)) {
        // The power-on status is a 5+1 option; a 64-channel radio keeps it.
        if (pf::is_on(&form, field)) status->options = 0;
        else if (mobile_configuration == 0) status->options = KEPT_DISABLED;
      }
      return 0;
    case S::SEND_1_IDENTITY:
    case S::SEND_2_IDENTITY: {
      const int32_t n = pf::number_of(&form, field);
      // Only 1 and 3 are valid. A range test would also let 2 through.
      return n == 1 || n == 3 ? 0 : MSG_INVALID_SEND_IDENTITY;
    }
    case S::SEND_1_START_TIMED_RESET:
    case S::SEND_2_START_TIMED_RESET:
      // The form being edited is Selcall, but the fields to close are on the Decode form, so that
      // one is passed. Turning a Send key's timed reset on therefore clears Delayed Ack and Ext
      // O/P Timed there.
      apply_timed_reset_interlock(pf::decode_form);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int16_t validate_encode_field(FormRecord& form, int field, int16_t show) {
  // Must come before the check, because check_identity reads mobile_configuration to decide how
  // many variable digits are allowed.
  read_configuration_and_band();
  return finish(check_encode_field(form, field), show);
}

int16_t validate_decode_field(FormRecord& form, int field, int16_t show) {
  read_configuration_and_band();
  return finish(check_decode_field(form, field), show);
}

int16_t validate_french_field(FormRecord& form, int field, int16_t show) {
  // Reads the configuration alone: the identity check needs it, and no French check uses the band.
  read_channel_configuration(mobile_configuration);
  return finish(check_french_field(form, field), show);
}

int16_t validate_microphone_field(FormRecord& form, int field, int16_t show) {
  // The configuration sets how many channel rows the Tx inhibit check searches for a community
  // repeater.
  read_configuration_and_band();
  return finish(check_microphone_field(form, field), show);
}

int16_t validate_selcall_field(FormRecord& form, int field, int16_t show) {
  // The configuration decides whether turning 5+1 off closes the power-on status.
  read_configuration_and_band();
  return finish(check_selcall_field(form, field), show);
}

}  // namespace programmer
