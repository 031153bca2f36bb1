// The plain console: standard output and standard input, with single keys
// from a terminal.
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/process.h"

namespace platform {
namespace {

constexpr std::array<int, 4> RESTORED_ON = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

termios g_saved_mode{};
volatile sig_atomic_t g_mode_changed = 0;
std::array<struct sigaction, RESTORED_ON.size()> g_previous{};
std::string g_pending;  // bytes of a terminal read not yet given out as keys

extern "C" void RestoreModeOnSignal(int sig) {
  if (g_mode_changed) {
    g_mode_changed = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_mode);
  }
  // The handler was reset on entry: this ends the process as the signal would.
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, sig);
  sigprocmask(SIG_UNBLOCK, &self, nullptr);
  raise(sig);
}

void RestoreMode() {
  if (!g_mode_changed) return;
  g_mode_changed = 0;
  for (size_t i = 0; i < RESTORED_ON.size(); ++i) sigaction(RESTORED_ON[i], &g_previous[i], nullptr);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved_mode);
  g_pending.clear();
}

// Keys without Enter and without the terminal's echo (the echo is ours, so
// that it goes where standard output goes); Ctrl-C still interrupts.
void EnterKeyMode() {
  if (g_mode_changed) return;
  if (tcgetattr(STDIN_FILENO, &g_saved_mode) != 0) return;
  termios mode = g_saved_mode;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  struct sigaction action {};
  action.sa_handler = RestoreModeOnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (size_t i = 0; i < RESTORED_ON.size(); ++i) sigaction(RESTORED_ON[i], &action, &g_previous[i]);
  g_mode_changed = 1;
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &mode) != 0) {
    RestoreMode();
    return;
  }
  SetTerminalRestore(RestoreMode);
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    std::atexit([] { RestoreTerminal(); });
    at_exit_registered = true;
  }
}

// Reads at least one byte; false at the end of input or on a read error.
bool ReadMore(std::string& into, size_t most) {
  std::array<char, 64> buffer{};
  while (true) {
    ssize_t got = ::read(STDIN_FILENO, buffer.data(), std::min(most, buffer.size()));
    if (got > 0) {
      into.append(buffer.data(), static_cast<size_t>(got));
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

// How many bytes of `bytes` the key at their start takes: an escape
// sequence (an arrow, a function key, Alt with a key) or a UTF-8 character
// is one key.
size_t KeyLength(const std::string& bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  size_t length = 1;
  if (lead == 0x1b && bytes.size() > 1) {
    if (bytes[1] == '[') {
      length = 2;
      while (length < bytes.size() && (bytes[length] < 0x40 || bytes[length] > 0x7e)) ++length;
      ++length;  // the final byte
    } else {
      length = bytes[1] == 'O' ? 3 : 2;
    }
  } else if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  return std::min(length, bytes.size());
}

int ReadTerminalKey() {
  EnterKeyMode();
  if (g_pending.empty() && !ReadMore(g_pending, 64)) return END_OF_INPUT;
  const auto key = static_cast<unsigned char>(g_pending[0]);
  g_pending.erase(0, KeyLength(g_pending));
  return key;
}

int ReadByteKey() {
  std::string byte;
  if (!ReadMore(byte, 1)) return END_OF_INPUT;
  return static_cast<unsigned char>(byte[0]);
}

}  // namespace

void PlainConsoleWrite(std::string_view text) {
  PrintStdout(text);
  std::fflush(stdout);
}

int PlainConsoleReadKey() {
  std::fflush(stdout);
  int key = isatty(STDIN_FILENO) ? ReadTerminalKey() : ReadByteKey();
  if (key >= 0x20 && key < 0x7f) {
    const char echo = static_cast<char>(key);
    PlainConsoleWrite(std::string_view(&echo, 1));
  }
  return key;
}

}  // namespace platform
