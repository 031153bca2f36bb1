// Writes the sample personality that the test radio serves when no real
// programming lead is set: the forms as built, three receive channels,
// encoded for the radio as the programmer would write it.
#include <cstdio>
#include <fstream>

#include "forms/messages.h"
#include "personality/codec.h"
#include "personality/forms.h"
#include "personality/image_helpers.h"
#include "personality/programmer_interface.h"
#include "edition/edition.h"

namespace pf = personality;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_personality OUT.eep\n");
    return 2;
  }
  forms::SetMessageCatalogue(programmer::Edition().messages, programmer::Edition().message_count);
  pf::ProgrammerInterface& calls = pf::programmer_interface();
  calls.are_french_options_enabled = [] { return false; };
  calls.mobile_configuration = [] { return uint16_t{0}; };
  pf::hardware_form = pf::build_hardware_form();
  pf::factory_form = pf::build_factory_form();
  pf::key_function_form = pf::build_key_function_form();
  pf::selcall_form = pf::build_selcall_form();
  pf::encode_form = pf::build_encode_form();
  pf::decode_form = pf::build_decode_form();
  pf::french_form = pf::build_french_form();
  pf::microphone_form = pf::build_microphone_form();
  pf::timed_reset_form = pf::build_timed_reset_form();
  pf::channel_table_form = pf::build_channel_table_form();
  pf::scan_group_form = pf::build_scan_group_form();
  pf::general_channel_form = pf::build_general_channel_form();
  pf::alarm_form = pf::build_alarm_form();
  const char* frequencies[] = {"06850000", "06900000", "07025000"};
  for (int i = 0; i < 3; ++i) {
    pf::ChannelRow& row = pf::channel_rows[static_cast<size_t>(i + 1)];
    row.rx_valid = 1;
    row.rx_frequency = frequencies[i];
    row.tx_valid = 1;
    row.tx_frequency = frequencies[i];
  }
  // The test radio reports a Mask 6 control program unless told otherwise.
  pf::encode_image(6);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(pf::eeprom_image.bytes.data()),
            static_cast<std::streamsize>(pf::eeprom_image.bytes.size()));
  if (!out) {
    std::fprintf(stderr, "make_sample_personality: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
