// The image decoder on any bytes: a radio image or a job file, then
// encoded back. Nothing may crash, and every decoded text fits its field.
// The first byte chooses: bit 0 set, a job file (bit 1: the selector's
// ".HWR", else an ".E2R"; bit 2: its checksum byte made right first, so
// that the decoder sees the file's other bytes) through the job read's
// length and checksum checks; clear, a whole image with the mask in bit 1.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// This target has no include path into the programmer; its edition data
// is only the catalogue the forms are built with.
#include "edition/edition.h"
#include "forms/forms.h"
#include "forms/messages.h"
#include "fuzz_support.h"
#include "personality/codec.h"
#include "personality/forms.h"
#include "personality/job_store.h"
#include "personality/programmer_interface.h"

namespace {

using namespace personality;

bool toggle(forms::FormRecord* form, size_t field) {
  const uint8_t* v = form->fields[field].ByteValue();
  return v && *v != 0;
}

bool set_up() {
  static fuzz::Machine machine;
  machine.Reset();
  forms::SetMessageCatalogue(programmer::Edition().messages, programmer::Edition().message_count);
  factory_form = build_factory_form();
  hardware_form = build_hardware_form();
  alarm_form = build_alarm_form();
  general_channel_form = build_general_channel_form();
  key_function_form = build_key_function_form();
  scan_group_form = build_scan_group_form();
  timed_reset_form = build_timed_reset_form();
  encode_form = build_encode_form();
  decode_form = build_decode_form();
  microphone_form = build_microphone_form();
  selcall_form = build_selcall_form();
  french_form = build_french_form();
  // As the programmer's rules answer them.
  programmer_interface().are_french_options_enabled = [] {
    return toggle(french_form, 0) || toggle(selcall_form, 11) || toggle(selcall_form, 18) || toggle(alarm_form, 2);
  };
  programmer_interface().mobile_configuration = [] {
    return static_cast<uint16_t>(read_image_configuration(eeprom_image) == CONFIGURATION_64_CHANNEL ? 1 : 0);
  };
  return true;
}

// Text fields never hold more than their size allows.
void check_texts(forms::FormRecord* form) {
  for (forms::FieldRecord& f : form->fields) {
    const std::string* text = f.TextValue();
    const forms::TextData* data = f.Data<forms::TextData>();
    if (text && data && text->size() >= data->size) __builtin_trap();
  }
}

void check_personality() {
  for (forms::FormRecord* form : {alarm_form, general_channel_form, scan_group_form, encode_form, decode_form,
                                  french_form})
    check_texts(form);
  if (*encode_form->fields[24].IntValue() < 0) __builtin_trap();
  for (const ChannelRow& row : channel_rows)
    if (row.rx_frequency.size() != FREQUENCY_DIGITS || row.tx_frequency.size() != FREQUENCY_DIGITS) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = set_up();
  if (!ready || size < 1) return 0;
  const uint8_t choice = data[0];
  ++data;
  --size;
  eeprom_image = EepromImage{};
  uint16_t mask = IMAGE_MASK_4;
  if (choice & 1) {
    const JobFileKind kind = (choice & 2) ? JobFileKind::HARDWARE : JobFileKind::PERSONALITY;
    std::vector<uint8_t> file(data, data + size);
    if ((choice & 4) && file.size() >= JOB_IMAGE_BYTES) {
      EepromImage balanced;
      std::copy_n(file.begin(), JOB_IMAGE_BYTES, balanced.bytes.begin() + JOB_IMAGE_FIRST);
      set_job_checksum(balanced);
      file[IMAGE_CHECKSUM_OFFSET - JOB_IMAGE_FIRST] = balanced[IMAGE_CHECKSUM_OFFSET];
    }
    eeprom_image.bytes.fill(0xA5);
    const EepromImage before = eeprom_image;
    if (load_job_bytes(file, kind, eeprom_image, mask) != JobLoad::LOADED) {
      // A file that is no job leaves the image alone.
      if (eeprom_image.bytes != before.bytes) __builtin_trap();
      return 0;
    }
    if (!std::equal(file.begin(), file.begin() + JOB_IMAGE_BYTES, eeprom_image.bytes.begin() + JOB_IMAGE_FIRST) ||
        !std::equal(before.bytes.begin(), before.bytes.begin() + JOB_IMAGE_FIRST, eeprom_image.bytes.begin()))
      __builtin_trap();
    if (mask != (file.size() == MASK6_JOB_LENGTH ? IMAGE_MASK_6 : IMAGE_MASK_4)) __builtin_trap();
    if (mask == IMAGE_MASK_6 && !std::equal(MASK6_TRAILER.begin(), MASK6_TRAILER.end(), file.begin() + JOB_IMAGE_BYTES))
      __builtin_trap();
  } else {
    std::copy_n(data, std::min(size, IMAGE_SIZE), eeprom_image.bytes.begin());
    if (choice & 2) mask = IMAGE_MASK_6;
  }
  fuzz::Run([&] {
    decode_image(mask);
    check_personality();
    encode_image(mask);
    decode_image(mask);
    check_personality();
  });
  return 0;
}
