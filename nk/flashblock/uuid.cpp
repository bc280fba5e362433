#include "nk/flashblock/uuid.h"

namespace nk {

namespace {
constexpr uint8_t kUuidRounds = 8;
constexpr uint8_t kBytesPerRound = 2;
constexpr uint16_t kByteMask = 0xFF;
static_assert(kUuidRounds * kBytesPerRound == kUuid.width);

// Counts a 16-bit counter from 0 up to FFFFh; volatile so the count is really done.
void BusyDelay() {
  volatile uint16_t counter = 0;
  while (counter != 0xFFFF) counter = static_cast<uint16_t>(counter + 1);
}
}  // namespace

void GenerateUuid(NkState& state, pit::Firmware& firmware) {
  uint8_t* uuid = state.Field(kUuid);
  CrtRandom random;
  for (uint8_t round = 0; round < kUuidRounds; ++round) {
    BusyDelay();
    random.Seed(firmware.In8(kTimerCounterPort));
    uuid[round * kBytesPerRound] = static_cast<uint8_t>(random.Next() & kByteMask);
    uuid[round * kBytesPerRound + 1] = static_cast<uint8_t>(random.Next() & kByteMask);
  }
}

}  // namespace nk
