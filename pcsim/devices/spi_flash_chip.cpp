#include "pcsim/devices/spi_flash_chip.h"

#include <algorithm>

#include "pcsim/devices/spi_flash_descriptor.h"

namespace pcsim {

SpiFlashChip::SpiFlashChip(Storage& storage, std::string image, uint8_t power_on_status)
    : storage_(storage),
      image_(std::move(image)),
      status_(static_cast<uint8_t>(power_on_status & kStatusWritable)) {
  storage_.Image(image_);  // throws MachineError when the machine has no such image
}

uint32_t SpiFlashChip::size() const {
  return static_cast<uint32_t>(storage_.Image(image_).size());
}

const uint8_t* SpiFlashChip::data() const { return storage_.Image(image_).data(); }

bool SpiFlashChip::TakeWriteEnable() {
  const bool enabled = status_ & kStatusWriteEnabled;
  WriteDisable();  // the latch clears with every write command
  return enabled;
}

bool SpiFlashChip::WriteStatus(uint8_t value) {
  const bool enabled = TakeWriteEnable() || status_write_enabled_;
  status_write_enabled_ = false;
  if (!enabled) return false;
  status_ = static_cast<uint8_t>(value & kStatusWritable & ~kStatusWriteEnabled);
  return true;
}

bool SpiFlashChip::EraseBlock(uint32_t address) {
  if (!TakeWriteEnable() || (status_ & kStatusBlockProtect) || address >= size()) return false;
  auto& bytes = storage_.Image(image_);
  const uint32_t base = address / kFlashBlockSize * kFlashBlockSize;
  std::fill(bytes.begin() + base, bytes.begin() + base + kFlashBlockSize, uint8_t{0xFF});
  storage_.Commit(image_);
  return true;
}

bool SpiFlashChip::Program(uint32_t address, const uint8_t* source, uint32_t count) {
  if (!TakeWriteEnable() || (status_ & kStatusBlockProtect) || address + count > size())
    return false;
  auto& bytes = storage_.Image(image_);
  for (uint32_t i = 0; i < count; ++i) bytes[address + i] &= source[i];
  storage_.Commit(image_);
  return true;
}

void SpiFlashChip::Read(uint32_t address, uint8_t* dest, uint32_t count) const {
  const auto& bytes = storage_.Image(image_);
  for (uint32_t i = 0; i < count; ++i)
    dest[i] = address + i < bytes.size() ? bytes[address + i] : uint8_t{0xFF};
}

}  // namespace pcsim
