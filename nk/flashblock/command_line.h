// The flash-block engine's command line: option matching in the fixed test order, the item
// options with their result codes, the /G and /S forms and the version options.
#pragma once

#include <cstdint>

#include "common/platform.h"
#include "nk/flashblock/nk_state.h"
#include "nk/nk_texts.h"

namespace nk {

// Handles argument 1 (with 2 and 3) on a found block whose PCID has been rebuilt, and
// returns the exit status. Runs the Basic Menu when no option applies and after /SetZNVer.
int RunFlashBlockCommandLine(NkState& state, pit::Platform& platform, int argc, char** argv);

}  // namespace nk
