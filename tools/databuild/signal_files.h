// The signalling-plan pair (signal.ndx and signal.dta) from its source.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "file_io.h"
#include "source_text.h"

namespace databuild {

// Signalling plans: `plan CODE`, `page N`, entries `F byte V`, `F text "T"`,
// `F int V`, `F list V`, `F long V`, `end`.
struct PlanEntry {
  int field = 0;
  std::string kind;
  int64_t number = 0;
  std::string text;
};
struct PlanPage {
  int page = 0;
  std::vector<PlanEntry> entries;
};
struct Plan {
  uint32_t code = 0;
  std::vector<PlanPage> pages;
};
std::vector<Plan> read_plans(std::string_view source);

struct SignalFiles {
  Bytes index;
  Bytes data;
};
SignalFiles build_signal_files(const std::vector<Plan>& plans);
// The sum the index stores: every data byte as a signed 8-bit value.
uint32_t sum_signal_data(const Bytes& data);

}  // namespace databuild
