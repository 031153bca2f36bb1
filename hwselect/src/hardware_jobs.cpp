#include "hwselect/hardware_jobs.h"

namespace hwselect {

void run_selector_file_menu() {}

}  // namespace hwselect
