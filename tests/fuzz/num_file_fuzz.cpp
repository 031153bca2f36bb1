// The ".NUM" reader on any bytes: a file too short for the answers, or
// with a value of no question in its first nine bytes, is refused with the
// questionnaire untouched; any other sets every answer from those bytes
// and the code field from bytes 13 and 14, and nothing past the bytes
// given is read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "forms/messages.h"
#include "fuzz_support.h"
#include "hwselect/config_key.h"
#include "hwselect/hardware_jobs.h"
#include "hwselect/program_state.h"
#include "hwselect/questionnaire.h"
#include "personality/field_values.h"

namespace {

using namespace hwselect;
using F = QuestionField;

std::string code_field() {
  return std::string(personality::text_of(questionnaire_form, field_index(F::HARDWARE_CODE)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::Machine m;
  m.Reset();
  forms::SetMessageCatalogue(HWSELECT_MESSAGES, HWSELECT_MESSAGES_COUNT);
  // A copy of exactly `size` bytes: a read past them is the sanitizer's.
  const std::vector<uint8_t> bytes(data, data + size);
  const std::span<const uint8_t> file(bytes);

  NumFile decoded;
  decoded.serial = 0x1234;
  const bool whole = decode_num_file(file, decoded);
  ConfigKey key{};
  std::copy_n(bytes.begin(), std::min(size, NUM_KEY_BYTES), key.begin());
  if (whole != (size >= NUM_FILE_SIZE && key_values_in_range(key))) __builtin_trap();
  if (!whole && decoded.serial != 0x1234) __builtin_trap();
  if (whole) {
    if (!std::equal(decoded.key.begin(), decoded.key.begin() + NUM_KEY_BYTES, bytes.begin())) __builtin_trap();
    if (decoded.key[9] != 0 || decoded.key[10] != 0) __builtin_trap();
    if (decoded.serial != (bytes[13] << 8 | bytes[14])) __builtin_trap();
  }

  questionnaire_form = build_questionnaire_form();
  if (!questionnaire_form) __builtin_trap();
  const std::string code_before = code_field();
  const int unanswered = count_unanswered();
  fuzz::Run([&] {
    const int16_t result = apply_num_file(file);
    if (result != (whole ? 0 : 1)) __builtin_trap();
    if (!whole && (count_unanswered() != unanswered || code_field() != code_before)) __builtin_trap();
    if (whole) {
      if (count_unanswered() != 0) __builtin_trap();
      if (code_field() != hardware_code_text(decoded.serial)) __builtin_trap();
      // The file does not hold them: their first options.
      if (personality::option_of(questionnaire_form, field_index(F::SYSTEMS)) != 0 ||
          personality::option_of(questionnaire_form, field_index(F::MUTE)) != 0)
        __builtin_trap();
    }
  });
  forms::DestroyForm(questionnaire_form);
  questionnaire_form = nullptr;
  forms::SetMessageCatalogue(nullptr, 0);
  return 0;
}
