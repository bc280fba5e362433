// Platform identification: the platform ID from the SMBIOS baseboard name, the lookup in
// the platform table (flash address, name, LAN root port; K417 through EC RAM on the
// embedded-controller path), and the revision check that derives the platform class from
// the Platform Revision stored in the block.
#pragma once

#include <cstdint>

#include "pelm/pelm_state.h"
#include "pelm/platform_table.h"

namespace pelm {

// Start-up step 1: platform ID and revision 0, then the ID spelled by the baseboard
// product name (0 when the SMBIOS lookup fails).
void vReadPlatformID(PelmState& s);

// Start-up step 4: the table row of wPlatformID sets Addr2-Addr0, wPlatformName and
// bLanRootPort. An ID outside the table on the embedded-controller path reads EC RAM 7Eh:
// 17h makes the board the second Mel Varro ID named "K417"; otherwise (and always with the
// BIOS service) the board is unknown: ID 0, revision 0, "UNKNOWN", class FFh.
void vLookupPlatform(PelmState& s);

// Steps 1 to 4 in their order: the ID, the service detection, the EC drain (without the
// service) and the lookup.
void vIdentifyPlatform(PelmState& s);

// The revision group of the current platform (kNone for an unknown board).
RevisionGroup CurrentRevisionGroup(const PelmState& s);

// Loads aOldPlatformRevision from image offsets 117-119, applies the group's rules, sets
// wPlatformRevision and returns the result (0 not accepted, 1-4 accepted).
int vCheckPlatformRevisionCmd(PelmState& s);

// Reads the block through the path in use, runs vCheckPlatformRevisionCmd, keeps the
// result in revisionErrflag and, for an accepted revision, sets the class of its rule.
int vCheckPlatformRevisionFun(PelmState& s);

// The start-up check before the menus: as vCheckPlatformRevisionFun; when the revision is
// not accepted, `repair` (the Platform Revision screen) lets the operator store a valid
// one and the result is 0 (the caller repeats the lookup, read and check), or
// kRevisionRepairAbandoned when the operator left the screen first (the program ends with
// exit status 0).
inline constexpr int kRevisionRepairAbandoned = -1;
using RevisionRepair = bool (*)(PelmState& s);
int vCheckPlatformRevision(PelmState& s, RevisionRepair repair);

}  // namespace pelm
