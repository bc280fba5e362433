// The notebook board Veltor7 serves: host bridge 8086h:0104h with PCI Express configuration
// space at E0000000h, integrated graphics at bus 0 device 2, and an 8 MiB SPI flash with an
// Intel flash descriptor whose regions place the descriptor, the management engine (ME) and
// the BIOS. The UEFI SPI flash protocol over it is part of the UEFI stand-in (host/uefi).
//
// The board options (host bridge device, graphics, SPI flash protocol and its power-on
// status) are declared in veltor7_board.cpp; `pcsim show` and docs/simulator.md list them.
#pragma once

#include <cstdint>
#include <vector>

#include "pcsim/board.h"
#include "pcsim/devices/spi_flash_chip.h"

namespace pcsim {

inline constexpr const char* kVeltor7Board = "veltor7";
inline constexpr uint32_t kVeltor7FlashSize = 8u << 20;
inline constexpr uint32_t kPcieConfigBase = 0xE0000000;
inline constexpr uint32_t kPcieConfigSize = 0x10000000;  // 256 buses
inline constexpr uint16_t kVeltor7HostBridge = 0x0104;

// Flash layout: descriptor, ME, BIOS (no GbE or platform-data region). Each region is one
// stored image, so that a write rewrites the file of its region only.
inline constexpr uint32_t kDescriptorRegionBase = 0x000000;
inline constexpr uint32_t kMeRegionBase = 0x001000;
inline constexpr uint32_t kBiosRegionBase = 0x180000;
inline constexpr const char* kDescriptorImage = "flash_descriptor";
inline constexpr const char* kMeImage = "flash_me";
inline constexpr const char* kBiosImage = "flash_bios";
inline constexpr int kSpiPowerOnStatus = 0x1C;  // spi_status default
inline constexpr uint32_t kFactoryMasterAccess = 0xFFFF0000;  // every master reads and writes all

// The flash's images in address order.
const std::vector<FlashSegment>& Veltor7FlashSegments();
// The whole 8 MiB flash (what `pcsim export-flash` writes).
std::vector<uint8_t> Veltor7Flash(const Storage& storage);

BoardFamily Veltor7Family();

}  // namespace pcsim
