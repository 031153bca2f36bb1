/*
 * Serves the time of day, tick counts and waits from one replaceable clock. SetClock swaps the
 * clock behind the free functions here, and null brings back the system clock. The pointer is not
 * owned, so a clock must outlive its use.
 */
#include "platform/clock.h"

#include <time.h>

#include <cerrno>

#include "platform/screen.h"

namespace platform {
namespace {

SystemClock g_system_clock;
Clock* g_clock = &g_system_clock;

}  // namespace

void SetClock(Clock* clock) { g_clock = clock ? clock : &g_system_clock; }
Clock& CurrentClock() { return *g_clock; }

int64_t SystemClock::MillisecondsOfDay() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  time_t secs = ts.tv_sec;
  tm local{};
  localtime_r(&secs, &local);
  return (static_cast<int64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 +
         ts.tv_nsec / 1000000;
}

int64_t SystemClock::MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void SystemClock::SleepMs(int64_t ms) {
  if (ms <= 0) return;
  timespec req{static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000000)};
  // nanosleep puts the time left into req, so a sleep cut short by a signal goes on for the rest.
  while (nanosleep(&req, &req) != 0 && errno == EINTR) {
  }
}

TimeOfDay GetTimeOfDay() {
  int64_t ms = g_clock->MillisecondsOfDay();
  TimeOfDay t;
  t.hour = static_cast<int>(ms / 3600000);
  t.minute = static_cast<int>(ms / 60000 % 60);
  t.second = static_cast<int>(ms / 1000 % 60);
  t.hundredths = static_cast<int>(ms / 10 % 100);
  return t;
}

uint32_t TicksFromMilliseconds(int64_t ms_of_day) {
  constexpr int64_t DAY_MS = 24LL * 3600 * 1000;
  ms_of_day %= DAY_MS;
  // A negative time wraps into the day before: -1000 ms becomes 86399000.
  if (ms_of_day < 0) ms_of_day += DAY_MS;
  // Multiplied before the division: 43200000 ms gives half of TICKS_PER_DAY, where dividing first
  // would give 0.
  return static_cast<uint32_t>(ms_of_day * TICKS_PER_DAY / DAY_MS);
}

uint32_t GetTickCount() { return TicksFromMilliseconds(g_clock->MillisecondsOfDay()); }

// Whatever the program shows for the time of a wait must be on the screen
// before the wait starts.
void WaitMilliseconds(int64_t ms) {
  FlushScreen();
  g_clock->SleepMs(ms);
}
void WaitSeconds(int seconds) { WaitMilliseconds(static_cast<int64_t>(seconds) * 1000); }

}  // namespace platform
