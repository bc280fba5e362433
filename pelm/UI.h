// PELM's interactive screens: the banner, the Basic and Advance Menus, the item screens with
// their editors and save questions, and the start-up platform-revision repair.
#pragma once

#include "common/platform.h"

namespace pelm {

struct PelmState;

// Runs the menus until the operator leaves them; returns the program's exit status.
int RunPelmMenus(PelmState& state, pit::Platform& platform);

}  // namespace pelm
