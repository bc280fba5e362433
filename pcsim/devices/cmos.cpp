#include "pcsim/devices/cmos.h"

#include "pcsim/machine.h"

namespace pcsim {

CmosNvram::CmosNvram(Machine& machine) : area_(machine.storage(), kCmosImage, kCmosSize) {
  machine.io().Claim(kCmosIndexPort, kCmosDataPort, this, "CMOS");
}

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
