#include "hwselect/code_menu.h"

namespace hwselect {

void run_code_menu(int16_t) {}

}  // namespace hwselect
