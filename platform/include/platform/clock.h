// The clock: time of day, the PC's 18.2 Hz tick count, and waits.
#pragma once
#include <cstdint>

namespace platform {

// Ticks in a day: the BIOS count wraps to 0 at midnight.
constexpr uint32_t TICKS_PER_DAY = 0x1800B0;

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since midnight, local time.
  virtual int64_t MillisecondsOfDay() = 0;
  // A count that only goes forward, in milliseconds.
  virtual int64_t MonotonicMs() = 0;
  virtual void SleepMs(int64_t ms) = 0;
};

void SetClock(Clock* clock);
Clock& CurrentClock();

TimeOfDay GetTimeOfDay();
// BIOS tick count, 0 .. TICKS_PER_DAY-1.
uint32_t GetTickCount();
uint32_t TicksFromMilliseconds(int64_t ms_of_day);
void WaitMilliseconds(int64_t ms);
void WaitSeconds(int seconds);

class SystemClock : public Clock {
 public:
  int64_t MillisecondsOfDay() override;
  int64_t MonotonicMs() override;
  void SleepMs(int64_t ms) override;
};

// A clock that moves only when told to (and when slept on).
class FakeClock : public Clock {
 public:
  explicit FakeClock(int64_t ms_of_day = 9 * 3600 * 1000) : ms_of_day_(ms_of_day) {}
  int64_t MillisecondsOfDay() override { return ms_of_day_ % (24LL * 3600 * 1000); }
  int64_t MonotonicMs() override { return monotonic_; }
  void SleepMs(int64_t ms) override {
    if (ms > 0) slept_ += ms;
    Advance(ms);
  }
  void Advance(int64_t ms) {
    if (ms > 0) {
      ms_of_day_ += ms;
      monotonic_ += ms;
    }
  }
  int64_t TotalSlept() const { return slept_; }

 private:
  int64_t ms_of_day_;
  int64_t monotonic_ = 0;
  int64_t slept_ = 0;
};

}  // namespace platform
