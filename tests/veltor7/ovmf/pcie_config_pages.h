// PCI Express configuration space at E0000000h as the tool's platform check reads it. The
// QEMU boards OVMF runs on have a host bridge of their own (and q35 its configuration window
// at B0000000h), so the stand-in gives each function it shows a page of boot-services memory
// holding its configuration header, and maps that page at the function's address in the
// firmware's identity-mapped page tables (x86-64 four-level paging), splitting the large page
// that covers it. Every other address keeps its mapping; nothing of QEMU's own configuration
// space moves.
#pragma once

extern "C" {
#include <efi.h>
}

namespace spi_standin {

inline constexpr UINT64 kPcieConfigBase = 0xE0000000;

struct PciFunctionId {
  UINT8 device;  // on bus 0
  UINT8 function;
  UINT16 vendor_id;
  UINT16 device_id;
};

// Maps one configuration page per function; the pages stay for the life of the firmware.
// Unsupported under five-level paging, Not Found where the tables do not map the address.
EFI_STATUS ShowPciFunctions(EFI_BOOT_SERVICES* boot_services, const PciFunctionId* functions,
                            UINTN count);

}  // namespace spi_standin
