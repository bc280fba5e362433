#include "dos/dos_console.h"
#include "dos/dos_files.h"
#include "dos/dos_firmware.h"
#include "dos/program.h"

namespace dos {

// In the data segment rather than on the stack, which the tool keeps for itself.
int RunTool(pit::ToolEntry entry, int argc, char** argv) {
  static DosFirmware firmware;
  static DosConsole console;
  static DosStdOut out;
  static DosFiles files;
  pit::Platform platform{firmware, console, out, files};
  return entry(argc, argv, platform) & 0xFF;
}

}  // namespace dos
