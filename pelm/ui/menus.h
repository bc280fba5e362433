// PELM's interactive screens (the design's module UI): the banner, the Basic and Advance Menus,
// the item screens with their editors and save questions, and the start-up revision repair.
#pragma once

#include <cstdint>

#include "common/platform.h"
#include "pelm/ui/screen.h"

namespace pelm {

struct PelmState;

// The banner at the top of the Basic Menu, the Advance Menu and the error screen, written
// from the cursor on: two short lines, the version line and the three ownership lines.
void vShowBanner(pit::Console& console, const MenuBanner& banner);

// Runs the menus until the operator leaves them; returns the program's exit status.
int RunPelmMenus(PelmState& state, pit::Platform& platform, const MenuBanner& banner = {});

// The start-up repair: the Platform Revision screen, opened because the stored revision was
// not accepted. True once the operator has stored a revision that the board accepts (the
// caller repeats the platform lookup, read and check); false when the operator left with Esc
// before that: the screen has been cleared and the program ends with exit status 0.
bool vPlatformRevisionRepair(PelmState& state);

}  // namespace pelm
