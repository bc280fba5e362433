// Start-up of PELM before a command: platform identification and path in use, the platform
// class from the stored revision (with the operator's repair before the menus), and the
// screen and keyboard-interface set-up.
#pragma once

#include "pelm/command_line_state.h"

namespace pelm {

// Start-up steps 1 to 8 for a run with `words` command-line words. False when the operator
// left the start-up revision repair with Esc (the program ends with status 0).
bool vStartUp(PelmCommandLine& run, int words);

}  // namespace pelm
