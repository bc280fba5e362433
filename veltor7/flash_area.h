// 4096-byte areas of a flash region through the SPI flash protocol: read in 64-byte
// cycles, and the block write (status register cleared, block erased, 64 programs of
// 64 bytes, status register cleared again).
#pragma once

#include "veltor7/spi_protocol.h"

namespace veltor7 {

inline constexpr UINT32 kAreaSize = 4096;
inline constexpr UINT32 kCycleBytes = 64;

// Reads kAreaSize bytes of `region` from address 0; the first failing cycle's status ends
// the read. (The area is written back after it: a failed read must not let uninitialised
// pool memory reach the flash.)
EFI_STATUS ReadArea(SpiProtocol* spi, UINT32 region, UINT8* area);

// Writes the status register with 0 and reads it back: the flash's blocks unprotected, as
// the block write does before and after its cycles. The statuses are not examined.
void ClearStatusRegister(SpiProtocol* spi);

// Writes kAreaSize bytes at `address` of `region`. The statuses are not examined.
void BlockWrite(SpiProtocol* spi, UINT32 region, UINT32 address, UINT8* area);

// Programs one byte; returns the status of that cycle.
EFI_STATUS ProgramByte(SpiProtocol* spi, UINT32 region, UINT32 address, UINT8 value);

}  // namespace veltor7
