#pragma once
#include <cstdint>
#include <vector>

#include "common/layout.h"
#include "pcsim/board.h"
#include "pcsim/firmware/nk_flash_service.h"

namespace pcsim {

// Boards whose BIOS keeps the product information in a 576-byte "$EPR" block of its flash,
// visible in the window below 4 GB, and writes it through a soft-SMI service.
//
// Devices: PCI host bridge (bus 0, device 0, function 0; vendor from the profile), A20
// gate on port 92h, the flash window FED80000h-FFFFFFFFh (devices/flash_window.h), timer
// 40h-43h of the core machine.
// Firmware: the soft-SMI flash service (firmware/nk_flash_service.h) on the SMI port of the
// host bridge's vendor.
//
// Image "nk-block" (576 bytes); the board options are declared in nk_flashblock.cpp.
BoardFamily NkFlashBlockFamily();

inline constexpr const char* kNkFlashBlockBoard = "nk-flashblock";

inline constexpr const char* kNkBlockImage = "nk-block";
inline constexpr uint32_t kNkBlockSize = 576;
inline constexpr uint32_t kNkFlashWindowBase = 0xFED80000u;


// The block as this BIOS lays it out.
namespace nk_block {
inline constexpr pit::Field kSignature{0, 4};
inline constexpr pit::Field kSerialNumber{16, 10};
inline constexpr pit::Field kNotebookModel{32, 32};
inline constexpr pit::Field kUuid{96, 16};
inline constexpr pit::Field kSkuNumber{128, 12};
inline constexpr pit::Field kCtoCode{144, 3};
inline constexpr pit::Field kKeyboardType{176, 1};
inline constexpr pit::Field kChannelId{192, 1};
inline constexpr pit::Field kOsSku{208, 1};
inline constexpr pit::Field kZoomdeckMode{224, 1};
inline constexpr pit::Field kWallpaper{240, 1};
inline constexpr pit::Field kBurningSwVersion{256, 1};
inline constexpr pit::Field kWwanUndp{272, 1};
inline constexpr pit::Field kWwanAntenna{288, 1};
inline constexpr pit::Field kGpsAntenna{304, 1};
inline constexpr pit::Field kLumaplexEdition{320, 1};
inline constexpr pit::Field kPlatformRevision{336, 3};  // one digit value a byte
inline constexpr pit::Field kOddConfig{352, 1};
inline constexpr pit::Field kWin7Config{368, 1};
inline constexpr pit::Field kImageId{384, 1};
inline constexpr pit::Field kWarrantyArea{400, 48};  // three 16-byte slots
inline constexpr pit::Field kCtNumber{448, 14};
inline constexpr pit::Field kEStarLogo{480, 1};
inline constexpr pit::Field kPcidText{496, 25};
inline constexpr pit::Field kImageDebugMode{528, 1};
inline constexpr pit::Field kAssetTag{544, 20};
inline constexpr uint16_t kWarrantySlot = 16;
}  // namespace nk_block

// The factory contents of a preset block: items, a valid version-5 PCID and a counting
// pattern in the bytes no item names.
std::vector<uint8_t> NkPresetBlock();

}  // namespace pcsim
