// The signal files on any pair: the start-up check gives one of its
// answers, and the plan of the index's last code applies to the page
// forms without a crash or a value longer than its field. The first two
// bytes give the index file's length.
#include <cstddef>
#include <cstdint>
#include <string>

// This target has no include path into the programmer; its edition data
// is only the catalogue the forms are built with.
#include "edition/edition.h"
#include "forms/forms.h"
#include "forms/messages.h"
#include "fuzz_support.h"
#include "personality/field_values.h"
#include "personality/forms.h"
#include "personality/programmer_interface.h"
#include "personality/signal_plan.h"

namespace {

using namespace personality;

bool set_up() {
  forms::SetMessageCatalogue(programmer::Edition().messages, programmer::Edition().message_count);
  alarm_form = build_alarm_form();
  channel_table_form = build_channel_table_form();
  general_channel_form = build_general_channel_form();
  decode_form = build_decode_form();
  encode_form = build_encode_form();
  factory_form = build_factory_form();
  hardware_form = build_hardware_form();
  key_function_form = build_key_function_form();
  microphone_form = build_microphone_form();
  selcall_form = build_selcall_form();
  scan_group_form = build_scan_group_form();
  timed_reset_form = build_timed_reset_form();
  // Any view: the rows' channels are checked by the plan, not by the caller.
  programmer_interface().first_channel_in_view = [] { return int16_t{60}; };
  return true;
}

void check_texts(forms::FormRecord* form) {
  for (forms::FieldRecord& f : form->fields) {
    const std::string* text = f.TextValue();
    const forms::TextData* data = f.Data<forms::TextData>();
    if (text && data && text->size() >= data->size) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::Machine m;
  static const bool ready = set_up();
  if (!ready || size < 2) return 0;
  m.Reset();
  size_t index_length = (static_cast<size_t>(data[0]) << 8 | data[1]) % (size - 1);
  m.Write("signal.ndx", data + 2, index_length);
  m.Write("signal.dta", data + 2 + index_length, size - 2 - index_length);
  int r = personality::check_signal_files();
  if (r != 0 && r != 1) __builtin_trap();
  // The code of the record before the sum record: the last plan of a
  // valid pair.
  const uint8_t* index = data + 2;
  const int32_t code = index_length >= 12 ? (index[index_length - 12] << 8 | index[index_length - 11])
                       : index_length >= 2 ? (index[0] << 8 | index[1])
                                           : 1;
  set_number(factory_form, FactoryField::APPLICATION_CODE, code);
  fuzz::Run([] { apply_signalling_plan(); });
  for (int page = 1; page <= PLAN_PAGE_COUNT; ++page) check_texts(plan_page_form(page));
  for (const ChannelRow& row : channel_rows)
    if (row.rx_frequency.size() > FREQUENCY_DIGITS || row.tx_frequency.size() > FREQUENCY_DIGITS) __builtin_trap();
  return 0;
}
