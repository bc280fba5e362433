// The application's entry: gnu-efi's start-up code relocates the image and calls efi_main
// with the image handle and system table; the library is initialised before the tool runs.
#include "veltor7/veltor7.h"

extern "C" {
#include <efilib.h>
}

// Called by gnu-efi's _start with the C calling convention.
extern "C" EFI_STATUS efi_main(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

extern "C" EFI_STATUS efi_main(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
  InitializeLib(image, system_table);
  return veltor7::Veltor7Main(image, system_table);
}
