// Waits and the run-time clock of the DOS build, fed with timer readings.
#include <gtest/gtest.h>

#include <cstdint>

#include "dos/timer_clock.h"

namespace {

using dos::TimerSample;

// Counter 0 in mode 3 as the BIOS runs it: 65536 clocks a tick, counting down by two.
struct Pit {
  uint64_t clocks = 0;
  uint32_t first_tick = 1000;
  TimerSample Now() const {
    const auto ticks = static_cast<uint32_t>(first_tick + clocks / 65536);
    const auto in_half = static_cast<uint32_t>(clocks % 32768);
    return TimerSample{ticks, static_cast<uint16_t>(0x10000 - 2 * in_half)};
  }
};

// Polls every `step` clocks; the clocks that passed when the wait ended.
uint64_t WaitLasts(uint32_t ms, uint32_t step, Pit pit = {}) {
  const uint64_t start = pit.clocks;
  dos::TimerWait wait(ms, pit.Now());
  for (;;) {
    pit.clocks += step;
    if (wait.Over(pit.Now())) return pit.clocks - start;
    if (pit.clocks - start > 100000000) return 0;  // never ended
  }
}

constexpr double kClocksPerMs = 1193.182;

TEST(TimerWait, ShortWaitsLastTheirMillisecondsFromTheCounter) {
  for (const uint32_t ms : {1u, 5u, 27u, 100u, 1000u}) {
    const uint64_t lasted = WaitLasts(ms, 7);
    EXPECT_GE(lasted, ms * kClocksPerMs) << ms << " ms";
    EXPECT_LE(lasted, ms * kClocksPerMs * 1.001 + 8) << ms << " ms";
  }
}

TEST(TimerWait, CounterWrapBetweenPollsCounts) {
  Pit pit;
  pit.clocks = 32768 - 3;  // three clocks before the count starts over
  const uint64_t lasted = WaitLasts(2, 5, pit);
  EXPECT_GE(lasted, 2 * kClocksPerMs);
  EXPECT_LE(lasted, 2 * kClocksPerMs + 8);
}

TEST(TimerWait, StoppedCounterFallsBackOnWholeTicks) {
  // A counter that reads the same every time (another mode, or polls a whole
  // half-period apart): only the BIOS ticks tell the time, and the wait still lasts.
  for (const uint32_t ms : {1u, 54u, 55u, 300u}) {
    dos::TimerWait wait(ms, TimerSample{500, 0x1234});
    uint32_t tick = 500;
    while (!wait.Over(TimerSample{tick, 0x1234})) ++tick;
    EXPECT_GE((tick - 500 - 1) * 54.9254, ms) << ms << " ms: a partial first tick does not count";
    EXPECT_LE(tick - 500, ms / 54 + 2) << ms << " ms";
  }
}

TEST(TimerWait, WaitGoesOnAcrossMidnight) {
  dos::TimerWait wait(200, TimerSample{dos::kTicksPerDay - 2, 0});
  EXPECT_FALSE(wait.Over(TimerSample{dos::kTicksPerDay - 1, 0}));
  EXPECT_FALSE(wait.Over(TimerSample{1, 0}));
  EXPECT_TRUE(wait.Over(TimerSample{4, 0}));
  EXPECT_EQ(dos::TicksBetween(dos::kTicksPerDay - 2, 3), 5u);
}

TEST(TickClock, MillisecondsOfTicksKeepRisingAcrossMidnight) {
  EXPECT_EQ(dos::TicksToMs(0), 0u);
  EXPECT_NEAR(dos::TicksToMs(18), 988.66, 1.0);
  EXPECT_NEAR(dos::TicksToMs(dos::kTicksPerDay), 86400000.0, 86400000.0 * 0.0001);
  dos::TickClock clock;
  const uint32_t before = clock.Ms(dos::kTicksPerDay - 1);
  const uint32_t after = clock.Ms(2);
  EXPECT_NEAR(after - before, 3 * 54.9254, 1.0);
}

}  // namespace
