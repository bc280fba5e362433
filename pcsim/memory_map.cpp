#include "pcsim/memory_map.h"

#include <algorithm>

namespace pcsim {

bool MemoryMap::Map(uint32_t base, uint32_t size, MemoryRegion* region, std::string name) {
  const uint64_t end = uint64_t{base} + size;
  if (size == 0 || end > (uint64_t{1} << 32)) return false;
  for (const Mapping& m : mappings_)
    if (base < m.base + m.size && m.base < end) return false;
  mappings_.push_back({base, size, region, std::move(name)});
  last_ = nullptr;  // the vector may have moved
  std::sort(mappings_.begin(), mappings_.end(),
            [](const Mapping& a, const Mapping& b) { return a.base < b.base; });
  return true;
}

const MemoryMap::Mapping* MemoryMap::Find(uint32_t address) const {
  if (last_ && address >= last_->base && address < last_->base + last_->size) return last_;
  auto it = std::upper_bound(mappings_.begin(), mappings_.end(), uint64_t{address},
                             [](uint64_t a, const Mapping& m) { return a < m.base; });
  if (it == mappings_.begin()) return nullptr;
  --it;
  if (address >= it->base + it->size) return nullptr;
  last_ = &*it;
  return last_;
}

uint8_t MemoryMap::Read8(uint32_t address) {
  const Mapping* m = Find(address);
  return m ? m->region->Read8(static_cast<uint32_t>(address - m->base)) : 0xFF;
}

void MemoryMap::Write8(uint32_t address, uint8_t value) {
  if (const Mapping* m = Find(address)) m->region->Write8(static_cast<uint32_t>(address - m->base), value);
}

void MemoryMap::Read(uint32_t address, void* dest, uint32_t length) {
  auto* out = static_cast<uint8_t*>(dest);
  uint32_t i = 0;
  while (i < length) {
    const uint32_t at = address + i;  // wraps at 4 GiB
    const Mapping* m = Find(at);
    // Bytes up to the end of this mapping (or of the request) come from one region.
    const uint64_t run_end = m ? m->base + m->size : uint64_t{at} + 1;
    const uint32_t run = static_cast<uint32_t>(
        std::min<uint64_t>(length - i, run_end - at));
    for (uint32_t k = 0; k < run; ++k)
      out[i + k] = m ? m->region->Read8(static_cast<uint32_t>(at - m->base + k)) : 0xFF;
    i += run;
  }
}

void MemoryMap::Write(uint32_t address, const void* src, uint32_t length) {
  const auto* in = static_cast<const uint8_t*>(src);
  for (uint32_t i = 0; i < length; ++i) Write8(address + i, in[i]);
}

}  // namespace pcsim
