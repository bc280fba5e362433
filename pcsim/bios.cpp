/*
 * Wraps each BIOS handler so that its returned status ends up in the carry flag and AH, and writes
 * ROM bytes only after a range check.
 */
#include "pcsim/bios.h"

#include "pcsim/machine.h"

namespace pcsim {

namespace {
constexpr uint16_t kWholeAx = 0xFFFF;
constexpr uint16_t kAhOnly = 0xFF00;
}  // namespace

void BiosInterrupt::Register(uint16_t ax, uint16_t mask, BiosHandler handler) {
  machine_.RegisterInterrupt(vector_, ax, mask, [handler = std::move(handler)](pit::Regs& regs) {
    const BiosStatus status = handler(regs);
    regs.carry = status.carry;
    // AH is set last, so a value the handler left there is lost while AL survives.
    regs.set_ah(status.ah);
  });
}

void BiosInterrupt::Function(uint16_t ax, BiosHandler handler) {
  Register(ax, kWholeAx, std::move(handler));
}

void BiosInterrupt::FunctionAh(uint8_t ah, BiosHandler handler) {
  // 87h becomes 8700h; the mask leaves AL out of the match.
  Register(static_cast<uint16_t>(ah << 8), kAhOnly, std::move(handler));
}

bool InBiosRom(uint32_t address, uint64_t size) {
  // The end is summed in 64 bits so that an address near FFFFFFFFh does not wrap.
  return address >= kBiosRomBase && uint64_t{address} + size <= uint64_t{kBiosRomBase} + kBiosRomSize;
}

void PlaceInBiosRom(Machine& machine, uint32_t address, std::span<const uint8_t> bytes,
                    const std::string& what) {
  if (!InBiosRom(address, bytes.size())) throw MachineError(what + " outside F0000h-FFFFFh");
  machine.memory().Write(address, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace pcsim
