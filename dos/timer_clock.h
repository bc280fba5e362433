// Waits and the run-time clock from the two timers of every PC: the BIOS tick count at
// 0040:006Ch (18.2 Hz, advanced by the timer interrupt) and counter 0 of the 8254 that
// drives it (1.193182 MHz, read latched). A wait adds up the counter's progress between
// polls; it also ends once enough whole ticks have passed, so a counter that runs in an
// unexpected mode, or polls held up by long interrupt handlers, make a wait longer,
// never shorter.
#pragma once

#include <cstdint>

namespace dos {

struct TimerSample {
  uint32_t ticks;  // BIOS tick count
  uint16_t count;  // counter 0, latched
};

inline constexpr uint32_t kTicksPerDay = 0x1800B0;  // the BIOS count goes back to 0 here
inline constexpr uint32_t kPitClocksPerMs = 1194;   // 1193.182, rounded up

class TimerWait {
 public:
  TimerWait(uint32_t ms, TimerSample start);
  // True once at least the wait's milliseconds have passed by `now` (polled in order).
  bool Over(TimerSample now);

 private:
  uint64_t clocks_needed_;
  uint32_t ticks_needed_;
  uint64_t clocks_ = 0;
  TimerSample start_;
  TimerSample last_;
};

// Ticks from `from` to `to`, across one midnight.
uint32_t TicksBetween(uint32_t from, uint32_t to);

// The run-time clock: milliseconds of BIOS ticks, going on across midnight.
class TickClock {
 public:
  uint32_t Ms(uint32_t ticks_now);

 private:
  bool started_ = false;
  uint32_t last_ = 0;
  uint32_t days_ = 0;
};

// One tick is 54.9254 ms (65536 counter clocks).
uint32_t TicksToMs(uint64_t ticks);

}  // namespace dos
