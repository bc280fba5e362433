// Tavimo: the system-board configuration utility. Shows, programs, saves and restores the
// identity of one notebook (model name, serial number, asset tag, UUID and the board's own
// items) through the BIOS's OEM INT 15h services, in plain lines on standard output.
#pragma once

#include "common/platform.h"

// The program entry: at most one argument is used, and of it only the second character.
int TavimoMain(int argc, char** argv, pit::Platform& platform);
