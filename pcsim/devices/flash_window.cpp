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
  const uint32_t address = Gated(offset);
  if (address < block_address_ || address - block_address_ >= block_.size()) return 0xFF;
  return block_.At(address - block_address_);
}

// nk probes the window a word at a time: a run that lies on one side of the block, within
// one 1 MiB (so the gate masks every byte of it alike), is answered without a call a byte.
void FlashWindow::Read(uint32_t offset, uint8_t* out, uint32_t length) {
  const uint32_t first = Gated(offset);
  const uint64_t end = uint64_t{first} + length;
  if ((first >> 20) != ((end - 1) >> 20)) return ReadByBytes(offset, out, length);  // across the gate's bit
  const uint64_t block_end = uint64_t{block_address_} + block_.size();
  if (end <= block_address_ || first >= block_end) {
    FillBytes(out, 0xFF, length);
  } else if (first >= block_address_ && end <= block_end) {
    CopyBytes(out, block_.bytes().data() + (first - block_address_), length);
  } else {
    ReadByBytes(offset, out, length);  // across an edge of the block
  }
}

}  // namespace pcsim
