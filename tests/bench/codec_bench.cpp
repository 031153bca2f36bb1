// What a radio read or write costs the program beside the wire: a full
// 64-channel image decoded into the forms and encoded back.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

// This target has no include path into the programmer; its edition data
// is only the catalogue the forms are built with.
#include "edition/edition.h"
#include "forms/forms.h"
#include "forms/messages.h"
#include "personality/codec.h"
#include "personality/forms.h"
#include "personality/options.h"
#include "personality/programmer_interface.h"
#include "screen_session.h"

namespace {

using namespace personality;

struct FormSlot {
  forms::FormRecord** slot;
  forms::FormRecord* (*build)();
};
const FormSlot FORM_SLOTS[] = {
    {&factory_form, build_factory_form},
    {&hardware_form, build_hardware_form},
    {&alarm_form, [] { return build_alarm_form(); }},
    {&general_channel_form, [] { return build_general_channel_form(); }},
    {&key_function_form, [] { return build_key_function_form(); }},
    {&scan_group_form, build_scan_group_form},
    {&timed_reset_form, build_timed_reset_form},
    {&encode_form, [] { return build_encode_form(); }},
    {&decode_form, [] { return build_decode_form(); }},
    {&microphone_form, [] { return build_microphone_form(); }},
    {&selcall_form, [] { return build_selcall_form(); }},
    {&french_form, [] { return build_french_form(); }},
};

// The twelve option forms for one run, and every channel receiving and
// transmitting.
class Personality {
 public:
  Personality() : saved_rows_(channel_rows) {
    forms::SetMessageCatalogue(programmer::Edition().messages, programmer::Edition().message_count);
    for (const FormSlot& f : FORM_SLOTS) *f.slot = f.build();
    select_option(factory_form->fields[4], 1);       // 64 channels
    select_option(factory_form->fields[5], BAND_U);  // 415 MHz base
    *encode_form->fields[1].TextValue() = "12V45";
    *scan_group_form->fields[2].TextValue() = "7";
    for (int c = 1; c < static_cast<int>(CHANNEL_ROW_COUNT); ++c) {
      ChannelRow& row = channel_rows[static_cast<size_t>(c)];
      char text[16];
      std::snprintf(text, sizeof text, "%08d", 42000000 + 1250 * c);
      row.rx_valid = row.tx_valid = 1;
      row.rx_frequency = row.tx_frequency = text;
      row.rx_ctcss = static_cast<uint8_t>('A' + c % 20);
    }
    programmer_interface().mobile_configuration = [] { return uint16_t{1}; };
  }
  ~Personality() {
    for (const FormSlot& f : FORM_SLOTS) {
      forms::DestroyForm(*f.slot);
      *f.slot = nullptr;
    }
    programmer_interface() = ProgrammerInterface{};
    channel_rows = saved_rows_;
    forms::SetMessageCatalogue(nullptr, 0);
  }

 private:
  harness::ScreenSession session_;
  std::array<ChannelRow, CHANNEL_ROW_COUNT> saved_rows_;
};

void BM_DecodeAndEncodeFullImage(benchmark::State& state) {
  Personality personality;
  encode_image(IMAGE_MASK_6);
  for (auto _ : state) {
    decode_image(IMAGE_MASK_6);
    encode_image(IMAGE_MASK_6);
    benchmark::DoNotOptimize(eeprom_image.bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(IMAGE_SIZE));
}
BENCHMARK(BM_DecodeAndEncodeFullImage);

}  // namespace
