// Everything a tool run reaches: the firmware, the console, standard output and the files
// of the current directory. A tool entry receives one and touches nothing else.
#pragma once

#include "common/console.h"
#include "common/files.h"
#include "common/firmware.h"

namespace pit {

struct Platform {
  Firmware& firmware;
  Console& console;
  StdOut& out;
  Files& files;
};

// The shape of every tool's entry: int NkMain(int argc, char** argv, Platform&).
using ToolEntry = int (*)(int argc, char** argv, Platform& platform);

}  // namespace pit
