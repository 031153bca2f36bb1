// The personality forms and an empty channel table with the edition's band
// limits, for running the rules of one form at a time.
#pragma once
#include <array>
#include <string>

#include "catalogue/radioprog.h"
#include "personality/forms.h"
#include "personality/image.h"
#include "program_fixture.h"
#include "programmer/rules.h"

namespace testprog {

// The Factory form's texts for the bands 0..9.
inline constexpr std::array<int16_t, personality::BAND_COUNT> BAND_TEXTS = {
    radioprog_catalogue::MSG_E,  radioprog_catalogue::MSG_B,  radioprog_catalogue::MSG_A,
    radioprog_catalogue::MSG_K1, radioprog_catalogue::MSG_K2, radioprog_catalogue::MSG_TM,
    radioprog_catalogue::MSG_U,  radioprog_catalogue::MSG_W1, radioprog_catalogue::MSG_W4,
    radioprog_catalogue::MSG_T4};

// The forms, channel rows, field states and band limits are global, so each test starts by setting
// them afresh. A derived fixture with a SetUp or TearDown of its own must call these as well.
class RulesTest : public MessageBoxTest {
 protected:
  void SetUp() override {
    MessageBoxTest::SetUp();
    programmer::build_personality_forms(3);
    for (size_t ch = 0; ch < personality::CHANNEL_ROW_COUNT; ++ch) {
      personality::channel_rows[ch] = personality::ChannelRow{};
      personality::channel_rows[ch].channel_number = static_cast<int16_t>(ch);
    }
    personality::channel_field_states.fill(personality::INITIAL_CHANNEL_FIELD_STATES);
    // The address has to be taken before the next line replaces the limits, or TearDown would put
    // back the edition's limits instead of the former ones.
    former_limits = &personality::band_limits();
    personality::set_band_limits(programmer::Edition().band_limits);
    programmer::mobile_configuration = 0;
    programmer::frequency_band_index = 0;
  }
  void TearDown() override {
    personality::set_band_limits(*former_limits);
    MessageBoxTest::TearDown();
  }

  // Selects the list item that shows the message's text.
  static void Choose(forms::FormRecord* form, int field, int16_t message) {
    // Items are found by their shown text, so the tests do not depend on list positions. Each try
    // really selects the item: a match stays selected, while after a failure the last of the 64
    // tries is left.
    const std::string wanted = forms::GetMessage(message);
    for (int16_t k = 0; k < 64; ++k) {
      personality::set_option(form, field, k);
      if (personality::option_text(form, field) == wanted) return;
    }
    ADD_FAILURE() << "no item \"" << wanted << "\"";
  }
  static void SetBand(int band) {
    Choose(personality::factory_form, personality::FactoryField::BAND, BAND_TEXTS[static_cast<size_t>(band)]);
  }
  static void SetSixtyFourChannels(bool on) {
    Choose(personality::factory_form, personality::FactoryField::CONFIGURATION,
           on ? radioprog_catalogue::MSG_CONFIG_64 : radioprog_catalogue::MSG_CONFIG_9);
  }
  static void SetHardware(bool selcall, bool ctcss) {
    personality::set_toggle(personality::hardware_form, personality::HardwareField::SELCALL_FITTED, selcall);
    personality::set_toggle(personality::hardware_form, personality::HardwareField::CTCSS_FITTED, ctcss);
  }
  // The disabled state is made of two bits, and both must be set. A field with just one of them,
  // such as a heading that is only skipped, is neither disabled here nor enabled for IsEnabled.
  static bool IsDisabled(forms::FormRecord* form, int field) {
    return (form->fields[static_cast<size_t>(field)].options & forms::FIELD_OPT_DISABLED) ==
           forms::FIELD_OPT_DISABLED;
  }
  static bool IsEnabled(forms::FormRecord* form, int field) {
    return (form->fields[static_cast<size_t>(field)].options & forms::FIELD_OPT_DISABLED) == 0;
  }

  const personality::BandLimits* former_limits = nullptr;
};

}  // namespace testprog
