#include "pcsim/devices/lan_controller.h"

namespace pcsim {

uint32_t LanController::In(uint16_t port, int width) {
  uint32_t value = 0;
  for (int i = 0; i < width; ++i) {
    const uint32_t offset = static_cast<uint16_t>(port - base_) + static_cast<uint32_t>(i);
    const uint8_t byte = offset < station_.size() ? station_[offset] : 0;
    value |= uint32_t{byte} << (8 * i);
  }
  return value;
}

}  // namespace pcsim
