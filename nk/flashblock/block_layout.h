// The 576-byte product-information block of the flash-block boards: where each item sits
// (decimal offsets from the block start), its width, and the PCID text the block carries.
// Every byte no field names is kept exactly as read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/catalogue.h"
#include "common/layout.h"
#include "common/pcid.h"

namespace nk {

inline constexpr uint16_t kBlockSize = 576;
inline constexpr uint16_t kWorkBufferSize = 4096;  // the block plus room the engine never uses
inline constexpr char kBlockSignature[] = "$EPR";
inline constexpr uint8_t kBlockSignatureLength = 4;

inline constexpr pit::Field kSignature{0, 4};
inline constexpr pit::Field kSerialNumber{16, 10};
inline constexpr pit::Field kNotebookModel{32, 32};
inline constexpr pit::Field kUuid{96, 16};  // 16 raw bytes
inline constexpr pit::Field kSkuNumber{128, 12};
inline constexpr pit::Field kCtoCode{144, 3};
inline constexpr pit::Field kKeyboardType{176, 1};
inline constexpr pit::Field kChannelId{192, 1};  // 00h-FFh, two digits in the PCID
inline constexpr pit::Field kOsSku{208, 1};
inline constexpr pit::Field kZoomdeckMode{224, 1};
inline constexpr pit::Field kWallpaper{240, 1};  // 00h-FFh, two digits in the PCID
inline constexpr pit::Field kBurningSwVersion{256, 1};
inline constexpr pit::Field kWwanUndp{272, 1};
inline constexpr pit::Field kWwanAntenna{288, 1};
inline constexpr pit::Field kGpsAntenna{304, 1};
inline constexpr pit::Field kLumaplexEdition{320, 1};
inline constexpr pit::Field kPlatformRevision{336, 3};  // one digit value per byte: 1,0,0 = "100"
inline constexpr pit::Field kOddConfig{352, 1};
inline constexpr pit::Field kWin7Config{368, 1};
inline constexpr pit::Field kImageId{384, 1};
inline constexpr pit::Field kWarrantyArea{400, 48};  // three 16-byte slots of the warranty date
inline constexpr pit::Field kCtNumber{448, 14};
inline constexpr pit::Field kEStarLogo{480, 1};
inline constexpr pit::Field kPcidText{496, 25};
inline constexpr pit::Field kImageDebugMode{528, 1};  // no screen or option changes it
inline constexpr pit::Field kAssetTag{544, 20};

// Every named field, in block order.
inline constexpr pit::Field kNamedFields[] = {
    kSignature,      kSerialNumber,     kNotebookModel, kUuid,        kSkuNumber,
    kCtoCode,        kKeyboardType,     kChannelId,     kOsSku,       kZoomdeckMode,
    kWallpaper,      kBurningSwVersion, kWwanUndp,      kWwanAntenna, kGpsAntenna,
    kLumaplexEdition, kPlatformRevision, kOddConfig,    kWin7Config,  kImageId,
    kWarrantyArea,   kCtNumber,         kEStarLogo,     kPcidText,    kImageDebugMode,
    kAssetTag,
};

static_assert(pit::FieldsInOrder(kNamedFields, kBlockSize), "block fields overlap or leave the block");
static_assert(kBlockSize <= kWorkBufferSize);
static_assert(kSignature.width == kBlockSignatureLength);
static_assert(kPcidText.width == pit::kPcidLength);
static_assert(kSerialNumber.width == pit::kSerialNumberLength);
static_assert(kNotebookModel.width == pit::kNotebookModelLength);
static_assert(kUuid.width == pit::kUUIDBinaryLength);
static_assert(kSkuNumber.width == pit::kSKUNumberCommandLength);
static_assert(kCtoCode.width == pit::kCTOCodeLength);
static_assert(kCtNumber.width == pit::kCTNumberLength);
static_assert(kAssetTag.width == pit::kAssetTagLength);
static_assert(kPlatformRevision.width == pit::kPlatformRevisionLength);

// The block byte(s) behind each field of the 25-character PCID layout (pit::kPcidFields):
// a field of width 2 is one byte written as two digits, any other width is one byte per
// digit.
struct PcidItemByte {
  pit::FeatureId item;
  pit::Field field;
};

inline constexpr PcidItemByte kPcidItemBytes[] = {
    {pit::FeatureId::kPlatformRevision, kPlatformRevision},
    {pit::FeatureId::kKeyboardType, kKeyboardType},
    {pit::FeatureId::kChannelIDImage, kChannelId},
    {pit::FeatureId::kOSSKU, kOsSku},
    {pit::FeatureId::kZoomdeckMode, kZoomdeckMode},
    {pit::FeatureId::kWallPaper, kWallpaper},
    {pit::FeatureId::kBurningSWVersion, kBurningSwVersion},
    {pit::FeatureId::kWWANUNDP, kWwanUndp},
    {pit::FeatureId::kWWANConfig, kWwanAntenna},
    {pit::FeatureId::kGPSConfig, kGpsAntenna},
    {pit::FeatureId::kLumaplexConfig, kLumaplexEdition},
    {pit::FeatureId::kODDConfig, kOddConfig},
    {pit::FeatureId::kWIN7Config, kWin7Config},
    {pit::FeatureId::kImageIDConfig, kImageId},
    {pit::FeatureId::kEStar, kEStarLogo},
};

constexpr bool PcidItemBytesMatchLayout() {
  constexpr size_t count = sizeof kPcidItemBytes / sizeof kPcidItemBytes[0];
  if (count != pit::kPcidLayout.fields.size()) return false;
  for (size_t i = 0; i < count; ++i) {
    const pit::PcidField& text = pit::kPcidLayout.fields[i];
    pit::Field bytes = kPcidItemBytes[i].field;
    if (text.item != kPcidItemBytes[i].item) return false;
    const bool twoDigitByte = text.width == 2 && bytes.width == 1;
    if (!twoDigitByte && text.width != bytes.width) return false;
  }
  return true;
}
static_assert(PcidItemBytesMatchLayout(), "PCID positions and block bytes disagree");

}  // namespace nk
