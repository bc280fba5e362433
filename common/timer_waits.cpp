/*
 * Times short waits by polling hardware ports through Firmware. The refresh waits count level
 * changes of a single bit. The counter 2 functions are used in order: StartTimer2 loads the
 * counter, CountTimer2Lows samples it through ReadTimer2, and StopTimer2 closes the gate.
 */
#include "common/timer_waits.h"

namespace pit {

namespace {

bool RefreshLevel(Firmware& firmware) {
  return (firmware.In8(kSystemControlPortB) & kRefreshToggleBit) != 0;
}

}  // namespace

bool WaitRefreshToggles(Firmware& firmware, uint32_t toggles) {
  bool level = RefreshLevel(firmware);
  for (uint32_t counted = 0; counted < toggles; ++counted) {
    // The read budget starts afresh for each change, so a long wait fails only when one level
    // lasts kRefreshReadsPerToggle reads.
    uint32_t reads = 0;
    while (RefreshLevel(firmware) == level)
      if (++reads == kRefreshReadsPerToggle) return false;
    level = !level;
  }
  return true;
}

bool WaitMsByRefresh(Firmware& firmware, uint32_t ms) {
  // 10 ms asks for 670 changes.
  return WaitRefreshToggles(firmware, ms * kRefreshTogglesPerMs);
}

void StartTimer2(Firmware& firmware, uint16_t divisor) {
  // The port is read first so that its other bits are written back as they were.
  firmware.Out8(kSystemControlPortB,
                static_cast<uint8_t>(firmware.In8(kSystemControlPortB) | kTimer2GateBit));
  firmware.Out8(kTimerModePort, kTimer2SquareWave);
  firmware.Out8(kTimer2Port, static_cast<uint8_t>(divisor & 0xFF));
  firmware.Out8(kTimer2Port, static_cast<uint8_t>(divisor >> 8));
}

uint16_t ReadTimer2(Firmware& firmware) {
  const uint8_t low = firmware.In8(kTimer2Port);
  const uint8_t high = firmware.In8(kTimer2Port);
  return static_cast<uint16_t>(low | high << 8);
}

void StopTimer2(Firmware& firmware) {
  const uint8_t bits = kTimer2GateBit | kSpeakerDataBit;
  firmware.Out8(kSystemControlPortB,
                static_cast<uint8_t>(firmware.In8(kSystemControlPortB) & ~bits));
}

bool CountTimer2Lows(Firmware& firmware, uint16_t threshold, uint32_t tally, uint32_t maxReadings) {
  // Low readings need not be consecutive; a tally of 0 succeeds without a reading.
  uint32_t lows = 0;
  for (uint32_t n = 0; n < maxReadings && lows < tally; ++n)
    if (ReadTimer2(firmware) <= threshold) ++lows;
  return lows >= tally;
}

}  // namespace pit
