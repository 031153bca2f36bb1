// The critical-error vector, and the test hook that fails host operations.
#include <cerrno>
#include <utility>

#include "dos_internal.h"
#include "platform/process.h"

namespace platform::dos {
namespace {

// Keeps the critical-error handler and the test hooks in file-wide variables that ResetCritical
// puts back to their defaults. RaiseCriticalError asks the handler for a reply, then ends the
// program or reports failure. Injected runs ahead of host calls, shows them to the observer and
// lets the fault hook fail them.
CriticalErrorHandler g_handler;
bool g_in_handler = false;
int g_last_code = 0;
ExitFunction g_exit = &platform::ExitProcess;
FaultHook g_fault;
OperationObserver g_observer;

// Clears the re-entry flag however the handler is left (an Abort caught by
// a test unwinds through here).
class HandlerScope {
 public:
  HandlerScope() { g_in_handler = true; }
  ~HandlerScope() { g_in_handler = false; }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
};

constexpr int ABORT_EXIT_STATUS = 3;

}  // namespace

void InstallCriticalErrorHandler(CriticalErrorHandler handler) { g_handler = std::move(handler); }

const CriticalErrorHandler& InstalledCriticalErrorHandler() { return g_handler; }

int LastCriticalErrorCode() { return g_last_code; }

int RaiseCriticalError(uint16_t device_error_word, uint16_t error_code, const std::string& device) {
  // A fault raised while the handler is still running fails at once, so the handler is never
  // entered a second time from within itself.
  if (!g_handler || g_in_handler) return ERR_FAIL_ON_CRITICAL;
  CriticalReply reply;
  {
    HandlerScope scope;
    reply = g_handler(device_error_word, error_code, device);
  }
  g_last_code = reply.code;
  // The scope has closed, so the re-entry flag is already clear here. If the exit function
  // returns, the caller gets the ordinary failure.
  if (reply.action == CriticalAction::Abort) g_exit(ABORT_EXIT_STATUS);
  return ERR_FAIL_ON_CRITICAL;
}

void SetCriticalAbortExit(ExitFunction exit_function) {
  g_exit = exit_function ? exit_function : &platform::ExitProcess;
}

void SetFaultInjection(FaultHook hook) { g_fault = std::move(hook); }

void SetOperationObserver(OperationObserver observer) { g_observer = std::move(observer); }

namespace internal {

bool Injected(FaultPoint point, const std::string& host_path) {
  if (g_observer) g_observer(FileOperation{point, host_path});
  if (!g_fault) return false;
  int err = g_fault(point);
  if (err == 0) return false;
  // The hook's value becomes errno, so a hook that returns EIO sends the caller down the path of a
  // real EIO.
  errno = err;
  return true;
}

void ResetCritical() {
  g_handler = nullptr;
  g_in_handler = false;
  g_last_code = 0;
  g_exit = &platform::ExitProcess;
  g_fault = nullptr;
  g_observer = nullptr;
}

}  // namespace internal
}  // namespace platform::dos
