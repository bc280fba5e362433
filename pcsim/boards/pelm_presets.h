// Presets of the PELM board family, one board of every row of PELM's platform table:
// the baseboard product name spells the platform ID, the block holds a Platform Revision
// that the row's revision group accepts, the flash address and the LAN root port are the
// row's. Added to the family by pelm_board.cpp.
#pragma once

#include <vector>

#include "pcsim/board.h"

namespace pcsim {

std::vector<Preset> PelmPlatformPresets();

}  // namespace pcsim
