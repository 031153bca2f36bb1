// The command interpreter: the few DOS commands the programs hand to it,
// carried out here on the mapped drives. No command line ever reaches a
// host shell.
#pragma once
#include <string_view>

namespace platform {

// Runs one command line and returns its result: 0, or a DOS error code.
//   cls        clears the terminal; writes nothing when standard output is
//              not a terminal.
//   format X:  A: or B: only. The drive's directory is emptied when it is
//              empty already or holds nothing but a "zlp" directory tree
//              (links in it are removed, never followed); when it holds
//              anything else nothing is changed and the reason is printed.
//              A drive that is not ready fails it through the
//              critical-error path, and it prints which setting names the
//              drive's directory.
//   md PATH    makes the directory, quietly; a drive that is not ready
//              fails it through the critical-error path alone.
// Any other command is refused.
int RunCommand(std::string_view command_line);

}  // namespace platform
