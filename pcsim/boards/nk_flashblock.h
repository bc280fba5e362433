#pragma once
#include <cstdint>
#include <vector>

#include "pcsim/board.h"

namespace pcsim {

// Boards whose BIOS keeps the product information in a 576-byte "$EPR" block of its flash,
// visible in the window below 4 GB, and writes it through a soft-SMI service.
//
// Devices: PCI host bridge (bus 0, device 0, function 0; vendor from the profile), A20
// gate on port 92h, the flash window FED80000h-FFFFFFFFh (the block at its address, FFh
// elsewhere; with A20 off, address bit 20 reads as 0), timer 40h-43h of the core machine.
// Firmware: soft SMI, command byte EFh on port B0h (AMD host bridge) or B2h (others), EBX =
// 2448324Fh. 40h then 46h start the service; 15h takes ECX bytes from linear ESI for
// address EDI; 16h writes them into the flash and persists the image at that moment. A
// request before the start, with another signature, or not covering exactly the block, is
// ignored, as the BIOS refuses it.
//
// Profile: firmware.host_bridge_vendor, firmware.host_bridge_device, firmware.block_address
// (4 KiB aligned, inside the window); image "nk-block" (576 bytes).
BoardFamily NkFlashBlockFamily();

inline constexpr const char* kNkBlockImage = "nk-block";
inline constexpr uint32_t kNkBlockSize = 576;
inline constexpr uint32_t kNkFlashWindowBase = 0xFED80000u;

// The factory contents of a preset block: items, a valid version-5 PCID and a counting
// pattern in the bytes no item names.
std::vector<uint8_t> NkPresetBlock();

}  // namespace pcsim
