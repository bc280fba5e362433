// The DMI engine of nk: the product information in the SMBIOS structures, reached through
// the PnP BIOS, for boards without the flash block. Entered with nk's unchanged arguments.
#pragma once

#include "common/platform.h"

namespace nk {

// Runs the DMI engine and returns the program's exit status: 0 when the engine returns
// (whatever it reports), or the status with which the engine itself ends the program.
int RunDmiEngine(int argc, char** argv, pit::Platform& platform);

}  // namespace nk
