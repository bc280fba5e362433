// The interactive side: the Basic Menu and, through it, the Advance and Special menus.
#pragma once

#include "lorq707/lorq707_state.h"

namespace lorq707 {

// Runs the menus until Esc on the Basic Menu; returns the exit status (0).
int RunMenus(Lorq707State& s);

}  // namespace lorq707
