// The PCID text of the block: built from the item bytes, applied back to them, and the
// engine's own check of a typed PCID.
#pragma once

#include "common/platform.h"
#include "nk/flashblock/nk_state.h"

namespace nk {

// Where CheckPcid's messages appear: column 22 of row 1, inside the input line's bracket.
inline constexpr int kPcidMessageColumn = 22;
inline constexpr int kPcidMessageRow = 1;

// Rebuilds positions 0-24 of the PCID text from the PCID version and the item bytes
// (values above 15 become spaces), "00" in 23-24, then the checksum into 2-3. The 25
// characters are also left in the edit line.
void BuildPcid(NkState& state);

// Takes the stored PCID text as it is, whatever its version: the PCID version becomes the
// two-digit value of positions 0-1, and positions 4-22 go into the item bytes (a character
// that is no hex digit counts 20h). Positions 2, 3, 23 and 24 are not read.
void ApplyPcid(NkState& state);

// Checks the first 25 characters of the edit line (zero-filled after the first zero byte):
// version from position 1 alone, checksum from version 3 on (fields two positions later),
// then the range tests the version calls for. On a failure the message is shown when
// `showMessages` is set, one key press is awaited in both forms, and false comes back.
// A valid text sets the PCID version to the value of position 1; a refused text leaves it.
bool CheckPcid(NkState& state, pit::Platform& platform, bool showMessages);

}  // namespace nk
