// Hardware jobs in the job tree shared with the programmer, and the File
// menu (F5) that lists, deletes, writes and reads them.
#pragma once

namespace hwselect {

void run_selector_file_menu();

}  // namespace hwselect
