// Waits that count hardware events instead of asking the firmware: changes of the refresh
// toggle (port 61h bit 4) and readings of timer counter 2 (ports 42h/43h, gated by port 61h
// bit 0). Each is bounded by a number of port reads, so a timer that stands still cannot
// hang a tool; each tells whether it ended before its bound.
#pragma once

#include <cstdint>

#include "common/firmware.h"

namespace pit {

inline constexpr uint16_t kSystemControlPortB = 0x61;
inline constexpr uint8_t kTimer2GateBit = 0x01;
inline constexpr uint8_t kSpeakerDataBit = 0x02;
inline constexpr uint8_t kRefreshToggleBit = 0x10;
inline constexpr uint16_t kTimer2Port = 0x42;
inline constexpr uint16_t kTimerModePort = 0x43;
// Counter 2, low byte then high byte, mode 3 (square wave), binary.
inline constexpr uint8_t kTimer2SquareWave = 0xB6;

// The refresh toggle changes about every 15 microseconds: 67 changes make a millisecond.
inline constexpr uint32_t kRefreshTogglesPerMs = 67;
// Port reads allowed for one change before the toggle counts as standing still. A change
// takes some 15 reads of an ISA port; 1000 leave ample room.
inline constexpr uint32_t kRefreshReadsPerToggle = 1000;

// Counts `toggles` changes of port 61h bit 4. False when the bit stood still for
// kRefreshReadsPerToggle reads.
bool WaitRefreshToggles(Firmware& firmware, uint32_t toggles);

// About `ms` milliseconds by the refresh toggle.
bool WaitMsByRefresh(Firmware& firmware, uint32_t ms);

// Counter 2 as a free-running square wave: gate on (61h bit 0 set), mode 3 programmed and
// `divisor` loaded low byte first.
void StartTimer2(Firmware& firmware, uint16_t divisor);

// The current count of counter 2: two reads of 42h, low byte then high byte.
uint16_t ReadTimer2(Firmware& firmware);

// Gate and speaker data off again (61h bits 0 and 1 cleared).
void StopTimer2(Firmware& firmware);

// Reads counter 2 until `tally` readings have been at or below `threshold`, at most
// `maxReadings` readings. False when the bound ran out.
bool CountTimer2Lows(Firmware& firmware, uint16_t threshold, uint32_t tally, uint32_t maxReadings);

}  // namespace pit
