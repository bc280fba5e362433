#include "nk/flashblock/uuid.h"

namespace nk {

namespace {
static_assert(kUuidLength == kUuid.width);

// Counts a 16-bit counter from 0 up to FFFFh; volatile so the count is really done.
void CountToFFFF(pit::Firmware& /*firmware*/) {
  volatile uint16_t counter = 0;
  while (counter != 0xFFFF) counter = static_cast<uint16_t>(counter + 1);
}
}  // namespace

void GenerateUuid(NkState& state, pit::Firmware& firmware) {
  uint8_t uuid[kUuidLength];
  GenerateUuidBytes(firmware, CountToFFFF, uuid);
  uint8_t* field = state.Field(kUuid);
  for (size_t i = 0; i < kUuidLength; ++i) field[i] = uuid[i];
}

}  // namespace nk
