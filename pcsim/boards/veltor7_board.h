// The notebook board Veltor7 serves: host bridge 8086h:0104h with PCI Express configuration
// space at E0000000h, integrated graphics at bus 0 device 2, and an 8 MiB SPI flash with an
// Intel flash descriptor whose regions place the descriptor, the management engine (ME) and
// the BIOS. The UEFI SPI flash protocol over it is part of the UEFI stand-in (veltor7/host).
//
// Firmware options (profile.json "firmware"):
//   host_bridge_device   PCI device ID of bus 0 device 0 (default 0104h)
//   integrated_graphics  bus 0 device 2 present (default true)
//   spi_protocol         the firmware installs the SPI flash protocol (default true)
//   spi_status           status register of the flash at power-on (default 1Ch: all blocks
//                        protected, as the chip comes up; software clears it before writing)
#pragma once

#include <cstdint>

#include "pcsim/board.h"

namespace pcsim {

inline constexpr const char* kVeltor7Board = "veltor7";
inline constexpr const char* kSpiFlashImage = "spi_flash";
inline constexpr uint32_t kVeltor7FlashSize = 8u << 20;
inline constexpr uint32_t kPcieConfigBase = 0xE0000000;
inline constexpr uint32_t kPcieConfigSize = 0x10000000;  // 256 buses
inline constexpr uint16_t kVeltor7HostBridge = 0x0104;
inline constexpr uint16_t kIntelVendor = 0x8086;

// Flash layout: descriptor, ME, BIOS (no GbE or platform-data region).
inline constexpr uint32_t kDescriptorRegionBase = 0x000000;
inline constexpr uint32_t kMeRegionBase = 0x001000;
inline constexpr uint32_t kBiosRegionBase = 0x500000;
inline constexpr int kSpiPowerOnStatus = 0x1C;  // spi_status default
inline constexpr uint32_t kFactoryMasterAccess = 0xFFFF0000;  // every master reads and writes all

BoardFamily Veltor7Family();

}  // namespace pcsim
