// A fresh UUID for the block: eight rounds of a busy delay, a seed from the timer and two
// values of a 15-bit pseudo-random generator. No version or variant bits are set.
#pragma once

#include <cstdint>

#include "common/firmware.h"
#include "nk/flashblock/nk_state.h"

namespace nk {

inline constexpr uint16_t kTimerCounterPort = 0x40;  // channel 0, read without latching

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

// Fills the 16 UUID bytes of the work buffer; no commit.
void GenerateUuid(NkState& state, pit::Firmware& firmware);

}  // namespace nk
