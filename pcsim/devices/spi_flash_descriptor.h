// The Intel flash descriptor at the start of an SPI flash (the first-generation layout that
// a 6-series platform controller hub reads): signature, flash maps, region table and flash
// master access words. Offsets and fields as the hub decodes them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace pcsim {

inline constexpr uint32_t kDescriptorSignatureOffset = 0x10;
inline constexpr uint32_t kDescriptorSignature = 0x0FF0A55A;
inline constexpr uint32_t kFlmap0Offset = 0x14;  // component base 7:0, region base 23:16
inline constexpr uint32_t kFlmap1Offset = 0x18;  // master base 7:0, PCH strap base 23:16
inline constexpr uint32_t kFlmap2Offset = 0x1C;  // processor strap base 7:0, ICC table 23:16
inline constexpr uint32_t kDescriptorBaseUnit = 16;  // the map bases count 16-byte units
inline constexpr uint32_t kFlashBlockSize = 4096;    // region bases and limits count blocks
inline constexpr uint32_t kRegionFieldMask = 0xFFF;

// Flash regions in the order of the region table (FLREG0..FLREG4).
enum class FlashRegionIndex : uint8_t { kDescriptor, kBios, kMe, kGbe, kPlatformData };
inline constexpr int kFlashRegionCount = 5;
inline constexpr int kFlashMasterCount = 3;  // host processor, management engine, GbE

struct FlashRegion {
  uint32_t base = 0;
  uint32_t limit = 0;  // last byte
  bool used() const { return base <= limit; }
  uint32_t size() const { return used() ? limit - base + 1 : 0; }
};

uint32_t ReadDescriptorWord(std::span<const uint8_t> bytes, uint32_t offset);
void WriteDescriptorWord(std::span<uint8_t> bytes, uint32_t offset, uint32_t value);

// A region table entry: base in bits 11:0, limit in bits 27:16, both in 4 KiB blocks. An
// unused region has a base above its limit.
constexpr uint32_t RegionEntry(uint32_t base, uint32_t end) {
  return ((end / kFlashBlockSize - 1) << 16) | (base / kFlashBlockSize);
}
inline constexpr uint32_t kUnusedRegionEntry = kRegionFieldMask;

bool HasDescriptor(std::span<const uint8_t> flash);
// The region table; nullopt without a descriptor signature.
std::optional<std::array<FlashRegion, kFlashRegionCount>> DecodeRegions(std::span<const uint8_t> flash);
// Offset of the flash master access words.
uint32_t MasterBase(std::span<const uint8_t> flash);

}  // namespace pcsim
