#include "tavimo/family_check.h"

#include <cstddef>
#include <cstdint>

#include "common/layout.h"

namespace tavimo {

namespace {

constexpr uint16_t kBiosSegment = 0xF000;
constexpr uint32_t kScanPositions = 0xFFF0;
constexpr char kDmiAnchor[] = "_DMI_";
// The fields of the DMI entry point that the check reads: the anchor, and the low word of
// the structure table's 32-bit address.
constexpr pit::Field kAnchor{0, sizeof kDmiAnchor - 1};
constexpr pit::Field kTableAddressLow{8, 2};
constexpr uint32_t kEntryPointLength = 15;
constexpr pit::Field kEntryPointRead[] = {kAnchor, kTableAddressLow};
static_assert(pit::FieldsInOrder(kEntryPointRead, kEntryPointLength));
constexpr size_t kAnchorLength = kAnchor.width;
constexpr uint16_t kFamilyCodeOffset = 36;   // from the table's start
constexpr int kFamilyCodePositions = 8;
constexpr char kFamilyCode[] = "41KQ";
constexpr size_t kFamilyCodeLength = sizeof kFamilyCode - 1;
constexpr char kFamilyLetters[] = {'U', 'T'};
// The scan reads the BIOS area in windows; consecutive windows overlap by the anchor.
constexpr uint32_t kWindow = 512;

uint8_t ByteAt(pit::Firmware& firmware, uint16_t offset) {
  uint8_t b = 0;
  firmware.ReadPhysical(pit::RealPtr{kBiosSegment, offset}.Linear(), &b, 1);
  return b;
}

// The offset of the first "_DMI_" in F000:0000-FFEF, or false. Nothing past the segment
// is read.
bool FindAnchor(pit::Firmware& firmware, uint16_t& at) {
  constexpr uint32_t kSegmentSize = 0x10000;
  const uint32_t base = pit::RealPtr{kBiosSegment, 0}.Linear();
  uint8_t window[kWindow + kAnchorLength] = {};
  for (uint32_t start = 0; start < kScanPositions; start += kWindow) {
    const uint32_t room = kSegmentSize - start;
    firmware.ReadPhysical(base + start, window, room < sizeof window ? room : sizeof window);
    for (uint32_t i = 0; i < kWindow && start + i < kScanPositions; ++i) {
      size_t n = 0;
      while (n < kAnchorLength && window[i + n] == static_cast<uint8_t>(kDmiAnchor[n])) ++n;
      if (n == kAnchorLength) {
        at = static_cast<uint16_t>(start + i);
        return true;
      }
    }
  }
  return false;
}

// The family code at F000:offset; offsets wrap inside the segment as real-mode ones do.
bool FamilyCodeAt(pit::Firmware& firmware, uint16_t offset) {
  for (size_t i = 0; i < kFamilyCodeLength; ++i)
    if (ByteAt(firmware, static_cast<uint16_t>(offset + i)) != static_cast<uint8_t>(kFamilyCode[i])) return false;
  const uint8_t letter = ByteAt(firmware, static_cast<uint16_t>(offset + kFamilyCodeLength));
  for (const char c : kFamilyLetters)
    if (letter == static_cast<uint8_t>(c)) return true;
  return false;
}

}  // namespace

bool FindOlderBiosFamily(pit::Firmware& firmware) {
  uint16_t anchor = 0;
  if (!FindAnchor(firmware, anchor)) return false;
  const uint16_t at = static_cast<uint16_t>(anchor + kTableAddressLow.offset);
  const uint16_t low = static_cast<uint16_t>(ByteAt(firmware, at) | ByteAt(firmware, static_cast<uint16_t>(at + 1)) << 8);
  const uint16_t first = static_cast<uint16_t>(low + kFamilyCodeOffset);
  for (int k = 0; k < kFamilyCodePositions; ++k)
    if (FamilyCodeAt(firmware, static_cast<uint16_t>(first + k))) return true;
  return false;
}

}  // namespace tavimo
