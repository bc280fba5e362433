// The UEFI types, services and protocols the tool uses, from gnu-efi's headers. Both builds
// include this: the application against the real firmware, the host program against the
// stand-in in veltor7/host/, which fills the same structures.
#pragma once

extern "C" {
#include <efi.h>
#include <efishellintf.h>
}
