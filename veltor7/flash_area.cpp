#include "veltor7/flash_area.h"

namespace veltor7 {

namespace {

// The status register is reached through the BIOS region at address 0.
constexpr UINT32 kStatusRegion = kSpiRegionBios;
constexpr UINT32 kStatusAddress = 0;

}  // namespace

// Writes zero to the register, then reads it back; the value read is not used.
void ClearStatusRegister(SpiProtocol* spi) {
  UINT8 status = 0;
  spi->Execute(spi, kOpcodeWriteStatus, kPrefixWriteStatusEnable, TRUE, TRUE, TRUE,
               kStatusAddress, 1, &status, kStatusRegion);
  spi->Execute(spi, kOpcodeReadStatus, kPrefixWriteEnable, TRUE, FALSE, FALSE, kStatusAddress,
               1, &status, kStatusRegion);
}

EFI_STATUS ReadArea(SpiProtocol* spi, UINT32 region, UINT8* area) {
  for (UINT32 offset = 0; offset < kAreaSize; offset += kCycleBytes) {
    const EFI_STATUS status = spi->Execute(spi, kOpcodeRead, kPrefixWriteEnable, TRUE, TRUE,
                                           FALSE, offset, kCycleBytes, area + offset, region);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

void BlockWrite(SpiProtocol* spi, UINT32 region, UINT32 address, UINT8* area) {
  ClearStatusRegister(spi);
  // Programming flash can only turn 1 bits into 0, so the block has to be erased to FFh first.
  spi->Execute(spi, kOpcodeErase4K, kPrefixWriteEnable, FALSE, TRUE, FALSE, address, 0, nullptr,
               region);
  for (UINT32 offset = 0; offset < kAreaSize; offset += kCycleBytes)
    spi->Execute(spi, kOpcodeProgram, kPrefixWriteEnable, TRUE, TRUE, TRUE, address + offset,
                 kCycleBytes, area + offset, region);
  ClearStatusRegister(spi);
}

// Works without an erase, so it can only clear bits, as in the change from FFh to 01h.
EFI_STATUS ProgramByte(SpiProtocol* spi, UINT32 region, UINT32 address, UINT8 value) {
  return spi->Execute(spi, kOpcodeProgram, kPrefixWriteEnable, TRUE, TRUE, TRUE, address, 1,
                      &value, region);
}

}  // namespace veltor7
