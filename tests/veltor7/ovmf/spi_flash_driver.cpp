// SpiFlashStandIn.efi: a boot-service driver that stands in, under OVMF, for the platform
// firmware of the notebook Veltor7 serves. Loaded from the UEFI shell
// (`load SpiFlashStandIn.efi`), it stays resident and
//  - keeps an 8 MiB flash in boot-services memory, erased (no descriptor, so only region 0)
//    until FlashImage.efi loads an image into it,
//  - installs the SPI flash protocol over that flash, and the flash image protocol beside it,
//  - shows the board's host bridge 8086:0104 and integrated graphics 8086:0126 in PCI
//    Express configuration space at E0000000h (pcie_config_pages.h).
extern "C" {
#include <efi.h>
#include <efilib.h>
}

#include "tests/veltor7/ovmf/pcie_config_pages.h"
#include "tests/veltor7/ovmf/spi_flash_device.h"

namespace {

// The functions of the simulated board that the tool reads.
constexpr spi_standin::PciFunctionId kBoardFunctions[] = {
    {0, 0, 0x8086, 0x0104},  // host bridge
    {2, 0, 0x8086, 0x0126},  // integrated graphics
};

constexpr UINT8 kErased = 0xFF;

spi_standin::SpiFlashDevice g_flash;  // lives as long as the firmware: the protocols point here

const CHAR16* Text(const char16_t* text) { return reinterpret_cast<const CHAR16*>(text); }

EFI_STATUS Install(EFI_BOOT_SERVICES* boot_services) {
  EFI_PHYSICAL_ADDRESS flash = 0;
  const UINTN pages = EFI_SIZE_TO_PAGES(spi_standin::kFlashSize);
  EFI_STATUS status = boot_services->AllocatePages(AllocateAnyPages, EfiBootServicesData, pages, &flash);
  if (EFI_ERROR(status)) return status;
  auto* bytes = reinterpret_cast<UINT8*>(static_cast<UINTN>(flash));
  SetMem(bytes, spi_standin::kFlashSize, kErased);
  spi_standin::InitSpiFlashDevice(g_flash, bytes, spi_standin::kFlashSize);

  status = spi_standin::ShowPciFunctions(boot_services, kBoardFunctions,
                                         sizeof kBoardFunctions / sizeof kBoardFunctions[0]);
  EFI_HANDLE handle = nullptr;
  EFI_GUID spi_guid = spi_standin::kSpiFlashProtocolGuid;
  EFI_GUID image_guid = spi_standin::kFlashImageProtocolGuid;
  if (!EFI_ERROR(status))
    status = boot_services->InstallProtocolInterface(&handle, &spi_guid, EFI_NATIVE_INTERFACE, &g_flash.spi);
  if (!EFI_ERROR(status))
    status = boot_services->InstallProtocolInterface(&handle, &image_guid, EFI_NATIVE_INTERFACE, &g_flash.image);
  if (EFI_ERROR(status)) {
    if (handle) boot_services->UninstallProtocolInterface(handle, &spi_guid, &g_flash.spi);
    boot_services->FreePages(flash, pages);
  }
  return status;
}

}  // namespace

extern "C" EFI_STATUS efi_main(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

extern "C" EFI_STATUS efi_main(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
  InitializeLib(image, system_table);
  const EFI_STATUS status = Install(system_table->BootServices);
  if (EFI_ERROR(status))
    Print(Text(u"SPI flash stand-in: not installed (%r)\n"), status);
  else
    Print(Text(u"SPI flash stand-in: 8 MiB erased flash; 8086:0104 at E0000000h\n"));
  return status;
}
