#include "pcsim/io_map.h"

namespace pcsim {

bool IoMap::Claim(uint16_t first, uint16_t last, IoDevice* device, std::string name) {
  if (last < first) return false;
  for (const Range& r : ranges_)
    if (first <= r.last && r.first <= last) return false;
  ranges_.push_back({first, last, device, std::move(name)});
  return true;
}

IoDevice* IoMap::DeviceAt(uint16_t port) const {
  for (const Range& r : ranges_)
    if (port >= r.first && port <= r.last) return r.device;
  return nullptr;
}

uint32_t IoMap::In(uint16_t port, int width) {
  if (IoDevice* d = DeviceAt(port)) return d->In(port, width);
  return width == 4 ? 0xFFFFFFFFu : width == 2 ? 0xFFFFu : 0xFFu;
}

void IoMap::Out(uint16_t port, int width, uint32_t value) {
  if (IoDevice* d = DeviceAt(port)) d->Out(port, width, value);
}

}  // namespace pcsim
