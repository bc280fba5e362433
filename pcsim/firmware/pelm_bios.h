// The BIOS product-information service of the PELM notebooks on INT 15h, this simulator's
// side of its register contract (the tool keeps its own; the firmware-contract tests hold
// the two together through the call log). Every buffer is named by BX (segment) : DI.
//   6901h  detection: BX, CX = the query words -> DX, BX, CX = the answer words
//   6902h  read CX bytes of the block (at most 256) to BX:DI
//   6903h  write CX bytes from BX:DI into the block
//   6906h  write CX bytes (at most 8) from BX:DI as the Warranty Start Date of the block
// A detection with other query words is refused as an unknown function would be.
#pragma once

#include <cstdint>

namespace pcsim {

class Machine;
class SpiFlash;

namespace pelm_bios {

inline constexpr uint8_t kVector = 0x15;
inline constexpr uint16_t kDetect = 0x6901;
inline constexpr uint16_t kReadBlock = 0x6902;
inline constexpr uint16_t kWriteBlock = 0x6903;
inline constexpr uint16_t kWriteWarrantyDate = 0x6906;

// The detection words spell "PI" "15" (query) and "OK" "PE" "LM" (answer) in ASCII.
inline constexpr uint16_t kQueryBx = 0x5049;
inline constexpr uint16_t kQueryCx = 0x3135;
inline constexpr uint16_t kAnswerDx = 0x4F4B;
inline constexpr uint16_t kAnswerBx = 0x5045;
inline constexpr uint16_t kAnswerCx = 0x4C4D;

inline constexpr uint16_t kWarrantyDateBytes = 8;

// The service over the block at `block_address` of `flash`.
void Install(Machine& machine, SpiFlash& flash, uint32_t block_address);

}  // namespace pelm_bios
}  // namespace pcsim
