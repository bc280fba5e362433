// The product-information area of the INT 15h BIOS services (256 bytes), as the tool keeps
// it in aProductImage. Text items are ASCII without terminator, padded with spaces when the
// tool writes them; the feature items marked "digit value" hold the number itself.
#pragma once

#include <cstdint>

#include "common/layout.h"

namespace lorq707 {

inline constexpr uint32_t kAreaSize = 256;

namespace area {
inline constexpr pit::Field kSerialNumber{0x00, 10};
inline constexpr pit::Field kMacAddress{0x20, 6};
inline constexpr pit::Field kCtNumber{0x70, 14};
inline constexpr pit::Field kWin7Config{0x86, 1};          // digit value 0-4
inline constexpr pit::Field kPcidVersion{0x87, 2};         // "01" to "05"
inline constexpr pit::Field kPlatformRevision{0x89, 3};
inline constexpr pit::Field kWwanCarrier{0x8C, 1};         // digit value 0-4
inline constexpr pit::Field kWwanAntenna{0x8D, 1};         // digit value 0-1
inline constexpr pit::Field kGpsAntenna{0x8E, 1};          // digit value 0-1
inline constexpr pit::Field kKeyboardType{0x8F, 1};        // 0 non-Japanese, 2 Japanese
inline constexpr pit::Field kWarrantyStartDate{0x90, 4};
inline constexpr pit::Field kCtoCode{0x94, 3};
inline constexpr pit::Field kPcidChecksum{0x97, 1};
inline constexpr pit::Field kGuid{0x98, 8};
inline constexpr pit::Field kUuid{0xA0, 16};
inline constexpr pit::Field kAssetTag{0xB0, 20};           // carried, never shown
inline constexpr pit::Field kSkuNumber{0xC4, 14};
inline constexpr pit::Field kNotebookModel{0xD2, 32};
inline constexpr pit::Field kEStar{0xF2, 1};               // digit value 0-1
inline constexpr pit::Field kImageId{0xF3, 1};             // digit value 0-3
inline constexpr pit::Field kOddConfig{0xF4, 1};           // digit value 0-6
inline constexpr pit::Field kZoomdeckFirst{0xF6, 1};       // 0 or 1
inline constexpr pit::Field kZoomdeckSecond{0xF7, 1};      // 0 or 1
inline constexpr pit::Field kChannelId{0xF8, 1};           // 00h-1Fh
inline constexpr pit::Field kOsSku{0xF9, 1};               // digit value 0-2
inline constexpr pit::Field kWallPaper{0xFA, 1};           // 00h or 0Ch-4Ch
inline constexpr pit::Field kBurningSwVersion{0xFB, 1};    // digit value 0-2
inline constexpr pit::Field kLumaplexConfig{0xFD, 1};      // 00h off, 01h/11h/21h editions

inline constexpr pit::Field kLayout[] = {
    kSerialNumber, kMacAddress, kCtNumber, kWin7Config, kPcidVersion, kPlatformRevision,
    kWwanCarrier, kWwanAntenna, kGpsAntenna, kKeyboardType, kWarrantyStartDate, kCtoCode,
    kPcidChecksum, kGuid, kUuid, kAssetTag, kSkuNumber, kNotebookModel, kEStar, kImageId,
    kOddConfig, kZoomdeckFirst, kZoomdeckSecond, kChannelId, kOsSku, kWallPaper,
    kBurningSwVersion, kLumaplexConfig,
};
static_assert(pit::FieldsInOrder(kLayout, kAreaSize));

// The old spaced form of the CT number: C AAAA RR SS WW XXX with one separator byte
// between the groups, over 70h-82h.
inline constexpr pit::Field kSpacedCtNumber{0x70, 19};
inline constexpr uint8_t kCtSeparatorAfterCommodity = 0x71;
// The bytes after the compacted 14 characters, set to spaces by the conversion.
inline constexpr pit::Field kSpacedCtTail{0x7E, 5};
static_assert(kSpacedCtTail.end() == kSpacedCtNumber.end());
static_assert(kCtNumber.end() == kSpacedCtTail.offset);

// Second area: only the Warranty Start Date is used, on the groups that keep it there.
inline constexpr pit::Field kSecondWarrantyStartDate{0x00, 4};
}  // namespace area

// Zoomdeck Mode bytes (F6h, F7h) and the Lumaplex codes of FDh.
inline constexpr uint8_t kLumaplexOff = 0x00;
inline constexpr uint8_t kLumaplexEdition0 = 0x01;
inline constexpr uint8_t kLumaplexEdition1 = 0x11;
inline constexpr uint8_t kLumaplexEdition2 = 0x21;
// Keyboard Type byte values: shown and entered as "0" and "1".
inline constexpr uint8_t kKeyboardNonJapanese = 0;
inline constexpr uint8_t kKeyboardJapanese = 2;

}  // namespace lorq707
