// PELM's interactive screens: the banner, the Basic and Advance Menus, the item screens with
// their editors and save questions, and the start-up platform-revision repair.
#pragma once

#include "common/platform.h"

namespace pelm {

struct PelmState;

// Runs the menus until the operator leaves them; returns the program's exit status.
int RunPelmMenus(PelmState& state, pit::Platform& platform);

// The start-up repair: the Platform Revision screen, opened because the stored revision was
// not accepted. True once the operator has stored a valid revision (the caller repeats the
// platform lookup, read and check); false when the operator left with Esc before that: the
// screen has been cleared and the program ends with exit status 0.
bool vPlatformRevisionRepair(PelmState& state);

}  // namespace pelm
