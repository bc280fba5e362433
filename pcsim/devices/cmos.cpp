#include "pcsim/devices/cmos.h"

namespace pcsim {

uint32_t CmosNvram::In(uint16_t port, int) {
  if (port == 0x70) return index_;
  return storage_.Image(kCmosImage)[index_ & 0x7F];
}

void CmosNvram::Out(uint16_t port, int, uint32_t value) {
  if (port == 0x70) {
    index_ = static_cast<uint8_t>(value & 0x7F);
    return;
  }
  storage_.Image(kCmosImage)[index_] = static_cast<uint8_t>(value);
  storage_.Commit(kCmosImage, index_, 1);
}

}  // namespace pcsim
