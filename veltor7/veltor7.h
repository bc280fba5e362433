// Veltor7: commits the vPro / Anti-Theft branding of the notebook. The entry of both builds;
// the result is the application's exit status as the UEFI shell reports it.
#pragma once

#include "veltor7/efi_types.h"

namespace veltor7 {

// Result of the help text and of a platform the tool does not serve.
inline constexpr EFI_STATUS kResultNoCommit = 1;

EFI_STATUS Veltor7Main(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

}  // namespace veltor7
