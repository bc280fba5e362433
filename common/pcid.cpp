#include "common/pcid.h"

#include "common/hex.h"

namespace pit {

namespace {

enum class CheckKind : uint8_t {
  kVersion,    // positions 0-1 equal the DMI string version
  kRevision,   // one of the form's Platform Revisions
  kCharacter,  // one of the item's accepted characters
  kCodeMax,    // two-character code value at most the form's maximum
  kChecksum,   // positions 2-3 carry the checksum of the rest
};

struct StringCheck {
  CheckKind kind;
  FeatureId item;
  int result;
  const char* message;
};

// The PCID check, in order; the first failing row decides.
constexpr StringCheck kPcidChecks[] = {
    {CheckKind::kRevision, FeatureId::kPlatformRevision, kPcidBadPlatformRevision,
     kPcidPlatformError},
    {CheckKind::kCharacter, FeatureId::kKeyboardType, kPcidBadKeyboardType, kPcidKeyboardError},
    {CheckKind::kCodeMax, FeatureId::kChannelIDImage, kPcidBadChannelID, kPcidChannelIdError},
    {CheckKind::kCharacter, FeatureId::kOSSKU, kPcidBadOSSKU, kPcidOsSkuError},
    {CheckKind::kCharacter, FeatureId::kZoomdeckMode, kPcidBadZoomdeckMode, kPcidZoomdeckError},
    {CheckKind::kCodeMax, FeatureId::kWallPaper, kPcidBadWallPaper, kPcidWallPaperError},
    {CheckKind::kCharacter, FeatureId::kBurningSWVersion, kPcidBadBurningSWVersion,
     kPcidBurningError},
    {CheckKind::kCharacter, FeatureId::kWWANUNDP, kPcidBadWWANUNDP, kPcidWwanUndpError},
    {CheckKind::kCharacter, FeatureId::kWWANConfig, kPcidBadWWANConfig, kPcidWwanAntennaError},
    {CheckKind::kCharacter, FeatureId::kGPSConfig, kPcidBadGPSConfig, kPcidGpsError},
    {CheckKind::kCharacter, FeatureId::kLumaplexConfig, kPcidBadLumaplexConfig,
     kPcidLumaplexError},
    {CheckKind::kCharacter, FeatureId::kODDConfig, kPcidBadODDConfig, kPcidOddError},
    {CheckKind::kCharacter, FeatureId::kWIN7Config, kPcidBadWIN7Config, kPcidWin7Error},
    {CheckKind::kCharacter, FeatureId::kImageIDConfig, kPcidBadImageID, kPcidInvalidMessage},
    {CheckKind::kCharacter, FeatureId::kEStar, kPcidBadEStar, kPcidInvalidMessage},
    {CheckKind::kChecksum, FeatureId::kPCIDVersion, kPcidBadChecksum, kPcidChecksumError},
};

// The DMI string check, in order; every failure shows the same message.
constexpr StringCheck kDmiChecks[] = {
    {CheckKind::kVersion, FeatureId::kPCIDVersion, kPcidBadVersion, kPcidInvalidMessage},
    {CheckKind::kRevision, FeatureId::kPlatformRevision, kPcidBadPlatformRevision,
     kPcidInvalidMessage},
    {CheckKind::kCharacter, FeatureId::kKeyboardType, kPcidBadKeyboardType, kPcidInvalidMessage},
    {CheckKind::kCodeMax, FeatureId::kChannelIDImage, kPcidBadChannelID, kPcidInvalidMessage},
    {CheckKind::kCharacter, FeatureId::kOSSKU, kPcidBadOSSKU, kPcidInvalidMessage},
    {CheckKind::kCharacter, FeatureId::kZoomdeckMode, kPcidBadZoomdeckMode, kPcidInvalidMessage},
    {CheckKind::kCodeMax, FeatureId::kWallPaper, kPcidBadWallPaper, kPcidInvalidMessage},
    {CheckKind::kCharacter, FeatureId::kBurningSWVersion, kPcidBadBurningSWVersion,
     kPcidInvalidMessage},
    {CheckKind::kCharacter, FeatureId::kWWANUNDP, kPcidBadWWANUNDP, kPcidInvalidMessage},
    {CheckKind::kCharacter, FeatureId::kWWANConfig, kPcidBadWWANConfig, kPcidInvalidMessage},
    {CheckKind::kCharacter, FeatureId::kGPSConfig, kPcidBadGPSConfig, kPcidInvalidMessage},
    {CheckKind::kCharacter, FeatureId::kLumaplexConfig, kPcidBadLumaplexConfig,
     kPcidInvalidMessage},
    {CheckKind::kCharacter, FeatureId::kODDConfig, kPcidBadODDConfig, kPcidInvalidMessage},
};

bool Passes(const StringCheck& check, const char* text, const PcidLayout& layout) {
  if (check.kind == CheckKind::kVersion) {
    return text[kPcidVersionPos] == kDmiStringVersion[0] &&
           text[kPcidVersionPos + 1] == kDmiStringVersion[1];
  }
  if (check.kind == CheckKind::kChecksum) {
    return HexPairValue(text[kPcidChecksumPos], text[kPcidChecksumPos + 1]) ==
           PcidChecksum(text);
  }
  const PcidField* field = FindPcidField(layout, check.item);
  const char* at = text + field->position;
  switch (check.kind) {
    case CheckKind::kRevision:
      return PlatformRevisionAccepted(at, layout);
    case CheckKind::kCharacter:
      return CharacterAccepted(Feature(check.item), at[0]);
    case CheckKind::kCodeMax:
      return HexPairValue(at[0], at[1]) <= field->codeMax;
    default:
      return false;
  }
}

template <size_t N>
int RunChecks(const StringCheck (&checks)[N], const char* text, const PcidLayout& layout) {
  for (const StringCheck& check : checks) {
    if (!Passes(check, text, layout)) return check.result;
  }
  return kPcidOk;
}

template <size_t N>
const char* MessageOf(const StringCheck (&checks)[N], int result) {
  for (const StringCheck& check : checks) {
    if (check.result == result) return check.message;
  }
  return nullptr;
}

}  // namespace

const char kDmiStringVersion[] = "02";

const PcidLayout& LayoutOf(PcidForm form) {
  return form == PcidForm::kDmiString ? kDmiStringLayout : kPcidLayout;
}

const PcidField* FindPcidField(const PcidLayout& layout, FeatureId item) {
  for (const PcidField& field : layout.fields) {
    if (field.item == item) return &field;
  }
  return nullptr;
}

bool PlatformRevisionAccepted(const char* revision, const PcidLayout& layout) {
  return RevisionIn(layout.platformRevisions, revision);
}

bool CodeAccepted(const FeatureItem& item, char hi, char lo, const PcidLayout& layout) {
  const PcidField* field = FindPcidField(layout, item.id);
  return field != nullptr && HexPairValue(hi, lo) <= field->codeMax && CodeAccepted(item, hi, lo);
}

uint8_t vCheckSum(const uint8_t* bytes, int count) {
  uint8_t sum = 0;
  for (; count > 0; count -= 2) sum = static_cast<uint8_t>(sum + *bytes++);
  return sum;
}

uint8_t PcidChecksum(const char* pcid) {
  // Positions 0-1 and 4-24, without the two checksum digits.
  uint8_t summed[kPcidSummedLength];
  size_t n = 0;
  for (size_t i = 0; i < kPcidLength; ++i) {
    if (i == kPcidChecksumPos || i == kPcidChecksumPos + 1) continue;
    summed[n++] = static_cast<uint8_t>(pcid[i]);
  }
  return static_cast<uint8_t>(0x100 - vCheckSum(summed, kCheckSumCount));
}

int CheckPcidString(const char* pcid) { return RunChecks(kPcidChecks, pcid, kPcidLayout); }

int CheckDmiString(const char* dmi) { return RunChecks(kDmiChecks, dmi, kDmiStringLayout); }

const char* PcidCheckMessage(int result) { return MessageOf(kPcidChecks, result); }

const char* DmiStringCheckMessage(int result) { return MessageOf(kDmiChecks, result); }

}  // namespace pit
