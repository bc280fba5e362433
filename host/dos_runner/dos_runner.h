// A DOS program on a pcsim machine. A real x86 CPU emulator (Unicorn) runs the program in
// 16-bit real mode, flat real mode included, and everything it reaches is the machine's or
// the runner's own small DOS and BIOS:
// - memory: conventional memory (vector table, BIOS data area with its tick count,
//   environment, PSP, the program), the text video memory, and every region of the
//   machine's memory map at its address (BIOS ROM, extended memory, the board's windows;
//   unmapped addresses read FFh, as on the machine);
// - ports: the machine's I/O map; an OUT to an SMI command port is the machine's soft SMI
//   with the registers the program loaded; port 92h (fast A20) where the board has none;
// - software interrupts: INT 10h and 16h the host console (bios_console), INT 21h the DOS
//   functions of the run-time (dos_services); INT 15h, 1Ah and every vector the board
//   registers functions of go to the board's BIOS;
// - far calls into the machine's firmware entry points (the PnP BIOS), served there and
//   returned from with the result in AX.
// Anything else the program uses (an interrupt or function, a port nobody claims, an
// instruction, a jump to where no code is) ends the run with a message naming it and
// CS:IP; so does a program that runs past its bound of instructions or machine time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/console.h"
#include "host/dos_runner/mz_executable.h"
#include "host/posix_files.h"
#include "host/screen_console.h"

namespace pcsim {
class Machine;
}

namespace dos_runner {

// Exit statuses of a run the runner ended (beside the host glue's 111 and 112).
inline constexpr int kExitNotProvided = 113;
inline constexpr int kExitRunaway = 114;

struct RunLimits {
  // Blocks of instructions (straight runs up to a jump) the program may execute; at a
  // terminal the count starts again at every keyboard call, so a menu may wait for a key.
  uint64_t blocks = 1'000'000'000;
  // Time on the machine's clock.
  uint64_t machine_ns = uint64_t{3600} * 1'000'000'000;
};

// What the program reaches besides the machine.
struct ProgramConsole {
  host::ScreenConsole& console;
  pit::StdOut& out;  // DOS handle 1
  host::PosixFiles& files;
  int error_fd;      // DOS handle 2
  bool terminal;     // keys from a terminal
};

struct RunOutcome {
  enum class End { kExited, kNotProvided, kRunaway };
  End end = End::kExited;
  int status = 0;       // the program's exit status, else kExitNotProvided or kExitRunaway
  std::string message;  // for the runner's ends: what, and where
};

// Loads `exe` into the machine's conventional memory as DOS would start it as
// `program_path` ("C:\NK.EXE") with `args`, and runs it to its end. The machine's run has
// been started. What the console or the machine throw comes through (host::InputEnded,
// pcsim::MachineError); an executable that cannot be loaded is a std::runtime_error.
RunOutcome RunProgram(pcsim::Machine& machine, const MzExecutable& exe, const std::string& program_path,
                      const std::vector<std::string>& args, const ProgramConsole& console,
                      const RunLimits& limits = {});

}  // namespace dos_runner
