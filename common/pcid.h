// The PCID string: 25 characters (versions "03"-"05", with checksum) or the 18-character
// DMI string (version "02", no checksum). Layouts, checksum and the checks with their result
// codes. Packing it to and from the item holder is common/pcid_pack.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/catalogue.h"
#include "common/table.h"

namespace pit {

inline constexpr size_t kPcidLength = 25;
inline constexpr size_t kDmiStringLength = 18;
inline constexpr size_t kPcidVersionPos = 0;    // two characters, both forms
inline constexpr size_t kPcidChecksumPos = 2;   // two hex digits, PCID form only
inline constexpr size_t kPcidFixedPos = 23;     // "00" in positions 23-24
inline constexpr char kPcidFixedChar = '0';
inline constexpr size_t kPcidSummedLength = 23; // characters behind the checksum
// vCheckSum steps its count down by two per byte; this count sums the 23 characters.
inline constexpr int kCheckSumCount = 46;

// Where one item sits in a string: its first position, its width in characters and, for a
// two-character code, the highest value the form's check passes (0 for other items).
struct PcidField {
  FeatureId item;
  uint8_t position;
  uint8_t width;
  uint8_t codeMax = 0;
};

inline constexpr uint8_t kNoChecksum = 0xFF;

// One form of the PCID text as a value: its length, where its version and checksum stand,
// which fields it carries (in position order) and which Platform Revisions it accepts. The
// two forms of this file are the ones PELM and nk share; a tool defines its own (lorq707's
// 17-character "01" form) with the same type and the same operations.
struct PcidLayout {
  uint8_t length;
  uint8_t checksumPos;  // first of its two digits, or kNoChecksum
  Table<PcidField> fields;
  TextLines platformRevisions;
  constexpr bool HasChecksum() const { return checksumPos != kNoChecksum; }
};

// The 25-character PCID fields, the ones nk and lorq707 build too.
inline constexpr PcidField kPcidFields[] = {
    {FeatureId::kPlatformRevision, 4, 3},  {FeatureId::kKeyboardType, 7, 1},
    {FeatureId::kChannelIDImage, 8, 2, 0x1F}, {FeatureId::kOSSKU, 10, 1},
    {FeatureId::kZoomdeckMode, 11, 1},     {FeatureId::kWallPaper, 12, 2, 0x49},
    {FeatureId::kBurningSWVersion, 14, 1}, {FeatureId::kWWANUNDP, 15, 1},
    {FeatureId::kWWANConfig, 16, 1},       {FeatureId::kGPSConfig, 17, 1},
    {FeatureId::kLumaplexConfig, 18, 1},   {FeatureId::kODDConfig, 19, 1},
    {FeatureId::kWIN7Config, 20, 1},       {FeatureId::kImageIDConfig, 21, 1},
    {FeatureId::kEStar, 22, 1},
};

// The 18-character DMI string fields: no checksum, every field two positions earlier,
// nothing after ODD, and lower code maxima.
inline constexpr PcidField kDmiStringFields[] = {
    {FeatureId::kPlatformRevision, 2, 3},  {FeatureId::kKeyboardType, 5, 1},
    {FeatureId::kChannelIDImage, 6, 2, 0x11}, {FeatureId::kOSSKU, 8, 1},
    {FeatureId::kZoomdeckMode, 9, 1},      {FeatureId::kWallPaper, 10, 2, 0x39},
    {FeatureId::kBurningSWVersion, 12, 1}, {FeatureId::kWWANUNDP, 13, 1},
    {FeatureId::kWWANConfig, 14, 1},       {FeatureId::kGPSConfig, 15, 1},
    {FeatureId::kLumaplexConfig, 16, 1},   {FeatureId::kODDConfig, 17, 1},
};

// The Platform Revisions of the DMI string form: every one but "210".
inline constexpr const char* kDmiStringPlatformRevisionValues[] = {"100", "10A", "110",
                                                                   "11B", "200", "300"};

inline constexpr PcidLayout kPcidLayout{kPcidLength, kPcidChecksumPos, MakeTable(kPcidFields),
                                        kPlatformRevisions};
inline constexpr PcidLayout kDmiStringLayout{kDmiStringLength, kNoChecksum,
                                             MakeTable(kDmiStringFields),
                                             MakeTable(kDmiStringPlatformRevisionValues)};

// True when every field lies inside the text, after the version (and checksum) and in
// position order without overlap. Use in a static_assert next to a tool's own layout.
constexpr bool FieldsFitLayout(const PcidField* fields, size_t count, uint8_t length,
                               uint8_t firstFree) {
  uint32_t end = firstFree;
  for (size_t i = 0; i < count; ++i) {
    if (fields[i].width == 0 || fields[i].position < end) return false;
    end = uint32_t{fields[i].position} + fields[i].width;
  }
  return end <= length;
}
static_assert(FieldsFitLayout(kPcidFields, sizeof kPcidFields / sizeof kPcidFields[0],
                              kPcidFixedPos, kPcidChecksumPos + 2));
static_assert(FieldsFitLayout(kDmiStringFields,
                              sizeof kDmiStringFields / sizeof kDmiStringFields[0],
                              kDmiStringLength, kPcidVersionPos + 2));

// Which of the two shared forms packs the feature items: the 25-character PCID or the
// 18-character DMI string.
enum class PcidForm : uint8_t { kPcid, kDmiString };

const PcidLayout& LayoutOf(PcidForm form);

// The version of the DMI string form ("02"); the PCID's version is the tool's choice.
extern const char kDmiStringVersion[];

// The field of `item` in a layout; nullptr when the layout does not carry it.
const PcidField* FindPcidField(const PcidLayout& layout, FeatureId item);

// Whether the three characters at `revision` are a Platform Revision of the layout.
bool PlatformRevisionAccepted(const char* revision, const PcidLayout& layout);

// Whether a two-character code is one of the catalogue's values and at most the layout's
// maximum for the item.
bool CodeAccepted(const FeatureItem& item, char hi, char lo, const PcidLayout& layout);

// 8-bit sum of the bytes at `bytes`, one byte per two counts (count 46 adds 23 bytes).
uint8_t vCheckSum(const uint8_t* bytes, int count);

// Checksum of a 25-character PCID: two's complement of the 8-bit sum of positions 0-1
// and 4-24 (23 characters). Reads exactly kPcidLength characters.
uint8_t PcidChecksum(const char* pcid);

// Results of the checks. The PCID check never gives kPcidBadVersion.
enum PcidResult : int {
  kPcidOk = 0,
  kPcidBadVersion = 1,
  kPcidBadChecksum = 2,
  kPcidBadPlatformRevision = 3,
  kPcidBadKeyboardType = 4,
  kPcidBadChannelID = 5,
  kPcidBadOSSKU = 6,
  kPcidBadZoomdeckMode = 7,
  kPcidBadWallPaper = 8,
  kPcidBadBurningSWVersion = 9,
  kPcidBadWWANUNDP = 10,
  kPcidBadWWANConfig = 11,
  kPcidBadGPSConfig = 12,
  kPcidBadLumaplexConfig = 13,
  kPcidBadODDConfig = 14,
  kPcidBadWIN7Config = 15,
  kPcidBadImageID = 16,
  kPcidBadEStar = 17,
};

// Check a 25-character PCID (reads kPcidLength characters): 0, or the result of the first
// failing test. The version characters and positions 23-24 are not tested.
int CheckPcidString(const char* pcid);

// Check an 18-character DMI string (reads kDmiStringLength characters): 0 or the result.
int CheckDmiString(const char* dmi);

// The message a failed check shows (each followed by kPressAnyKeyToReturn); nullptr for 0
// and for codes the check does not give.
const char* PcidCheckMessage(int result);
const char* DmiStringCheckMessage(int result);

}  // namespace pit
