#include <curses.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <csignal>

#include "terminal_internal.h"

namespace platform {

static_assert(NC_KEY_DOWN == KEY_DOWN && NC_KEY_UP == KEY_UP && NC_KEY_LEFT == KEY_LEFT &&
              NC_KEY_RIGHT == KEY_RIGHT && NC_KEY_HOME == KEY_HOME &&
              NC_KEY_BACKSPACE == KEY_BACKSPACE && NC_KEY_F0 == KEY_F0 && NC_KEY_DC == KEY_DC &&
              NC_KEY_IC == KEY_IC && NC_KEY_NPAGE == KEY_NPAGE && NC_KEY_PPAGE == KEY_PPAGE &&
              NC_KEY_ENTER == KEY_ENTER && NC_KEY_BTAB == KEY_BTAB && NC_KEY_END == KEY_END);

namespace {

constexpr int ESCAPE = 0x1B;

using SteadyClock = std::chrono::steady_clock;

int MsUntil(SteadyClock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

TerminalKeySource::TerminalKeySource(TerminalDisplay& display, ExtendedKeyCodes extended,
                                     int input_fd)
    : display_(display), extended_(extended), input_fd_(input_fd) {}

std::optional<TerminalKeySource::RawKey> TerminalKeySource::ReadRaw(int timeout_ms) {
  if (pending_) {
    RawKey k = *pending_;
    pending_.reset();
    return k;
  }
  wtimeout(stdscr, timeout_ms);
  wint_t ch = 0;
  errno = 0;
  int rc = wget_wch(stdscr, &ch);
  if (rc == ERR) return std::nullopt;
  return RawKey{static_cast<int>(ch), rc == KEY_CODE_YES};
}

// wget_wch also fails at once when the terminal has gone (hang-up without
// the signal, e.g. the pty closed); waiting again would spin. End the
// process as a hang-up does.
void TerminalKeySource::CheckInputLost() {
  if (errno == EINTR) return;
  pollfd p{input_fd_, POLLIN, 0};
  if (poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) raise(SIGHUP);
}

// After an Esc: a character already waiting came within the escape delay.
// "[" or "O" starts a sequence the terminal library did not know, read
// whole here; any other character is Alt with it. Another Esc or a
// function key is a key of its own.
std::optional<Key> TerminalKeySource::DecodeAfterEscape() {
  std::optional<RawKey> next = ReadRaw(0);
  if (!next) return BindKey(PhysicalKey{ESCAPE, false, false}, extended_);
  if (next->function_key || next->code == ESCAPE) {
    pending_ = next;
    return BindKey(PhysicalKey{ESCAPE, false, false}, extended_);
  }
  if (!EscapeSequence::Starts(next->code)) {
    return BindKey(PhysicalKey{next->code, false, true}, extended_);
  }
  EscapeSequence sequence(next->code);
  for (;;) {
    std::optional<RawKey> part = ReadRaw(ESCAPE_SEQUENCE_GAP_MS);
    if (!part) return std::nullopt;  // cut short: nothing to type
    if (part->function_key) {
      pending_ = part;
      return std::nullopt;
    }
    switch (sequence.Feed(part->code)) {
      case EscapeSequence::Step::MORE:
        continue;
      case EscapeSequence::Step::DONE:
        return sequence.Bound();
      case EscapeSequence::Step::BROKEN:
        pending_ = part;
        return std::nullopt;
    }
  }
}

std::optional<Key> TerminalKeySource::Decode(int timeout_ms) {
  const bool forever = timeout_ms < 0;
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(forever ? 0 : timeout_ms);
  for (;;) {
    const int wait = forever ? -1 : MsUntil(deadline);
    const auto started = SteadyClock::now();
    std::optional<RawKey> raw = ReadRaw(wait);
    if (!raw) {
      if (wait == 0) return std::nullopt;
      if (forever || SteadyClock::now() - started < std::chrono::milliseconds(wait)) {
        CheckInputLost();
      }
      if (!forever && MsUntil(deadline) == 0) return std::nullopt;
      continue;
    }
    if (raw->function_key && raw->code == KEY_RESIZE) {
      display_.Repaint();
      continue;
    }
    std::optional<Key> bound;
    if (!raw->function_key && raw->code == ESCAPE) {
      bound = DecodeAfterEscape();
    } else {
      bound = BindKey(PhysicalKey{raw->code, raw->function_key, false}, extended_);
    }
    if (!bound) continue;
    if (bound->Is(LK_REDRAW)) {
      display_.Repaint();
      continue;
    }
    // While the terminal is too small the screen cannot be seen: a key
    // pressed then would act on a form nobody sees.
    if (display_.TooSmall()) continue;
    return bound;
  }
}

std::optional<Key> TerminalKeySource::ReadKey(int timeout_ms) {
  if (ready_) {
    std::optional<Key> k = ready_;
    ready_.reset();
    return k;
  }
  return Decode(timeout_ms);
}

void TerminalKeySource::DiscardTypeAhead() {
  flushinp();  // the library's queue and the terminal's input both
  pending_.reset();
  ready_.reset();
}

bool TerminalKeySource::KeyWaiting() {
  if (!ready_) ready_ = Decode(0);
  return ready_.has_value();
}

}  // namespace platform
