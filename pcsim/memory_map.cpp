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
  hot_region_ = nullptr;
  hot_bytes_ = nullptr;
  hot_base_ = hot_size_ = 0;
  gap_base_ = gap_end_ = 0;
  std::sort(mappings_.begin(), mappings_.end(),
            [](const Mapping& a, const Mapping& b) { return a.base < b.base; });
  return true;
}

const MemoryMap::Mapping* MemoryMap::Find(uint32_t address, uint64_t& run_end) {
  if (last_ && address >= last_->base && address < last_->base + last_->size) {
    run_end = last_->base + last_->size;
    return last_;
  }
  if (address >= gap_base_ && address < gap_end_) {
    run_end = gap_end_;
    return nullptr;
  }
  auto it = std::upper_bound(mappings_.begin(), mappings_.end(), uint64_t{address},
                             [](uint64_t a, const Mapping& m) { return a < m.base; });
  if (it == mappings_.begin() || address >= std::prev(it)->base + std::prev(it)->size) {
    // A gap: open bus up to the next mapping, remembered since a scan crosses it address
    // by address.
    gap_base_ = it == mappings_.begin() ? 0 : std::prev(it)->base + std::prev(it)->size;
    gap_end_ = it == mappings_.end() ? uint64_t{1} << 32 : it->base;
    run_end = gap_end_;
    return nullptr;
  }
  --it;
  last_ = &*it;
  hot_region_ = last_->region;
  hot_bytes_ = hot_region_->direct();
  hot_base_ = last_->base;
  hot_size_ = last_->size;
  run_end = last_->base + last_->size;
  return last_;
}

// Each run of bytes lies in one mapping (or in a gap between mappings): found once.
void MemoryMap::ReadRuns(uint32_t address, uint8_t* out, uint32_t length) {
  uint32_t i = 0;
  while (i < length) {
    const uint32_t at = address + i;  // wraps at 4 GiB
    uint64_t run_end;
    const Mapping* m = Find(at, run_end);
    const auto run = static_cast<uint32_t>(std::min<uint64_t>(length - i, run_end - at));
    if (!m) {
      std::memset(out + i, 0xFF, run);
    } else if (uint8_t* bytes = m->region->direct()) {
      std::memcpy(out + i, bytes + (at - m->base), run);
    } else {
      m->region->Read(static_cast<uint32_t>(at - m->base), out + i, run);
    }
    i += run;
  }
}

void MemoryMap::WriteRuns(uint32_t address, const uint8_t* in, uint32_t length) {
  uint32_t i = 0;
  while (i < length) {
    const uint32_t at = address + i;
    uint64_t run_end;
    const Mapping* m = Find(at, run_end);
    const auto run = static_cast<uint32_t>(std::min<uint64_t>(length - i, run_end - at));
    if (m) {
      if (uint8_t* bytes = m->region->direct()) {
        std::memcpy(bytes + (at - m->base), in + i, run);
      } else {
        const auto offset = static_cast<uint32_t>(at - m->base);
        for (uint32_t k = 0; k < run; ++k) m->region->Write8(offset + k, in[i + k]);
      }
    }
    i += run;
  }
}

}  // namespace pcsim
