#include <curses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/process.h"
#include "terminal_internal.h"

namespace platform {
namespace {

constexpr std::array<int, 4> RESTORED_ON = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

int g_tty_fd = -1;
termios g_saved_mode{};
bool g_have_mode = false;
// What endwin would send: attributes off, cursor shown, keypad local, the
// normal screen back. Ends any sequence a signal cut off halfway first.
std::array<char, 512> g_restore{};
size_t g_restore_len = 0;
std::array<struct sigaction, RESTORED_ON.size()> g_previous{};
volatile sig_atomic_t g_live = 0;

void AppendCapability(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return;
  size_t n = std::strlen(s);
  if (g_restore_len + n > g_restore.size()) return;
  std::memcpy(g_restore.data() + g_restore_len, s, n);
  g_restore_len += n;
}

void AppendText(const char* s) {
  size_t n = std::strlen(s);
  if (g_restore_len + n > g_restore.size()) return;
  std::memcpy(g_restore.data() + g_restore_len, s, n);
  g_restore_len += n;
}

void WriteAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += w;
    n -= static_cast<size_t>(w);
  }
}

extern "C" void OnFatalSignal(int sig) {
  if (g_live) {
    g_live = 0;
    WriteAll(g_tty_fd, g_restore.data(), g_restore_len);
    if (g_have_mode) tcsetattr(g_tty_fd, TCSADRAIN, &g_saved_mode);
    // Held output is only changed with these signals blocked, so it is
    // whole here.
    std::string_view held = HeldStdout();
    WriteAll(STDOUT_FILENO, held.data(), held.size());
  }
  // The handler was reset on entry: this ends the process as the signal would.
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, sig);
  sigprocmask(SIG_UNBLOCK, &self, nullptr);
  raise(sig);
}

}  // namespace

void SaveTerminalMode(int tty_fd) {
  g_tty_fd = tty_fd;
  g_have_mode = tcgetattr(tty_fd, &g_saved_mode) == 0;
}

void InstallSignalRestore() {
  g_restore_len = 0;
  AppendText("\x18");  // CAN
  AppendCapability("sgr0");
  AppendCapability("cnorm");
  AppendCapability("rmkx");
  const char* rmcup = tigetstr("rmcup");
  if (rmcup == nullptr || rmcup == reinterpret_cast<const char*>(-1)) {
    AppendText("\r\n");  // no alternate screen: start the held text on a new line
  } else {
    AppendCapability("rmcup");
  }
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : RESTORED_ON) sigaddset(&action.sa_mask, sig);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (size_t i = 0; i < RESTORED_ON.size(); ++i) {
    sigaction(RESTORED_ON[i], &action, &g_previous[i]);
  }
  g_live = 1;
}

void RemoveSignalRestore() {
  if (!g_live) return;
  g_live = 0;
  for (size_t i = 0; i < RESTORED_ON.size(); ++i) {
    sigaction(RESTORED_ON[i], &g_previous[i], nullptr);
  }
}

}  // namespace platform
