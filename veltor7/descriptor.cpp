/*
 * Reads the descriptor's first 4096 bytes into a pool buffer, replaces three words there and
 * writes the whole block back. The full copy is needed because the erase in BlockWrite wipes every
 * byte, not just the changed ones.
 */
#include "veltor7/descriptor.h"

#include "veltor7/flash_area.h"

namespace veltor7 {

void LockDescriptor(EFI_BOOT_SERVICES* boot_services, SpiProtocol* spi) {
  VOID* pool = nullptr;
  if (EFI_ERROR(boot_services->AllocatePool(EfiBootServicesData, kAreaSize, &pool))) return;
  UINT8* descriptor = static_cast<UINT8*>(pool);
  if (EFI_ERROR(ReadArea(spi, kSpiRegionDescriptor, descriptor))) {
    boot_services->FreePool(pool);
    return;
  }
  // At most 255 * 16 + 12 bytes: always within the area.
  UINT8* masters = descriptor + descriptor[kMasterBaseOffset] * kMasterBaseUnit;
  for (UINT32 word : kMasterAccess) {
    for (int i = 0; i < 4; ++i) masters[i] = static_cast<UINT8>(word >> (8 * i));
    masters += 4;
  }
  BlockWrite(spi, kSpiRegionDescriptor, 0, descriptor);
  boot_services->FreePool(pool);
}

}  // namespace veltor7
