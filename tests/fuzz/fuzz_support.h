// What the reader fuzz targets share: a drive in a temporary directory, the
// memory display with keys that always answer Esc, and an exit that
// returns to the target instead of ending the process.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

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
    char tmpl[] = "/tmp/wq-fuzz-XXXXXX";
    root_ = mkdtemp(tmpl) ? tmpl : "/tmp";
    platform::SetExitInterceptor([](int status) { throw ProgramEnded{status}; });
  }
  // A fresh machine for one input.
  void Reset() {
    platform::ResetPlatform();
    platform::dos::SetDriveMap({root_, "", ""});
    platform::SetDisplay(&display_);
    keys_ = platform::ScriptedKeys(&clock_);
    // Every key wait is answered with Esc, a bounded number of times.
    presses_ = 0;
    keys_.SetOnEmpty([this] {
      if (++presses_ > 200) return false;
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
  std::string root_;
  platform::MemoryDisplay display_;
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
