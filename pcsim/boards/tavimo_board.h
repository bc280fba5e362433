// The notebooks Tavimo serves. Their BIOS keeps every item Tavimo reads or writes (model,
// serial number, asset tag, SKU, ConfigID, CT number, UUID, SLP and the board switches,
// Computrace, factory mode) and offers them item by item through OEM INT 15h services
// (pcsim/firmware/tavimo_bios.h), with a board-ID service that names the board.
//
// Devices: the core machine's timer (port 61h bit 4 toggles on the virtual clock, which
// Tavimo's waits count). Firmware: the OEM services, and SMBIOS with its DMI 2.0 entry point
// and structure table both in the F-segment, the BIOS version in the type 0 structure
// (Tavimo's BIOS family check looks there for the family code).
// Image "tavimo-items" (256 bytes); the board options are declared in tavimo_board.cpp and,
// for the services, in firmware/tavimo_bios.cpp.
#pragma once

#include <cstdint>

#include "pcsim/board.h"

namespace pcsim {

inline constexpr const char* kTavimoBoard = "tavimo";
inline constexpr const char* kTavimoDefaultPreset = "tavimo-mpm";

// Where the board's SMBIOS sits: entry point and table both in the ROM segment, so that the
// table address's low word is an offset in segment F000h.
inline constexpr uint32_t kTavimoSmbiosEntry = 0xFE350;
inline constexpr uint32_t kTavimoSmbiosTable = 0xFC000;
// The BIOS vendor text of the type 0 structure; the version string follows it.
inline constexpr const char* kTavimoBiosVendor = "ZN Computer Corp.";

BoardFamily TavimoFamily();

}  // namespace pcsim
