// The writes of the items that are more than one field: the Platform Revision where the
// board keeps it, the CTO Localization Code inside OEM string 2 and the e-Star Logo inside
// OEM string 4. The command line's settings and the item screens both use them.
#pragma once

#include <cstdint>

#include "nk/dmi/dmi_state.h"

namespace nk::dmi {

// No-WWAN boards: the third digit into the high nibble of chassis byte 0Fh, then the first
// two into byte 10h (hex digits; a character that is none counts 0). Other boards: OEM
// string 5 = the three characters and two zero bytes (older layout: the count protocol).
uint16_t WriteRevision(DmiState& state, const char* value);

// OEM string 2 = "LOC#" and the first three characters (zero bytes where the value is
// shorter).
uint16_t WriteCto(DmiState& state, const char* value);

// OEM string 4 written back whole with its character 27 = `c`; a shorter string is filled
// with "0" up to the 30 characters of a version-5 PCID string.
uint16_t WriteEStar(DmiState& state, char c);

}  // namespace nk::dmi
