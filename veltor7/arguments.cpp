#include "veltor7/arguments.h"

namespace veltor7 {

namespace {

// Arguments examined: the program name and at most two more.
constexpr UINTN kLastExaminedArgument = 2;

// Stands for a missing argument entry in the refusal line.
constexpr CHAR16 kNoText[] = {0};

// The member pointer lets one loop set any flag, so a new option needs only a table row.
struct OptionText {
  const char* text;
  BOOLEAN Options::*flag;
  BOOLEAN value;
};

constexpr OptionText kOptions[] = {
    {"noamt", &Options::vpro, FALSE},
    {"noat", &Options::at, FALSE},
    {"h", &Options::help, TRUE},
    {"H", &Options::help, TRUE},
};

// The argument's terminator counts as a mismatch, so a short argument is not read past its end:
// "-no" fails against "noamt" at the third character.
BOOLEAN StartsWith(const CHAR16* argument, const char* text) {
  for (; *text; ++text, ++argument)
    if (*argument != static_cast<unsigned char>(*text)) return FALSE;
  return TRUE;
}

// Applies every option the argument starts with; false when it is none of them.
BOOLEAN ApplyArgument(const CHAR16* argument, Options& options) {
  if (!argument || (argument[0] != '-' && argument[0] != '/')) return FALSE;
  BOOLEAN matched = FALSE;
  for (const OptionText& option : kOptions) {
    if (!StartsWith(argument + 1, option.text)) continue;
    options.*option.flag = option.value;
    matched = TRUE;
  }
  return matched;
}

}  // namespace

Arguments GetShellArguments(EFI_HANDLE image, EFI_BOOT_SERVICES* boot_services) {
  Arguments arguments;
  EFI_GUID environment = kShellEnvironmentGuid;
  EFI_GUID interface_guid = kShellInterfaceGuid;
  EFI_GUID parameters_guid = kShellParametersGuid;
  VOID* found = nullptr;
  if (!EFI_ERROR(boot_services->LocateProtocol(&environment, nullptr, &found)) &&
      !EFI_ERROR(boot_services->HandleProtocol(image, &interface_guid, &found)) && found) {
    auto* shell = static_cast<EFI_SHELL_INTERFACE*>(found);
    arguments.argc = shell->Argc;
    arguments.argv = shell->Argv;
  } else if (!EFI_ERROR(boot_services->HandleProtocol(image, &parameters_guid, &found)) &&
             found) {
    auto* parameters = static_cast<EFI_SHELL_PARAMETERS_PROTOCOL*>(found);
    arguments.argc = parameters->Argc;
    arguments.argv = parameters->Argv;
  }
  // Keeps the rule that a nonzero count comes with a list, which ParseOptions relies on when it
  // indexes argv.
  if (!arguments.argv) arguments.argc = 0;
  return arguments;
}

Options ParseOptions(const Arguments& arguments) {
  Options options;
  for (UINTN i = 1; i < arguments.argc && i <= kLastExaminedArgument; ++i) {
    const CHAR16* argument = arguments.argv[i];
    if (!ApplyArgument(argument, options) && !options.unknown)
      options.unknown = argument ? argument : kNoText;
  }
  return options;
}

}  // namespace veltor7
