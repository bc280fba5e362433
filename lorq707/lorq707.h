// lorq707: the product-information tool of the INT 15h area boards.
#pragma once

#include "common/platform.h"

// Reads both BIOS areas, identifies the board, then runs one command-line option or the
// menus. Returns the exit status.
int Lorq707Main(int argc, char** argv, pit::Platform& platform);
