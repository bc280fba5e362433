// The DMI engine's Basic Menu and Advance Menu on nk's shared menu layout: which items a
// board offers follows its class flags and PCID version, and the choices are routed to the
// item screens (inside the count protocol where an older-layout board needs it).
#pragma once

#include "nk/dmi/dmi_state.h"

namespace nk::dmi {

// Runs the Basic Menu until ESC (or until the program must end).
void RunMenus(DmiState& state);

}  // namespace nk::dmi
