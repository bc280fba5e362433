// The UUID generator both engines of nk use: eight rounds, each a short busy delay, a seed
// from the timer's counter and two values of a 15-bit pseudo-random generator. No version
// or variant bits are set. The engines differ only in the delay before each seeding.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/firmware.h"

namespace nk {

inline constexpr uint16_t kTimerCounterPort = 0x40;  // channel 0, read without latching
inline constexpr size_t kUuidLength = 16;

// The linear congruential generator of the DOS C run-time libraries (x = x * 22695477 + 1,
// result bits 16-30): 15-bit values 0 to 7FFFh.
class CrtRandom {
 public:
  static constexpr uint32_t kMultiplier = 22695477u;
  static constexpr uint32_t kIncrement = 1u;
  static constexpr uint16_t kMax = 0x7FFF;

  void Seed(uint32_t seed) { state_ = seed; }
  uint16_t Next() {
    state_ = state_ * kMultiplier + kIncrement;
    return static_cast<uint16_t>((state_ >> 16) & kMax);
  }

 private:
  uint32_t state_ = 1;
};

// The busy delay before each seeding.
using UuidDelay = void (*)(pit::Firmware& firmware);

// Fills `uuid` with 16 fresh bytes: round i gives bytes 2i and 2i + 1.
void GenerateUuidBytes(pit::Firmware& firmware, UuidDelay delay, uint8_t (&uuid)[kUuidLength]);

}  // namespace nk
