#include "veltor7/veltor7.h"

#include "veltor7/arguments.h"
#include "veltor7/branding.h"
#include "veltor7/descriptor.h"
#include "veltor7/mmio.h"
#include "veltor7/spi_protocol.h"
#include "veltor7/wide_text.h"

namespace veltor7 {

namespace {

// The notice after the version is ours: what the tool does, in one line.
constexpr WideText kBanner{"Veltor7 Utility Version 1.00 - vPro / Anti-Theft branding commit tool\n\r"};
constexpr WideText kHelpUsage{
    "\nUsage: Veltor7 [-CMD]\n\rCMD  = noat  (AT disabled)\n\r       noamt (Non-vPro)\n\n\r"};
constexpr WideText kHelpDefault{
    "Veltor7              (To commit the system as vPro with AT enable)\n\r"};
constexpr WideText kHelpNoAt{"Veltor7 -noat        (vPro with AT disabled)\n\r"};
constexpr WideText kHelpNoAmt{"Veltor7 -noamt       (Non-vPro with AT enabled)\n\r"};
constexpr WideText kHelpNoAmtNoAt{"Veltor7 -noamt -noat (Non-vPro with AT disabled)\n\n\r"};
constexpr WideText kHelpTolvar{"The user must run Tolvar to complete the committing of AMT and AT\n\n\r"};
constexpr WideText kBranded{"System will be branded as "};
constexpr WideText kBrandedVpro{"vPro with AT "};
constexpr WideText kBrandedNonVpro{"non-vPro with AT "};
constexpr WideText kBrandedEnabled{"enabled \n\r"};
constexpr WideText kBrandedDisabled{"disabled \n\r"};
constexpr WideText kNotSupported{"Veltor7 Utility is not supporting this platform\n\r"};
constexpr WideText kFailedToCommit{"Failed to commit\n\r"};
// Ours: names the argument that refused the run, before the usage.
constexpr WideText kUnknownOption{"Unknown option: "};
constexpr WideText kLineEnd{"\n\r"};

// PCI Express configuration space: bus 0 device 0 (host bridge) and device 2 (graphics).
constexpr UINT64 kHostBridgeConfig = 0xE0000000;
constexpr UINT64 kGraphicsConfig = 0xE0010000;
constexpr UINT32 kSupportedHostBridge = 0x01048086;  // device 0104h, vendor 8086h
constexpr UINT16 kAbsentVendor = 0xFFFF;

constexpr UINTN kSettleMicroseconds = 1000000;

void PrintHelp(EFI_SYSTEM_TABLE* st) {
  ConsoleWrite(st, kHelpUsage);
  ConsoleWrite(st, kHelpDefault);
  ConsoleWrite(st, kHelpNoAt);
  ConsoleWrite(st, kHelpNoAmt);
  ConsoleWrite(st, kHelpNoAmtNoAt);
  ConsoleWrite(st, kHelpTolvar);
}

void PrintBranding(EFI_SYSTEM_TABLE* st, const Options& options) {
  ConsoleWrite(st, kBranded);
  if (options.vpro)
    ConsoleWrite(st, kBrandedVpro);
  else
    ConsoleWrite(st, kBrandedNonVpro);
  if (options.at)
    ConsoleWrite(st, kBrandedEnabled);
  else
    ConsoleWrite(st, kBrandedDisabled);
}

}  // namespace

EFI_STATUS Veltor7Main(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
  EFI_BOOT_SERVICES* boot_services = system_table->BootServices;
  const Options options = ParseOptions(GetShellArguments(image, boot_services));

  ConsoleWrite(system_table, kBanner);
  if (options.unknown) {
    ConsoleWrite(system_table, kUnknownOption);
    ConsoleWrite(system_table, options.unknown);
    ConsoleWrite(system_table, kLineEnd);
    PrintHelp(system_table);
    return EFI_INVALID_PARAMETER;
  }
  if (options.help) {
    PrintHelp(system_table);
    return kResultNoCommit;
  }
  if (MmioRead32(kHostBridgeConfig) != kSupportedHostBridge) {
    ConsoleWrite(system_table, kNotSupported);
    return kResultNoCommit;
  }
  PrintBranding(system_table, options);

  EFI_GUID spi_guid = kSpiProtocolGuid;
  VOID* found = nullptr;
  const EFI_STATUS located = boot_services->LocateProtocol(&spi_guid, nullptr, &found);
  if (EFI_ERROR(located)) return located;
  auto* spi = static_cast<SpiProtocol*>(found);

  const BOOLEAN graphics = MmioRead16(kGraphicsConfig) != kAbsentVendor;
  const EFI_STATUS committed =
      CommitBranding(boot_services, spi, options.vpro, options.at, graphics);
  LockDescriptor(boot_services, spi);
  boot_services->Stall(kSettleMicroseconds);
  if (EFI_ERROR(committed)) ConsoleWrite(system_table, kFailedToCommit);
  return committed;
}

}  // namespace veltor7
