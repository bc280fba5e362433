// BIOS functions of a board, written the way their register contracts read: a function is
// registered under the AX (or AH) that selects it, its handler takes the registers and
// returns the status the BIOS convention puts in the carry flag and AH, and buffers are
// named by real-mode segment:offset register pairs. Also: bytes a firmware image places in
// the BIOS ROM segment (signatures, entry-point structures, PnP headers).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "common/firmware.h"

namespace pcsim {

class Machine;

// Carry clear and AH = 00h, or carry set and AH = a status code.
struct BiosStatus {
  bool carry = false;
  uint8_t ah = 0;
};
inline constexpr BiosStatus kBiosDone{};
constexpr BiosStatus BiosFailure(uint8_t status) { return {true, status}; }

// Sets the registers' result values and returns the status; every other register comes
// back as the handler left it.
using BiosHandler = std::function<BiosStatus(pit::Regs&)>;

// The functions of one software interrupt. A function registered later takes precedence
// over an earlier one that matches the same AX; an AX no function matches gets carry set
// and AH = 86h (the machine's answer for an unsupported function).
class BiosInterrupt {
 public:
  BiosInterrupt(Machine& machine, uint8_t vector) : machine_(machine), vector_(vector) {}
  // Selected by the whole of AX (AX=6901h).
  void Function(uint16_t ax, BiosHandler handler);
  // Selected by AH alone (AH=87h, whatever AL holds).
  void FunctionAh(uint8_t ah, BiosHandler handler);

 private:
  void Register(uint16_t ax, uint16_t mask, BiosHandler handler);
  Machine& machine_;
  uint8_t vector_;
};

// The linear address of a real-mode segment:offset pair (BX:DI, ES:SI, DS:SI ...).
constexpr uint32_t RealAddress(uint16_t segment, uint16_t offset) {
  return (uint32_t{segment} << 4) + offset;
}

// True when `size` bytes at `address` lie inside the BIOS ROM segment F0000h-FFFFFh.
bool InBiosRom(uint32_t address, uint64_t size);
// Writes `bytes` into the BIOS ROM at `address`; MachineError "<what> outside
// F0000h-FFFFFh" when they do not fit there.
void PlaceInBiosRom(Machine& machine, uint32_t address, std::span<const uint8_t> bytes,
                    const std::string& what);

}  // namespace pcsim
