// The flash-block engine's menus: the Basic Menu, the hidden Advance Menu and the item
// screens, all working on the state's work buffer and committing every accepted edit.
#pragma once

#include "common/platform.h"
#include "nk/flashblock/nk_state.h"

namespace nk {

// Runs the Basic Menu until ESC and returns the exit status (0, or kExitCannotOpenFile
// when a save file cannot be written).
int RunBasicMenu(NkState& state, pit::Platform& platform);

}  // namespace nk
