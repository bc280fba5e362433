// The progress display of a block write, shared by both flash paths: a bar of full blocks,
// a turning bar and the percentage on one row, then the keys typed meanwhile.
#pragma once

#include "pelm/pelm_state.h"

namespace pelm {

// Progress display: 50 steps of a full block at column 12 + i of `row`, a turning bar at
// column 63 and the percentage at column 65, 2 ms a step, then "100 %" and 100 ms.
inline constexpr int kProgressRow = 14;
void vShowProgress(PelmState& s, int row);
// After the display: read a waiting key and, unless it was Enter, one more; white text.
void vProgressKeys(PelmState& s);

}  // namespace pelm
