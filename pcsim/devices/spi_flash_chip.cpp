/*
 * Maps flat chip addresses onto the per-segment areas and lets the status register gate each
 * change. A caller sets the write enable first; status writes, erases and programs each use it up,
 * even when they are then refused, so one enable serves one command. Accepted erases and programs
 * are committed in the area of the segment they fall in, while reads walk the same segments
 * without needing the latch.
 */
#include "pcsim/devices/spi_flash_chip.h"

#include <algorithm>

#include "pcsim/devices/spi_flash_descriptor.h"
#include "pcsim/machine_error.h"

namespace pcsim {

SpiFlashChip::SpiFlashChip(Storage& storage, std::vector<FlashSegment> segments,
                           uint8_t power_on_status)
    : segments_(std::move(segments)),
      status_(static_cast<uint8_t>(power_on_status & kStatusWritable)) {
  for (const FlashSegment& s : segments_) {
    // size_ is the end of the segments taken so far, so the first base must be 0 and each later
    // one must meet its predecessor without gap or overlap. SegmentAt relies on this.
    if (s.base != size_ || s.size % kFlashBlockSize)
      throw MachineError("flash image " + s.image + " does not follow the one before");
    areas_.emplace_back(storage, s.image, s.size);
    size_ += s.size;
  }
}

// Finds the first segment starting above the address and steps back one: with bases 0 and 1000h,
// address 1000h gives index 1. An address past the end would give the last segment, so callers
// check the range first.
size_t SpiFlashChip::SegmentAt(uint32_t address) const {
  auto it = std::upper_bound(segments_.begin(), segments_.end(), address,
                             [](uint32_t a, const FlashSegment& s) { return a < s.base; });
  return static_cast<size_t>(it - segments_.begin()) - 1;
}

bool SpiFlashChip::TakeWriteEnable() {
  const bool enabled = status_ & kStatusWriteEnabled;
  WriteDisable();  // the latch clears with every write command
  return enabled;
}

bool SpiFlashChip::WriteStatus(uint8_t value) {
  // TakeWriteEnable stands first so that the latch is cleared even when EnableStatusWrite already
  // permits the write; the other way round, the short circuit would leave it set.
  const bool enabled = TakeWriteEnable() || status_write_enabled_;
  status_write_enabled_ = false;
  if (!enabled) return false;
  status_ = static_cast<uint8_t>(value & kStatusWritable & ~kStatusWriteEnabled);
  return true;
}

bool SpiFlashChip::EraseBlock(uint32_t address) {
  if (!TakeWriteEnable() || (status_ & kStatusBlockProtect) || address >= size_) return false;
  const size_t i = SegmentAt(address);
  const uint32_t block = (address - segments_[i].base) / kFlashBlockSize * kFlashBlockSize;
  std::span<uint8_t> bytes = areas_[i].edit();
  std::fill(bytes.begin() + block, bytes.begin() + block + kFlashBlockSize, uint8_t{0xFF});
  areas_[i].Commit(block, kFlashBlockSize);
  return true;
}

bool SpiFlashChip::Program(uint32_t address, const uint8_t* source, uint32_t count) {
  // address > size_ is ruled out before the subtraction, which would otherwise wrap to a huge
  // number. A run that does not fit is refused whole, with nothing programmed.
  if (!TakeWriteEnable() || (status_ & kStatusBlockProtect) || address > size_ ||
      count > size_ - address)
    return false;
  while (count) {
    const size_t i = SegmentAt(address);
    const FlashSegment& s = segments_[i];
    // A run is cut at the segment's end: 16 bytes at 1FF8h, with a segment ending at 2000h, put 8
    // here and 8 in the next segment.
    const uint32_t here = std::min(count, s.base + s.size - address);
    std::span<uint8_t> bytes = areas_[i].edit();
    for (uint32_t n = 0; n < here; ++n) bytes[address - s.base + n] &= source[n];
    areas_[i].Commit(address - s.base, here);
    address += here;
    source += here;
    count -= here;
  }
  return true;
}

void SpiFlashChip::Read(uint32_t address, uint8_t* dest, uint32_t count) const {
  while (count && address < size_) {  // a run of bytes from each segment's area
    const size_t i = SegmentAt(address);
    const FlashSegment& s = segments_[i];
    const uint32_t here = std::min(count, s.base + s.size - address);
    std::copy_n(areas_[i].bytes().begin() + (address - s.base), here, dest);
    address += here;
    dest += here;
    count -= here;
  }
  std::fill_n(dest, count, uint8_t{0xFF});
}

// Joins the images in list order and ignores their bases, so the list must already be in address
// order.
std::vector<uint8_t> JoinSegments(const Storage& storage, const std::vector<FlashSegment>& segments) {
  std::vector<uint8_t> flash;
  size_t total = 0;
  for (const FlashSegment& s : segments) total += storage.Image(s.image).size();
  flash.reserve(total);  // one allocation and one copy of a flash of megabytes
  for (const FlashSegment& s : segments) {
    const auto& bytes = storage.Image(s.image);
    flash.insert(flash.end(), bytes.begin(), bytes.end());
  }
  return flash;
}

}  // namespace pcsim
