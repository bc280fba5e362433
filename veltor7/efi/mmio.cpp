// The application's MMIO reads: firmware identity-maps physical memory.
#include "veltor7/mmio.h"

namespace veltor7 {

UINT32 MmioRead32(UINT64 address) {
  return *reinterpret_cast<volatile UINT32*>(static_cast<UINTN>(address));
}

UINT16 MmioRead16(UINT64 address) {
  return *reinterpret_cast<volatile UINT16*>(static_cast<UINTN>(address));
}

}  // namespace veltor7
