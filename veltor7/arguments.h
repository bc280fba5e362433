// The command line: where the argument list comes from, and the options it selects.
#pragma once

#include "veltor7/efi_types.h"

namespace veltor7 {

// Shell environment GUID 47C7B221-C42A-11D2-8E57-00A0C969723B (the old shell).
inline constexpr EFI_GUID kShellEnvironmentGuid = {
    0x47c7b221, 0xc42a, 0x11d2, {0x8e, 0x57, 0x00, 0xa0, 0xc9, 0x69, 0x72, 0x3b}};
inline constexpr EFI_GUID kShellInterfaceGuid = SHELL_INTERFACE_PROTOCOL_GUID;
inline constexpr EFI_GUID kShellParametersGuid = EFI_SHELL_PARAMETERS_PROTOCOL_GUID;

struct Options {
  BOOLEAN vpro = TRUE;
  BOOLEAN at = TRUE;
  BOOLEAN help = FALSE;
  // The first examined argument that is no option of the table, or null. A commit cannot be
  // undone, so a word the tool does not know (a mistyped option, "--help", "/?", "-NOAT")
  // refuses the run instead of committing the default branding.
  const CHAR16* unknown = nullptr;
};

struct Arguments {
  UINTN argc = 0;
  CHAR16** argv = nullptr;
};

// The argument list the shell gave the image: the old shell's interface protocol (with its
// environment protocol present) first, then the shell parameters protocol of today's
// shells. Outside a shell there are no arguments, which selects the defaults.
Arguments GetShellArguments(EFI_HANDLE image, EFI_BOOT_SERVICES* boot_services);

// Examines the first two arguments after the program name: "-" or "/" followed by an
// option's text ("noamt", "noat", "h" or "H"); longer arguments with that start match too.
// Any other examined argument is recorded in `unknown`; later arguments are never looked at.
Options ParseOptions(const Arguments& arguments);

}  // namespace veltor7
