// The two usage pages of /? (the read-outs, then the settings), which list the lines the
// board's class flags call for.
#pragma once

#include <cstdint>

#include "common/platform.h"
#include "nk/dmi/dmi_state.h"

namespace nk::dmi {

// Page 1, "Press any key to continue...", a key, a cleared screen, page 2; on standard
// output. No-WWAN boards leave out the U, I and G lines; the Wallpaper line follows the
// layout (and group 1), and a board of neither layout has none.
void PrintUsagePages(pit::Platform& platform, const ClassFlags& flags, uint8_t group);

}  // namespace nk::dmi
