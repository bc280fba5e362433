// The flash-block engine's command line: option matching in the fixed test order, the item
// options with their result codes, the /G and /S forms and the version options.
#pragma once

#include <cstdint>

#include "common/platform.h"
#include "nk/flashblock/nk_state.h"

namespace nk {

// Result codes of the item options; the code is also the exit status.
inline constexpr int kResultSuccess = 0;
inline constexpr int kResultPcidInvalid = 2;
inline constexpr int kResultSerialNumberFails = 3;
inline constexpr int kResultModelFails = 4;
inline constexpr int kResultSkuNumberFails = 5;
inline constexpr int kResultCtNumberFails = 7;
inline constexpr int kResultReadOut = 255;  // prints nothing

// The text of a result code 0 to 7 (printed without a newline); nullptr for others.
const char* ResultText(int code);

// Handles argument 1 (with 2 and 3) on a found block whose PCID has been rebuilt, and
// returns the exit status. Runs the Basic Menu when no option applies and after /SetZNVer.
int RunFlashBlockCommandLine(NkState& state, pit::Platform& platform, int argc, char** argv);

}  // namespace nk
