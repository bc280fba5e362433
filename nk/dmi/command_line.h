// The DMI engine's options (argument 1), tested in their order; matching compares only the
// option's characters from the start of the argument.
#pragma once

#include "nk/dmi/dmi_state.h"

namespace nk::dmi {

enum class CommandResult : uint8_t { kDone, kRunMenus };

// Handles the option; kRunMenus when there is none (no argument) or after /SetZNVer.
CommandResult RunCommandLine(DmiState& state, int argc, char** argv);

}  // namespace nk::dmi
