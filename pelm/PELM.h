// PELM: program entry and command line. Start-up (platform identification, path in use,
// platform class), one command chosen by the number of command-line words, shutdown.
#pragma once

#include "common/platform.h"

// Runs PELM once with the DOS command line; returns the exit status.
int PelmMain(int argc, char** argv, pit::Platform& platform);
