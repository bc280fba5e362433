// The PCID of the item holder: the old feature values packed into the old PCID or DMI
// string (aOldDMIString) and taken back out, its checksum, and the checks of the new one.
#pragma once

#include <cstdint>

#include "common/items.h"
#include "common/pcid.h"

namespace pit {

// Pack old checksum, old Platform Revision and old feature characters into positions
// 2-24 of the old PCID, "00" in 23-24. Positions 0-1 are kept.
void SyncPCIDData(ProductItems& items);

// Unpack positions 2-22 of the old PCID into the old checksum, revision and features.
void vUpdatePCIDItem(ProductItems& items);

// Pack the old revision and the DMI string's features into positions 2-17 of the old
// string; positions 18-25 become zero bytes.
void SyncDMIStringData(ProductItems& items);

// Unpack positions 2-17 of the old DMI string into the old revision and features.
void vUpdateDMIStringItem(ProductItems& items);

// Compute the checksum of the old PCID and write its two digits into aNewChecksum,
// aOldChecksum and positions 2-3 of the old PCID. Returns it, for the storage image's
// own copies.
uint8_t vChecksumCtrl(ProductItems& items);

// Check the new PCID / the new DMI string (aNewDMIString).
int vCheckPCIDStringItem(const ProductItems& items);
int vCheckDMIStringItem(const ProductItems& items);

// aComparePCID = the old PCID with positions 2 and 3 replaced by "0".
void vBuildComparePCID(ProductItems& items);

}  // namespace pit
