/*
 * Decodes the flash descriptor from raw bytes: once the signature matches, FLMAP0 locates the
 * region table and its entries become byte ranges. The word accessors and MasterBase check neither
 * size nor signature, so their callers must pass enough bytes.
 */
#include "pcsim/devices/spi_flash_descriptor.h"

#include "pcsim/little_endian.h"

namespace pcsim {

namespace {
constexpr uint32_t kRegionBaseShift = 16;  // FLMAP0 bits 23:16
constexpr uint32_t kDescriptorMinimum = 0x1000;
}  // namespace

uint32_t ReadDescriptorWord(std::span<const uint8_t> bytes, uint32_t offset) {
  return Get32(&bytes[offset]);
}

void WriteDescriptorWord(std::span<uint8_t> bytes, uint32_t offset, uint32_t value) {
  Put32(&bytes[offset], value);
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
    // An entry of 07FF0003h gives base 3000h and limit 7FFFFFh, the last byte of block 7FFh. The
    // unused entry 00000FFFh gives a base above its limit, which used() reports as false.
    const uint32_t entry = ReadDescriptorWord(flash, table + 4 * static_cast<uint32_t>(i));
    regions[i].base = (entry & kRegionFieldMask) * kFlashBlockSize;
    regions[i].limit = ((entry >> 16) & kRegionFieldMask) * kFlashBlockSize + (kFlashBlockSize - 1);
  }
  return regions;
}

// The byte at the FLMAP1 offset is bits 7:0 of the little-endian word, so no mask is needed; 06h
// gives 60h.
uint32_t MasterBase(std::span<const uint8_t> flash) {
  return flash[kFlmap1Offset] * kDescriptorBaseUnit;
}

}  // namespace pcsim
