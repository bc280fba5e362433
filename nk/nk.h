// nk: the product-information tool of the flash-block and DMI boards.
#pragma once

#include "common/platform.h"

// Finds the product-information block and runs the flash-block engine on it, or hands the
// unchanged arguments to the DMI engine when there is none. Returns the exit status.
int NkMain(int argc, char** argv, pit::Platform& platform);
