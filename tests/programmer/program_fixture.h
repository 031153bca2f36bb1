// radioprog as a whole, in a process of its own on the memory display, in
// a copy of the work directory that a test may change first.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "databuild.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "program_runner.h"
#include "programmer/edition.h"
#include "programmer/radioprog.h"

namespace testprog {

inline std::string SourceFile(const std::string& rel) { return std::string(WQ_SOURCE_DIR) + "/" + rel; }

#if defined(WQ_EDITION_v3)
inline const char* const EDITION = "v3";
inline const char* const VERSION = "V3.00";
inline const char* const CODE_NUMBER = "6120 804 31571";
#else
inline const char* const EDITION = "v4";
inline const char* const VERSION = "V4.00";
inline const char* const CODE_NUMBER = "6120 804 31573";
#endif

// The program's own texts, as the build compiled them in.
inline std::string Text(int n) { return programmer::Edition().messages[n]; }
inline std::map<int, std::string> LibraryMessages() {
  return databuild::ReadLibraryMessages(databuild::ReadTextFile(SourceFile("data/library/messages.txt")));
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { work.CopyFrom(WQ_WORK_DIR); }

  // Runs radioprog with the arguments; `keys` first, then a batch after
  // each wait.
  harness::ProgramResult Run(std::function<void(platform::ScriptedKeys&)> keys,
                             std::vector<std::function<void(platform::ScriptedKeys&)>> then = {},
                             std::vector<std::string> args = {}, std::function<void()> setup = {}) {
    harness::ProgramRun run;
    run.setup = [this, setup] {
      platform::dos::SetDriveMap({work.Path(), "", ""});
      if (setup) setup();
    };
    run.program = [args] {
      std::vector<std::string> storage = {"radioprog"};
      storage.insert(storage.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (std::string& s : storage) argv.push_back(s.data());
      argv.push_back(nullptr);
      return programmer::radioprog_main(static_cast<int>(storage.size()), argv.data());
    };
    run.keys = std::move(keys);
    run.then = std::move(then);
    return harness::RunProgram(run);
  }

  harness::TempDir work;
};

inline void Esc(platform::ScriptedKeys& k) { k.Logical(platform::LK_ESC); }

}  // namespace testprog
