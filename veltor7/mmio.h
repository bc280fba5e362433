// Physical memory reads of the PCI Express configuration window. The one piece of hardware
// access that differs between the builds: veltor7/efi/mmio.cpp reads the address itself,
// host/uefi/mmio.cpp reads the simulated notebook's memory map.
#pragma once

#include "veltor7/efi_types.h"

namespace veltor7 {

UINT32 MmioRead32(UINT64 address);
UINT16 MmioRead16(UINT64 address);

}  // namespace veltor7
