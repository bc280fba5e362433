#include "pcsim/devices/spi_flash_descriptor.h"

namespace pcsim {

namespace {
constexpr uint32_t kRegionBaseShift = 16;  // FLMAP0 bits 23:16
constexpr uint32_t kDescriptorMinimum = 0x1000;
}  // namespace

uint32_t ReadDescriptorWord(std::span<const uint8_t> bytes, uint32_t offset) {
  return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
         uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24;
}

void WriteDescriptorWord(std::span<uint8_t> bytes, uint32_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

bool HasDescriptor(std::span<const uint8_t> flash) {
  return flash.size() >= kDescriptorMinimum &&
         ReadDescriptorWord(flash, kDescriptorSignatureOffset) == kDescriptorSignature;
}

std::optional<std::array<FlashRegion, kFlashRegionCount>> DecodeRegions(std::span<const uint8_t> flash) {
  if (!HasDescriptor(flash)) return std::nullopt;
  const uint32_t table = ((ReadDescriptorWord(flash, kFlmap0Offset) >> kRegionBaseShift) & 0xFF) * kDescriptorBaseUnit;
  std::array<FlashRegion, kFlashRegionCount> regions{};
  for (int i = 0; i < kFlashRegionCount; ++i) {
    const uint32_t entry = ReadDescriptorWord(flash, table + 4 * static_cast<uint32_t>(i));
    regions[i].base = (entry & kRegionFieldMask) * kFlashBlockSize;
    regions[i].limit = ((entry >> 16) & kRegionFieldMask) * kFlashBlockSize + (kFlashBlockSize - 1);
  }
  return regions;
}

uint32_t MasterBase(std::span<const uint8_t> flash) {
  return flash[kFlmap1Offset] * kDescriptorBaseUnit;
}

}  // namespace pcsim
