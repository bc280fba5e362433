// The state of one PELM run: the item holder, the 256-byte product-information image that
// travels to and from the flash, the path in use and the platform facts the paths need.
// One object per run (no globals); later modules add their members here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/items.h"
#include "common/platform.h"

namespace pelm {

inline constexpr uint32_t kSPIBufferSize = 256;
inline constexpr uint32_t kWarrantyBufferSize = 8;
inline constexpr size_t kFlashPartIDSize = 10;     // maker name text, zero-padded
inline constexpr size_t kPlatformNameBufferSize = 11;  // 10 characters and a zero byte
inline constexpr uint8_t kOldK417Mode = 0xFF;      // bCheckOldk417Platform in the "1" mode

struct PelmState {
  // Allocates the conventional-memory buffers that the BIOS service reads by address; the
  // entry checks ok() before anything uses them.
  explicit PelmState(pit::Platform& p);
  ~PelmState();
  PelmState(const PelmState&) = delete;
  PelmState& operator=(const PelmState&) = delete;

  pit::Platform& platform;
  pit::Firmware& firmware() { return platform.firmware; }
  pit::Console& console() { return platform.console; }
  bool ok() const { return SPIBuffer.valid() && warrantyBuffer.valid(); }

  // Every item as old/new value; bCheckPlatform (class 0-4, FFh unknown) lives here too.
  pit::ProductItems items;

  // The image (INT 15h BX:DI) and the 8-byte date buffer of function 6906h.
  pit::DosBuffer SPIBuffer;
  pit::DosBuffer warrantyBuffer;

  // 1 when the INT 15h service answered the detection, else 0 (embedded-controller path).
  uint8_t int15Support = 0;

  // Flash address of the block, high byte first; 00h 00h 00h until the platform lookup.
  uint8_t Addr2 = 0, Addr1 = 0, Addr0 = 0;

  // Platform lookup results.
  uint16_t wPlatformID = 0;
  char wPlatformName[kPlatformNameBufferSize]{};
  // Bus-0 device/function of the bridge in front of the LAN controller (00h for the rows
  // without one).
  uint8_t bLanRootPort = 0;
  // The two Mel Varro IDs (and K417): the EC streams their block without address bytes.
  bool bMelVarroPlatform = false;
  uint8_t revisionErrflag = 0;
  uint8_t wPlatformRevision = 0;

  // Name of the flash maker ("Winbond" ...), empty until vReadSPIID finds a known code.
  char FlashPartID[kFlashPartIDSize + 1]{};

  // 0, or kOldK417Mode: the EC block read sends no flash address.
  uint8_t bCheckOldk417Platform = 0;

  // I/O base of the LAN controller (station address at + 0 to + 5), found by UUID generation.
  uint16_t wLanIoBase = 0;

  // The run-time library's linear generator behind UUID generation.
  uint32_t randomState = 1;
};

}  // namespace pelm
