#include "pcsim/devices/flash_window.h"

#include "pcsim/machine.h"

namespace pcsim {

namespace {
constexpr uint64_t kWindowEnd = uint64_t{1} << 32;
}  // namespace

FlashWindow::FlashWindow(Machine& machine, const NvArea& block, const LatchPort& a20, const Properties& properties)
    : block_(block), a20_(a20), base_(properties.base), block_address_(properties.block_address) {
  machine.memory().Map(base_, static_cast<uint32_t>(kWindowEnd - base_), this, "flash window");
}

uint8_t FlashWindow::Read8(uint32_t offset) {
  uint32_t address = base_ + offset;
  if (!(a20_.value() & kA20GateBit)) address &= ~kA20AddressBit;  // the gate masks bit 20
  if (address < block_address_ || address - block_address_ >= block_.size()) return 0xFF;
  return block_.At(address - block_address_);
}

}  // namespace pcsim
