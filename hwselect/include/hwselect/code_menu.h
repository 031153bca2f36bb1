// The Code menu (F2): a typed hardware code sets every answer; at feature
// level 5 the answers can also be stored under a new code.
#pragma once
#include <cstdint>

namespace hwselect {

void run_code_menu(int16_t feature_level);

}  // namespace hwselect
