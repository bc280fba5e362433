// The program side of the DOS start-up. Every DOS executable of the project defines
// DosProgramMain; the start-up calls it with the arguments of the command tail and ends
// the program with its result as the exit status (low byte).
#pragma once

#include "common/platform.h"

extern "C" int DosProgramMain(int argc, char** argv);

namespace dos {

// A tool's run on the real machine: the DOS firmware, console, standard output and files
// of the current directory in one Platform, handed to `entry`.
int RunTool(pit::ToolEntry entry, int argc, char** argv);

// Ends the program now with `status`, as the end of DosProgramMain does.
[[noreturn]] void Exit(int status);

}  // namespace dos
