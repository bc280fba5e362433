#include "dos/timer_clock.h"

namespace dos {

namespace {
// Whole ticks that cover `ms` for certain: ms / 54 is at least ms / 54.9254, and the first
// tick may come at once after the start.
constexpr uint32_t kWholeTickMs = 54;
constexpr uint32_t kTicksForAPartialFirst = 2;
}  // namespace

TimerWait::TimerWait(uint32_t ms, TimerSample start)
    : clocks_needed_(uint64_t{ms} * kPitClocksPerMs),
      ticks_needed_(ms / kWholeTickMs + kTicksForAPartialFirst),
      start_(start),
      last_(start) {}

bool TimerWait::Over(TimerSample now) {
  // The BIOS runs counter 0 in mode 3, where it counts down by two per clock.
  clocks_ += static_cast<uint16_t>(last_.count - now.count) / 2u;
  last_ = now;
  return clocks_ >= clocks_needed_ || TicksBetween(start_.ticks, now.ticks) >= ticks_needed_;
}

uint32_t TicksBetween(uint32_t from, uint32_t to) {
  return to >= from ? to - from : to + kTicksPerDay - from;
}

uint32_t TicksToMs(uint64_t ticks) {
  // 54 + 59/64 ms per tick: within 0.01 % of 54.9254.
  return static_cast<uint32_t>(ticks * 54 + ((ticks * 59) >> 6));
}

uint32_t TickClock::Ms(uint32_t ticks_now) {
  if (started_ && ticks_now < last_) ++days_;
  started_ = true;
  last_ = ticks_now;
  return TicksToMs(uint64_t{days_} * kTicksPerDay + ticks_now);
}

}  // namespace dos
