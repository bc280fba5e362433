/*
 * Turns a window offset into a physical address, applies the A20 mask, and only then looks for the
 * block there.
 */
#include "pcsim/devices/flash_window.h"

namespace pcsim {

uint8_t FlashWindow::Read8(uint32_t offset) {
  uint32_t address = base_ + offset;
  if (!(a20_.value() & kA20GateBit)) address &= ~kA20AddressBit;  // the gate masks bit 20
  if (address < block_address_ || address - block_address_ >= block_.size()) return 0xFF;
  return block_.At(address - block_address_);
}

}  // namespace pcsim
