// mkworkdisk: formats a work disk in drive A or B and makes the jobs tree
// on it, talking to the user on the plain console.
#pragma once
#include <functional>
#include <string_view>

namespace workdisk {

// Carries out one command line (platform::RunCommand in the program).
using CommandRunner = std::function<int(std::string_view command_line)>;

// The whole dialogue and the commands; returns the exit status, 0 on every
// path.
int run_workdisk(const CommandRunner& run_command);

// The program: run_workdisk with the platform's command interpreter, then
// the end of the process.
[[noreturn]] void mkworkdisk_main();

}  // namespace workdisk
