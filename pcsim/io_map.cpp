#include "pcsim/io_map.h"

namespace pcsim {

bool IoMap::Claim(uint16_t first, uint16_t last, IoDevice* device, std::string name) {
  if (last < first) return false;
  for (const Range& r : ranges_)
    if (first <= r.last && r.first <= last) return false;
  ranges_.push_back({first, last, std::move(name)});
  for (uint32_t port = first; port <= last; ++port) devices()[port] = device;
  return true;
}

}  // namespace pcsim
