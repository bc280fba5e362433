// The flash behind the stand-in SPI flash protocol: the platform controller hub's software
// flash cycles over an in-memory image of a NOR flash part. The hub's opcode menu as the
// stand-in platform firmware sets it up, cycles of at most 64 data bytes, addresses relative
// to a region of the descriptor's region table (read when the image is reset, as the hub
// reads it at power-on), a status register whose block-protect bits guard the whole part,
// and a write-enable latch that each write consumes. Erase sets a 4 KiB block to FFh,
// program only clears bits. Plain code over UEFI types: the driver runs it in firmware and
// the host tests run it against the tool's flash routines.
#pragma once

#include "tests/veltor7/ovmf/spi_flash_protocol.h"

namespace spi_standin {

inline constexpr UINT32 kFlashSize = 8u << 20;  // the simulated board's part
inline constexpr UINT32 kFlashBlockSize = 4096;
inline constexpr UINT32 kMaxCycleBytes = 64;
inline constexpr UINT8 kPowerOnStatus = 0x1C;  // block-protect bits set, as the part comes up

// Region numbers of a cycle: 0 the whole part, then the descriptor's regions.
inline constexpr UINT32 kRegionNumbers = 6;

struct FlashWindow {
  UINT32 base;
  UINT32 size;  // 0: the region does not exist
};

struct SpiFlashDevice {
  SpiFlashProtocol spi;      // first: the protocol's This is the device
  FlashImageProtocol image;  // its This is found back by its offset
  UINT8* bytes;
  UINT32 size;
  FlashWindow regions[kRegionNumbers];
  UINT8 status;  // status register without the write-enable latch
  BOOLEAN write_enabled;
  BOOLEAN status_write_enabled;  // by the enable-status-write prefix, for one status write
};

// Sets up both protocols over `bytes` (`size` bytes) and resets the device.
void InitSpiFlashDevice(SpiFlashDevice& device, UINT8* bytes, UINT32 size);

}  // namespace spi_standin
