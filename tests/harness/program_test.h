// The fixture of a whole-program test: the program runs in a process of its
// own on the memory display, in a copy of the work directory that a test may
// change first. Each program's fixture names its main here.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "program_runner.h"

namespace harness {

class ProgramTest : public ::testing::Test {
 protected:
  // The work disk holds the jobs tree, as the workdisk utility makes it.
  void SetUp() override;

  // Runs `main` as the program `name` with the arguments, on drive C: in
  // the copy; `keys` first, then a batch after each wait. `setup` runs in
  // the program's process before it starts.
  ProgramResult RunMain(const std::string& name, std::function<int(int, char**)> main,
                        std::function<void(platform::ScriptedKeys&)> keys,
                        std::vector<std::function<void(platform::ScriptedKeys&)>> then,
                        std::vector<std::string> args, std::function<void()> setup);

  TempDir work;
};

}  // namespace harness
