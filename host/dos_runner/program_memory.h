// Conventional memory as DOS leaves it for a program it starts: the interrupt vector table
// (every vector on a stub of the runner's resident code, "INT n; IRET", through which the
// runner serves the call), the BIOS data area of a PC in 80 x 25 colour text mode, the
// environment with the program's path, the program segment prefix with the command tail,
// and the load module with its relocations applied.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/dos_runner/mz_executable.h"

namespace dos_runner {

inline constexpr uint16_t kStubSegment = 0x0070;
inline constexpr uint32_t kStubSize = 3;
inline constexpr uint32_t kStubArea = 256 * kStubSize;
inline constexpr uint16_t kEnvironmentSegment = 0x00A0;
inline constexpr uint16_t kPspSegment = 0x00F0;
inline constexpr uint16_t kLoadSegment = kPspSegment + 0x10;  // the load module follows the PSP
inline constexpr uint16_t kMemoryTopSegment = 0xA000;         // 640 KiB
inline constexpr size_t kMaxTailLength = 126;

constexpr uint32_t StubAddress(uint8_t vector) { return (uint32_t{kStubSegment} << 4) + vector * kStubSize; }
constexpr bool InStubArea(uint32_t linear) {
  return linear >= StubAddress(0) && linear < StubAddress(0) + kStubArea;
}

// The command tail DOS hands the program for `args`: a blank before each argument, an
// argument with blanks or tabs in double quotes (the DOS start-up splits it so). nullopt
// with the reason in `error` when the arguments cannot be passed: longer than 126
// characters, or an argument holding a double quote or a CR.
std::optional<std::string> CommandTail(const std::vector<std::string>& args, std::string& error);

struct StartRegisters {
  uint16_t cs, ip, ss, sp, ds, es;
};

// False with the reason in `error` when `exe` needs more conventional memory than a
// program gets.
bool FitsConventionalMemory(const MzExecutable& exe, std::string& error);

// Lays out `memory` (the 640 KiB of conventional memory) for `exe`: vector table, BIOS data
// area, environment, PSP with `tail`, load module. `program_path` is the path the program
// finds after its environment ("C:\NK.EXE"). nullopt with `error` when the program needs
// more memory than there is.
std::optional<StartRegisters> LoadProgram(std::span<uint8_t> memory, const MzExecutable& exe,
                                          const std::string& program_path, const std::string& tail,
                                          std::string& error);

// The BIOS tick count at 0040:006Ch (18.2 Hz, since midnight) for `ns` nanoseconds of the
// machine's clock, and the midnight flag at 0040:0070h when a midnight lies between
// `start_ns` and `ns`.
void SetTickCount(std::span<uint8_t> memory, uint64_t start_ns, uint64_t ns);

}  // namespace dos_runner
