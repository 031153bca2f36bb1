#include "platform/process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console.h"

namespace platform {
namespace {

std::function<void(int)>& ExitInterceptor() {
  static std::function<void(int)> interceptor;
  return interceptor;
}

std::function<void()>& RestoreHook() {
  static std::function<void()> hook;
  return hook;
}

std::string& Held() {
  static std::string held;
  return held;
}

bool g_held = false;
bool g_exiting = false;

// The terminal's signal handlers write the held text out; keep them away
// while the buffer is being changed.
class HeldBufferGuard {
 public:
  HeldBufferGuard() {
    sigset_t block;
    sigemptyset(&block);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&block, sig);
    sigprocmask(SIG_BLOCK, &block, &old_);
  }
  ~HeldBufferGuard() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  HeldBufferGuard(const HeldBufferGuard&) = delete;
  HeldBufferGuard& operator=(const HeldBufferGuard&) = delete;

 private:
  sigset_t old_;
};

}  // namespace

void SetExitInterceptor(std::function<void(int)> interceptor) {
  ExitInterceptor() = std::move(interceptor);
}

void ExitProcess(int status) {
  if (ExitInterceptor()) {
    ExitInterceptor()(status);  // expected to throw
    std::abort();
  }
  // A restore hook or an atexit routine that exits again must not run the
  // whole sequence a second time.
  if (g_exiting) {
    FlushHeldStdout();
    std::_Exit(status);
  }
  g_exiting = true;
  RestoreTerminal();
  FlushHeldStdout();
  std::exit(status);
}

void SetTerminalRestore(std::function<void()> restore) { RestoreHook() = std::move(restore); }

void RestoreTerminal() {
  // Taken out before it runs, so a second call (or one from inside) is a no-op.
  std::function<void()> hook = std::move(RestoreHook());
  RestoreHook() = nullptr;
  if (hook) hook();
}

void PrintStdout(std::string_view text) {
  if (!g_held) {
    // What was held back comes first, so the order of the texts is kept.
    FlushHeldStdout();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return;
  }
  {
    HeldBufferGuard guard;
    Held().append(text);
  }
  ConsoleWrite(text);
}

void SetStdoutHeld(bool held) { g_held = held; }

std::string_view HeldStdout() { return Held(); }

void FlushHeldStdout() {
  HeldBufferGuard guard;
  std::string& held = Held();
  if (held.empty()) return;
  std::fwrite(held.data(), 1, held.size(), stdout);
  std::fflush(stdout);
  held.clear();
}

}  // namespace platform
