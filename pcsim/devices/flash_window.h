// The flash window of a board below 4 GiB as far as the product-information block goes:
// the window reads the stored block at its address and FFh everywhere else. Reads pass the
// A20 gate (port 92h, bit 1): with the gate off, address bit 20 reads as 0, as on a PC.
// The window is read-only; the firmware writes the flash by its own service.
#pragma once

#include <cstdint>

#include "pcsim/devices/latch_port.h"
#include "pcsim/memory_map.h"
#include "pcsim/nv_area.h"

namespace pcsim {

class Machine;

inline constexpr uint16_t kA20GatePort = 0x92;
inline constexpr uint8_t kA20GateBit = 0x02;

class FlashWindow : public MemoryRegion {
 public:
  struct Properties {
    uint32_t base = 0;           // the window runs from here to 4 GiB
    uint32_t block_address = 0;  // where the block shows
  };
  // Maps itself; shows `block` (what the firmware commits shows at once) behind the A20 gate
  // `a20`.
  FlashWindow(Machine& machine, const NvArea& block, const LatchPort& a20, const Properties& properties);

  uint8_t Read8(uint32_t offset) override;
  void Read(uint32_t offset, uint8_t* out, uint32_t length) override;
  void Write8(uint32_t, uint8_t) override {}

 private:
  // The address a window offset reads, past the gate.
  uint32_t Gated(uint32_t offset) const {
    const uint32_t address = base_ + offset;
    return a20_.value() & kA20GateBit ? address : address & ~kA20AddressBit;  // the gate masks bit 20
  }

  static constexpr uint32_t kA20AddressBit = 1u << 20;
  const NvArea& block_;
  const LatchPort& a20_;
  uint32_t base_;
  uint32_t block_address_;
};

}  // namespace pcsim
