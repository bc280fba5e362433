// The BIOS family check of the two family-check boards: finds the DMI 2.0 entry point
// ("_DMI_") in the BIOS area, follows the low word of its structure-table address into
// segment F000h and looks 36 bytes on, at eight positions, for the family code "41KQ"
// followed by "U" or "T". Found means the board carries the older BIOS family.
#pragma once

#include "common/firmware.h"

namespace tavimo {

bool FindOlderBiosFamily(pit::Firmware& firmware);

}  // namespace tavimo
