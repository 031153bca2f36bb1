#include "platform/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/process.h"
#include "terminal_internal.h"

namespace platform {
namespace {

constexpr int ESCAPE_DELAY_MS = 25;

struct TerminalState {
  SCREEN* screen = nullptr;
  FILE* tty = nullptr;  // /dev/tty when it could be opened
  std::unique_ptr<TerminalDisplay> display;
  std::unique_ptr<TerminalKeySource> keys;
};

TerminalState* g_state = nullptr;

// Box drawing and the PC's glyphs need a UTF-8 character type; a user
// without any locale set still has a UTF-8 terminal in practice.
void ChooseLocale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

int KeyCodeOf(const char* capability) {
  const char* s = tigetstr(capability);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return -1;
  int code = key_defined(s);
  return code > 0 ? code : -1;
}

// The keypad is decoded from its bytes, never from the codes a terminal's
// description gives some of its keys (ka1, kc2, kpZRO, kpDOT, kent...): a
// description names some keys and not others, and the same key would type
// under one TERM and do nothing under another. The corner and centre codes
// go whatever their bytes (some descriptions give them the sequences a key
// sends with Num Lock off, which the decoder knows); so does whatever code
// the library has for an application-keypad sequence.
void ReadKeypadFromBytes() {
  for (int code : {KEY_A1, KEY_A3, KEY_B2, KEY_C1, KEY_C3}) keyok(code, FALSE);
  char sequence[] = {'\x1b', 'O', '\0', '\0'};
  for (int final_byte = 0x40; final_byte <= 0x7E; ++final_byte) {
    if (!IsKeypadFinal(final_byte)) continue;
    sequence[2] = static_cast<char>(final_byte);
    const int code = key_defined(sequence);
    if (code > 0) keyok(code, FALSE);
  }
}

void CloseTty(FILE* tty) {
  if (tty != nullptr) std::fclose(tty);
}

void RestoreAtExit() {
  // Returning from main (or std::exit elsewhere) leaves the same way
  // ExitProcess does; after ExitProcess both are no-ops.
  RestoreTerminal();
  FlushHeldStdout();
}

}  // namespace

bool StartTerminal(std::string* error) {
  if (g_state != nullptr) return true;
  ChooseLocale();
  std::fflush(stdout);

  // The screen goes to the terminal even when standard output is
  // redirected, so that output can be kept for the file.
  FILE* tty = nullptr;
  int fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0) {
    tty = fdopen(fd, "r+");
    if (tty == nullptr) close(fd);
  }
  FILE* out = tty != nullptr ? tty : stdout;
  FILE* in = tty != nullptr ? tty : stdin;
  SaveTerminalMode(fileno(out));

  SCREEN* screen = newterm(nullptr, out, in);
  if (screen == nullptr) {
    CloseTty(tty);
    if (error) {
      const char* term = std::getenv("TERM");
      *error = std::string("Cannot use this terminal (TERM=") + (term ? term : "") + ").";
    }
    return false;
  }
  set_term(screen);

  int rows = 0, cols = 0;
  getmaxyx(stdscr, rows, cols);
  if (rows < MIN_TERMINAL_ROWS || cols < MIN_TERMINAL_COLS) {
    endwin();
    delscreen(screen);
    CloseTty(tty);
    if (error) {
      char text[160];
      std::snprintf(text, sizeof text,
                    "This program needs a terminal of at least %d columns and %d rows; "
                    "this one has %d x %d.",
                    MIN_TERMINAL_COLS, MIN_TERMINAL_ROWS, cols, rows);
      *error = text;
    }
    return false;
  }

  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  ReadKeypadFromBytes();
  set_escdelay(ESCAPE_DELAY_MS);
  if (has_colors()) start_color();

  ExtendedKeyCodes extended;
  extended.ctrl_pgup = KeyCodeOf("kPRV5");
  extended.ctrl_pgdn = KeyCodeOf("kNXT5");

  g_state = new TerminalState;
  g_state->screen = screen;
  g_state->tty = tty;
  g_state->display = std::make_unique<TerminalDisplay>();
  g_state->keys = std::make_unique<TerminalKeySource>(*g_state->display, extended, fileno(in));
  SetDisplay(g_state->display.get());
  SetKeySource(g_state->keys.get());

  InstallSignalRestore();
  SetTerminalRestore([] { StopTerminal(); });
  SetStdoutHeld(true);
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    std::atexit(RestoreAtExit);
    at_exit_registered = true;
  }
  g_state->display->Invalidate();
  return true;
}

void StartTerminalOrExit() {
  std::string error;
  if (StartTerminal(&error)) return;
  std::fprintf(stderr, "%s\n", error.c_str());
  ExitProcess(1);
}

void StopTerminal() {
  if (g_state == nullptr) return;
  TerminalState* state = g_state;
  g_state = nullptr;
  RemoveSignalRestore();
  if (CurrentDisplay() == state->display.get()) SetDisplay(nullptr);
  if (CurrentKeySource() == state->keys.get()) SetKeySource(nullptr);
  endwin();
  delscreen(state->screen);
  CloseTty(state->tty);
  delete state;
  SetTerminalRestore(nullptr);
  SetStdoutHeld(false);
  FlushHeldStdout();
}

bool TerminalRunning() { return g_state != nullptr; }

}  // namespace platform
