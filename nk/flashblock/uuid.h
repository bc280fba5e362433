// A fresh UUID for the block, from nk's UUID generator with the flash-block engine's delay:
// a 16-bit counter counted from 0 up to FFFFh before each seeding.
#pragma once

#include "common/firmware.h"
#include "nk/flashblock/nk_state.h"
#include "nk/uuid_generator.h"

namespace nk {

// Fills the 16 UUID bytes of the work buffer; no commit.
void GenerateUuid(NkState& state, pit::Firmware& firmware);

}  // namespace nk
