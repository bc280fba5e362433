/*
 * Records a device's port range once it is known to overlap no earlier one.
 */
#include "pcsim/io_map.h"

namespace pcsim {

bool IoMap::Claim(uint16_t first, uint16_t last, IoDevice* device, std::string name) {
  if (last < first) return false;
  for (const Range& r : ranges_)
    if (first <= r.last && r.first <= last) return false;
  ranges_.push_back({first, last, device, std::move(name)});
  const auto index = static_cast<uint16_t>(ranges_.size());
  // The counter is 32 bits wide because a 16-bit one would wrap at 0xFFFF and never end.
  for (uint32_t port = first; port <= last; ++port) owner()[port] = index;
  return true;
}

}  // namespace pcsim
