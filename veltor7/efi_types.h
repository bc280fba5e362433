// The UEFI types, services and protocols the tool uses, from gnu-efi's headers. Both builds
// include this: the application against the real firmware, the host program against the
// stand-in in host/uefi/, which fills the same structures.
#pragma once

// Firmware calls use the UEFI (Microsoft x64) calling convention in both builds.
#ifndef GNU_EFI_USE_MS_ABI
#error "build with GNU_EFI_USE_MS_ABI defined"
#endif

extern "C" {
#include <efi.h>
#include <efishellintf.h>
}
