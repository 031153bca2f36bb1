// Every personality form builder by name, at a feature level.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "personality/forms.h"

namespace testpers {

// A builder at a feature level; the forms that do not depend on the level
// ignore it.
struct Builder {
  // Lookup key for builder() and also the suffix of the parameterized test names, so it must be
  // unique and hold only letters, digits and underscores.
  const char* name;
  std::function<forms::FormRecord*(int)> build;
  // Set by hand. False makes the level tests demand equal options at levels 3 and 1; true needs a
  // row in their case table.
  bool uses_level;
};

inline const std::vector<Builder>& all_builders() {
  using namespace personality;
  // Built on the first call and kept until the program ends, so references handed out by builder()
  // stay valid.
  static const std::vector<Builder> builders = {
      {"channel_table", [](int) { return build_channel_table_form(); }, false},
      {"decode", [](int l) { return build_decode_form(l); }, true},
      {"encode", [](int l) { return build_encode_form(l); }, true},
      {"microphone", [](int l) { return build_microphone_form(l); }, true},
      {"selcall", [](int l) { return build_selcall_form(l); }, true},
      {"french", [](int l) { return build_french_form(l); }, true},
      {"alarm", [](int l) { return build_alarm_form(l); }, true},
      {"hardware", [](int) { return build_hardware_form(); }, false},
      {"scan_group", [](int) { return build_scan_group_form(); }, false},
      {"general_channel", [](int l) { return build_general_channel_form(l); }, true},
      {"key_function", [](int l) { return build_key_function_form(l); }, true},
      {"timed_reset", [](int) { return build_timed_reset_form(); }, false},
      {"factory", [](int) { return build_factory_form(); }, false},
  };
  return builders;
}

inline const Builder& builder(const std::string& name) {
  for (const Builder& b : all_builders())
    if (name == b.name) return b;
  // A misspelt name ends the test with the name in the message, instead of leaving a reference to
  // nothing.
  throw std::invalid_argument(name);
}

}  // namespace testpers
