// What the reader fuzz targets share: a drive in a temporary directory (one
// a process, removed at exit), the screen without a display, keys that
// answer Esc, and an exit that returns to the target instead of ending the
// process.
#pragma once
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/reset.h"
#include "platform/testing.h"

namespace fuzz {

struct ProgramEnded {
  int status;
};

class Machine {
 public:
  Machine() {
    RemoveDrivesOfEndedProcesses();
    const std::string root = DRIVE_PREFIX + std::to_string(getpid());
    std::error_code failed;
    std::filesystem::remove_all(root, failed);
    if (std::filesystem::create_directory(root, failed)) root_ = root;
    platform::SetExitInterceptor([](int status) { throw ProgramEnded{status}; });
  }
  // The drive goes with the process where it ends through exit(); one left
  // by a process that ended otherwise (a crash, a run of single inputs) goes
  // at the next start.
  ~Machine() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // A fresh machine for one input; key waits beyond the script are
  // answered with Esc up to `presses` times, then the script ends.
  void Reset(int presses = 200) {
    if (root_.empty()) std::abort();  // no drive: nothing here could be trusted
    platform::ResetPlatform();
    platform::dos::SetDriveMap({root_, "", ""});
    platform::SetDisplay(nullptr);  // the screen array is enough: nobody looks
    keys_ = platform::ScriptedKeys(&clock_);
    // Every key wait is answered with Esc, a bounded number of times.
    presses_ = 0;
    keys_.SetOnEmpty([this, presses] {
      if (++presses_ > presses) return false;
      keys_.Logical(platform::LK_ESC);
      return true;
    });
    platform::SetKeySource(&keys_);
    platform::SetClock(&clock_);
  }
  platform::ScriptedKeys& Keys() { return keys_; }
  void Write(const std::string& name, const uint8_t* data, size_t size) {
    std::ofstream out(root_ + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) { Write(name, bytes.data(), bytes.size()); }

 private:
  static constexpr const char* DRIVE_PREFIX = "/tmp/wq-fuzz-";

  static void RemoveDrivesOfEndedProcesses() {
    std::error_code failed;
    const std::string prefix = std::filesystem::path(DRIVE_PREFIX).filename().string();
    for (const auto& entry : std::filesystem::directory_iterator("/tmp", failed)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) continue;
      const std::string digits = name.substr(prefix.size());
      if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
      const pid_t pid = static_cast<pid_t>(std::stol(digits));
      if (kill(pid, 0) != 0 && errno == ESRCH) std::filesystem::remove_all(entry.path(), failed);
    }
  }

  std::string root_;
  platform::FakeClock clock_;
  platform::ScriptedKeys keys_{&clock_};
  int presses_ = 0;
};

// Runs a reader; a script that ran out or a program that ended are normal
// outcomes for damaged input.
template <class F>
void Run(F f) {
  try {
    f();
  } catch (const platform::ScriptEnded&) {
  } catch (const ProgramEnded&) {
  }
}

}  // namespace fuzz
