// The descriptor lock: the three flash master access words of the flash descriptor set
// to their fixed values.
#pragma once

#include "veltor7/spi_protocol.h"

namespace veltor7 {

// Byte of the descriptor that holds the flash master base address, in units of 16 bytes.
inline constexpr UINT32 kMasterBaseOffset = 0x18;
inline constexpr UINT32 kMasterBaseUnit = 16;
// Host processor, management engine, network controller.
inline constexpr UINT32 kMasterAccess[3] = {0x0A0B0000, 0x0C0D0000, 0x08080118};

// Write statuses are not examined; a failed allocation or read leaves the descriptor as
// it is.
void LockDescriptor(EFI_BOOT_SERVICES* boot_services, SpiProtocol* spi);

}  // namespace veltor7
