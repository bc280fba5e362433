/*
 * Builds a UUID two bytes at a time, with one generator that is reseeded before each pair.
 */
#include "nk/uuid_generator.h"

namespace nk {

namespace {
constexpr uint8_t kUuidRounds = 8;
constexpr uint8_t kBytesPerRound = 2;
constexpr uint16_t kByteMask = 0xFF;
static_assert(kUuidRounds * kBytesPerRound == kUuidLength);
}  // namespace

void GenerateUuidBytes(pit::Firmware& firmware, UuidDelay delay, uint8_t (&uuid)[kUuidLength]) {
  CrtRandom random;
  for (uint8_t round = 0; round < kUuidRounds; ++round) {
    delay(firmware);
    // Seeding replaces the generator's whole state, so a pair depends on this counter reading
    // alone.
    random.Seed(firmware.In8(kTimerCounterPort));
    uuid[round * kBytesPerRound] = static_cast<uint8_t>(random.Next() & kByteMask);
    uuid[round * kBytesPerRound + 1] = static_cast<uint8_t>(random.Next() & kByteMask);
  }
}

}  // namespace nk
