// The BIOS block move, INT 15h AH=87h: copies CX 16-bit words between two physical
// addresses named by the source and destination descriptors of a GDT at ES:SI (bytes 16
// and 24; each limit, 24-bit base in bytes 2-4 and the upper base byte in byte 7). The
// copy goes through the machine's memory map, so conventional memory, the BIOS ROM and
// extended memory all serve as source or destination. A generic BIOS service: board
// builders that offer it call InstallBlockMove.
#pragma once

#include <cstdint>

namespace pcsim {

class Machine;

inline constexpr uint8_t kBlockMoveVector = 0x15;
inline constexpr uint8_t kBlockMoveAh = 0x87;
inline constexpr uint32_t kBlockMoveMaxWords = 0x8000;  // 64 KiB per call
inline constexpr uint32_t kBlockMoveGdtSize = 48;       // six descriptors
// Status in AH: 0 done; carry set with 02h (the exception a real BIOS reports when a
// descriptor limit or the word count is exceeded).
inline constexpr uint8_t kBlockMoveOk = 0x00;
inline constexpr uint8_t kBlockMoveFault = 0x02;

void InstallBlockMove(Machine& machine);

}  // namespace pcsim
