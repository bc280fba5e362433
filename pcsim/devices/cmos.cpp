/*
 * Pairs an index latch with a data port: the selected cell stays selected until the index port is
 * written again.
 */
#include "pcsim/devices/cmos.h"

namespace pcsim {

uint32_t CmosNvram::In(uint16_t port, int) {
  if (port == kCmosIndexPort) return index_;
  return area_.At(index_);
}

void CmosNvram::Out(uint16_t port, int, uint32_t value) {
  if (port == kCmosIndexPort) {
    // Bit 7 is dropped, so 8Ah selects cell 0Ah and the index stays within the 128 bytes.
    index_ = static_cast<uint8_t>(value & kIndexMask);
    return;
  }
  const uint8_t byte = static_cast<uint8_t>(value);
  area_.Store(index_, {&byte, 1});
}

}  // namespace pcsim
