#include "pcsim/nv_area.h"

#include <algorithm>

#include "pcsim/machine_error.h"

namespace pcsim {

// name_ must be declared before image_, because the look-up uses name_ after the parameter has
// been moved from.
NvArea::NvArea(Storage& storage, std::string name)
    : storage_(&storage), name_(std::move(name)), image_(&storage.Image(name_)) {
  size_ = static_cast<uint32_t>(image_->size());
}

NvArea::NvArea(Storage& storage, std::string name, uint32_t size) : NvArea(storage, std::move(name)) {
  if (size_ != size)
    throw MachineError(Storage::FileName(name_) + " has " + std::to_string(size_) + " bytes, not " +
                       std::to_string(size));
}

NvArea NvArea::OfStoredSize(Storage& storage, std::string name) { return NvArea(storage, std::move(name)); }


std::span<const uint8_t> NvArea::bytes() const { return image(); }

uint8_t NvArea::At(uint32_t offset) const { return offset < size_ ? image()[offset] : 0xFF; }

std::span<uint8_t> NvArea::edit() { return image(); }

void NvArea::Commit(uint32_t offset, uint32_t length) { storage_->Commit(name_, offset, length); }

bool NvArea::Store(uint32_t offset, std::span<const uint8_t> data) {
  if (offset > size_ || data.size() > size_ - offset) return false;
  // Only the run from the first to the last byte that differs is committed.
  const std::span<const uint8_t> stored = bytes().subspan(offset, data.size());
  size_t first = 0, end = data.size();
  while (first < end && stored[first] == data[first]) ++first;
  while (end > first && stored[end - 1] == data[end - 1]) --end;
  if (first == end) return true;
  std::copy(data.begin() + first, data.begin() + end, image().begin() + offset + first);
  Commit(static_cast<uint32_t>(offset + first), static_cast<uint32_t>(end - first));
  return true;
}

}  // namespace pcsim
