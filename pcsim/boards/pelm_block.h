// The 256-byte product-information block of the PELM notebooks as their BIOS keeps it in
// the SPI flash: the layout (named fields, this simulator's own reading of the block), the
// factory contents of the presets and the decoder of `pcsim show`.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "common/layout.h"

namespace pcsim::pelm_block {

inline constexpr uint32_t kSize = 256;

inline constexpr pit::Field kSerialNumber{0, 10};
inline constexpr pit::Field kNotebookModel{10, 32};
inline constexpr pit::Field kGuid{42, 16};
inline constexpr pit::Field kUuid{58, 32};  // 20 hex digits (text form) or 16 bytes and padding
inline constexpr pit::Field kKeyboardType{90, 1};
inline constexpr pit::Field kChannelId{91, 2};
inline constexpr pit::Field kSkuNumber{93, 12};
inline constexpr pit::Field kOsSku{105, 1};
inline constexpr pit::Field kZoomdeckMode{106, 1};
inline constexpr pit::Field kWallPaper{107, 2};
inline constexpr pit::Field kCtoCode{109, 3};
inline constexpr pit::Field kBurningSwVersion{112, 1};
inline constexpr pit::Field kWwanUndp{113, 1};
inline constexpr pit::Field kWwanAntenna{114, 1};
inline constexpr pit::Field kGpsAntenna{115, 1};
inline constexpr pit::Field kLumaplexEdition{116, 1};
inline constexpr pit::Field kPlatformRevision{117, 3};
inline constexpr pit::Field kChecksumCopy{120, 2};
inline constexpr pit::Field kPcid{128, 25};
inline constexpr pit::Field kOddConfig{160, 1};
inline constexpr pit::Field kWin7Config{161, 1};
inline constexpr pit::Field kWlanFccId{162, 18};
inline constexpr pit::Field kBluetoothFccId{180, 18};
inline constexpr pit::Field kWarrantyStartDate{198, 8};
inline constexpr pit::Field kReservedBytes{207, 4};  // Image ID, e-Star Logo, "0", "0"
inline constexpr pit::Field kCtNumber{211, 19};
inline constexpr pit::Field kSkuNumber13{231, 13};

// Views inside the fields above.
inline constexpr pit::Field kPcidVersion{128, 2};
inline constexpr pit::Field kPcidChecksum{130, 2};
inline constexpr pit::Field kDmiString{128, 18};  // the PCID field in the DMI string form
inline constexpr pit::Field kUuidText{58, 20};
inline constexpr pit::Field kUuidBytes{58, 16};
inline constexpr pit::Field kImageId{207, 1};
inline constexpr pit::Field kEStarLogo{208, 1};

inline constexpr pit::Field kLayout[] = {
    kSerialNumber, kNotebookModel, kGuid, kUuid, kKeyboardType, kChannelId, kSkuNumber,
    kOsSku, kZoomdeckMode, kWallPaper, kCtoCode, kBurningSwVersion, kWwanUndp, kWwanAntenna,
    kGpsAntenna, kLumaplexEdition, kPlatformRevision, kChecksumCopy, kPcid, kOddConfig,
    kWin7Config, kWlanFccId, kBluetoothFccId, kWarrantyStartDate, kReservedBytes, kCtNumber,
    kSkuNumber13};
static_assert(pit::FieldsInOrder(kLayout, kSize));
inline constexpr pit::Field kViews[] = {kPcidVersion, kPcidChecksum, kDmiString, kUuidText,
                                        kUuidBytes,   kImageId,      kEStarLogo};
static_assert(pit::FieldsInside(kViews, kSize));

// The PCID version of the DMI string form (class 0).
inline constexpr char kDmiFormVersion[] = "02";

}  // namespace pcsim::pelm_block

namespace pcsim {

// Factory contents: sample identity strings and feature items with the given Platform
// Revision, packed in PCID form (the given version, the checksum right) or, when `dmiForm`,
// in the 18-character DMI string form with version "02".
std::vector<uint8_t> PelmSampleBlock(const char* revision, const char* pcidVersion, bool dmiForm);

// The block decoded by the form its version names, as `pcsim show` prints it; its items are
// placed in `image` at `base` (the block's flash address) when an image is named.
void ShowPelmBlock(const std::vector<uint8_t>& block, std::ostream& out, std::string_view image = {},
                   uint32_t base = 0);

}  // namespace pcsim
