// The 256-byte product-information image (SPIBuffer) that both flash paths carry: where each
// item sits, and the packing between the image and the item holder in the two forms (the
// PCID form of classes 1-4 and of every BIOS-service read, the DMI form of class 0).
// Below both paths: the BIOS service (pelm/bios_path) and the embedded controller
// (pelm/ec_path) call it, it calls neither.
#pragma once

#include <cstdint>

#include "common/layout.h"
#include "pelm/pelm_state.h"

namespace pelm {

inline constexpr uint32_t kImageSize = kSPIBufferSize;

// Image fields (decimal offsets).
namespace image {
inline constexpr pit::Field kSerialNumber{0, 10};
inline constexpr pit::Field kNotebookModel{10, 32};
inline constexpr pit::Field kGUIDNumber{42, 16};
inline constexpr pit::Field kUUIDNumber{58, 32};
inline constexpr pit::Field kKeyboardType{90, 1};
inline constexpr pit::Field kChannelIDImage{91, 2};
inline constexpr pit::Field kSKUNumber{93, 12};
inline constexpr pit::Field kOSSKU{105, 1};
inline constexpr pit::Field kZoomdeckMode{106, 1};
inline constexpr pit::Field kWallPaper{107, 2};
inline constexpr pit::Field kCTOCode{109, 3};
inline constexpr pit::Field kBurningSWVersion{112, 1};
inline constexpr pit::Field kWWANUNDP{113, 1};
inline constexpr pit::Field kWWANConfig{114, 1};
inline constexpr pit::Field kGPSConfig{115, 1};
inline constexpr pit::Field kLumaplexConfig{116, 1};
inline constexpr pit::Field kPlatformRevision{117, 3};
inline constexpr pit::Field kChecksumCopy{120, 2};
inline constexpr pit::Field kPCID{128, 25};
inline constexpr pit::Field kODDConfig{160, 1};
inline constexpr pit::Field kWIN7Config{161, 1};
inline constexpr pit::Field kWLANID{162, 18};
inline constexpr pit::Field kBluetoothID{180, 18};
inline constexpr pit::Field kWarrantyStartDate{198, 8};
inline constexpr pit::Field kReservedBytes{207, 4};  // Image ID, e-Star Logo, "0", "0"
inline constexpr pit::Field kCTNumber{211, 19};
inline constexpr pit::Field kSKULong{231, 13};       // the 13-character SKU copy

// Views inside the fields above.
inline constexpr pit::Field kPCIDChecksum{kPCID.offset + 2, 2};  // PCID positions 2-3
inline constexpr pit::Field kImageID{kReservedBytes.offset, 1};
inline constexpr pit::Field kEStar{kReservedBytes.offset + 1, 1};
// Its last byte decides whether the 13-character copy is read.
inline constexpr pit::Field kSKULongLast{kSKULong.offset + 12, 1};

inline constexpr pit::Field kOrdered[] = {
    kSerialNumber,  kNotebookModel, kGUIDNumber,     kUUIDNumber,       kKeyboardType,
    kChannelIDImage, kSKUNumber,    kOSSKU,          kZoomdeckMode,     kWallPaper,
    kCTOCode,       kBurningSWVersion, kWWANUNDP,    kWWANConfig,       kGPSConfig,
    kLumaplexConfig, kPlatformRevision, kChecksumCopy, kPCID,           kODDConfig,
    kWIN7Config,    kWLANID,        kBluetoothID,    kWarrantyStartDate, kReservedBytes,
    kCTNumber,      kSKULong,
};
static_assert(pit::FieldsInOrder(kOrdered, kImageSize), "image fields overlap or leave it");
inline constexpr pit::Field kViews[] = {kPCIDChecksum, kImageID, kEStar, kSKULongLast};
static_assert(pit::FieldsInside(kViews, kImageSize));
static_assert(kPCIDChecksum.end() <= kPCID.end() && kSKULongLast.end() == kSKULong.end());
}  // namespace image

inline constexpr uint8_t kClearedImageByte = 0xFF;

// The image of a run (the conventional-memory buffer the BIOS service reads by address).
inline pit::ImageView ImageOf(PelmState& s) { return {s.SPIBuffer.data, kImageSize}; }

// All 256 bytes of the image become FFh.
void vClearSPIBuffer(PelmState& s);

// Unpack the image into the old values: PCID form (classes 1-4; every class after an
// INT 15h read) or DMI form (class 0 after an EC read).
void vMappingPCIDReadData(PelmState& s);
void vMappingDMIReadData(PelmState& s);

// Pack the old values into the image; bytes a form does not write keep their value.
void vMappingPCIDWriteData(PelmState& s);
void vMappingDMIWriteData(PelmState& s);

// Write preparation: the version of the platform class into PCID positions 0-1 (unless
// `keepVersion`, the interactive EC write), packing by class, the string synchronised with
// the items and, in PCID form, a fresh checksum in the old items and at image offsets 120
// and 130. The image then carries the synchronised string.
void vPrepareImageForWrite(PelmState& s, bool keepVersion);

}  // namespace pelm
