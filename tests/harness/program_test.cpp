/*
 * Prepares a private copy of the work directory for each test and wraps a program's main as a run
 * for RunProgram, with the copy as its first drive.
 */
#include "program_test.h"

#include <filesystem>
#include <utility>

#include "platform/dos.h"

namespace harness {

void ProgramTest::SetUp() {
  work.CopyFrom(WQ_WORK_DIR);
  std::filesystem::create_directories(work.Path() + "/zlp/wq530/jobs");
}

ProgramResult ProgramTest::RunMain(const std::string& name, std::function<int(int, char**)> main,
                                   std::function<void(platform::ScriptedKeys&)> keys,
                                   std::vector<std::function<void(platform::ScriptedKeys&)>> then,
                                   std::vector<std::string> args, std::function<void()> setup) {
  ProgramRun run;
  run.setup = [this, setup = std::move(setup)] {
    // Runs in the child, after the session has reset the platform, so the test's own process keeps
    // its drive map. The test's setup comes after it and may replace the map.
    platform::dos::SetDriveMap({work.Path(), "", ""});
    if (setup) setup();
  };
  run.program = [name, main = std::move(main), args = std::move(args)] {
    std::vector<std::string> line = {name};
    line.insert(line.end(), args.begin(), args.end());
    return CallMain(line, main);
  };
  run.keys = std::move(keys);
  run.then = std::move(then);
  return RunProgram(run);
}

}  // namespace harness
