#include "pcsim/firmware/block_move.h"

#include <array>
#include <vector>

#include "pcsim/bios.h"
#include "pcsim/little_endian.h"
#include "pcsim/machine.h"

namespace pcsim {

namespace {

constexpr uint32_t kSourceDescriptor = 16;
constexpr uint32_t kDestinationDescriptor = 24;

struct Descriptor {
  uint32_t base = 0;
  uint32_t limit = 0;
};

Descriptor ReadDescriptor(const uint8_t* d) {
  Descriptor out;
  out.limit = Get16(d);
  out.base = static_cast<uint32_t>(d[2]) | (static_cast<uint32_t>(d[3]) << 8) |
             (static_cast<uint32_t>(d[4]) << 16) | (static_cast<uint32_t>(d[7]) << 24);
  return out;
}

}  // namespace

void InstallBlockMove(Machine& machine) {
  BiosInterrupt(machine, kBlockMoveVector).FunctionAh(kBlockMoveAh, [&machine](pit::Regs& regs) {
    std::array<uint8_t, kBlockMoveGdtSize> gdt{};
    machine.memory().Read(RealAddress(regs.es, regs.si()), gdt.data(), kBlockMoveGdtSize);
    const Descriptor source = ReadDescriptor(gdt.data() + kSourceDescriptor);
    const Descriptor dest = ReadDescriptor(gdt.data() + kDestinationDescriptor);
    const uint32_t words = regs.cx();
    const uint32_t bytes = words * 2;
    if (words > kBlockMoveMaxWords ||
        (bytes > 0 && (bytes - 1 > source.limit || bytes - 1 > dest.limit)))
      return BiosFailure(kBlockMoveFault);
    std::vector<uint8_t> data(bytes);
    machine.memory().Read(source.base, data.data(), bytes);
    machine.memory().Write(dest.base, data.data(), bytes);
    return kBiosDone;
  });
}

}  // namespace pcsim
