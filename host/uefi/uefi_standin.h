// The UEFI firmware and shell as Veltor7 sees them, over a simulated notebook: a system
// table whose console output goes to a sink as UTF-8, the boot services the tool calls
// (pool allocate and free, handle and locate protocol, stall on the machine's virtual
// clock), the shell's argument protocols on the image handle, the platform's SPI flash
// protocol over the board's flash, and the PCI Express configuration reads (mmio.cpp).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pcsim/devices/spi_flash_chip.h"
#include "pcsim/devices/spi_flash_controller.h"
#include "pcsim/machine.h"
#include "veltor7/efi_types.h"
#include "veltor7/spi_protocol.h"

namespace veltor7::standin {

// How the shell hands over the argument list.
enum class Shell {
  kParameters,  // today's shells: the shell parameters protocol on the image handle
  kInterface,   // the old shell: its interface protocol on the image handle and its
                // environment protocol
  kNone,        // started outside a shell
};

class UefiStandIn {
 public:
  using ConsoleSink = std::function<void(std::string_view utf8)>;

  // `argv` as the shell passes it: the program name first.
  UefiStandIn(pcsim::Machine& machine, const std::vector<std::string>& argv, ConsoleSink console,
              Shell shell = Shell::kParameters);
  ~UefiStandIn();
  UefiStandIn(const UefiStandIn&) = delete;
  UefiStandIn& operator=(const UefiStandIn&) = delete;

  // Runs the application once, as the shell starts it.
  EFI_STATUS Run();

  pcsim::Machine& machine() { return machine_; }
  // The board's SPI flash controller behind the protocol; nullptr when not installed.
  pcsim::SpiFlashController* spi_controller() { return controller_.get(); }
  size_t pool_blocks_in_use() const { return pool_.size(); }

  // The stand-in of the run in progress (the boot services and MMIO reads reach it here).
  static UefiStandIn& Current();

 private:
  struct ConsoleOut {
    SIMPLE_TEXT_OUTPUT_INTERFACE protocol;  // first: the tool passes it back as This
    UefiStandIn* owner;
  };
  struct SpiInstance {
    SpiProtocol protocol;  // first, as above
    UefiStandIn* owner;
  };

  static EFI_STATUS EFIAPI OutputString(SIMPLE_TEXT_OUTPUT_INTERFACE* This, CHAR16* text);
  static EFI_STATUS EFIAPI AllocatePool(EFI_MEMORY_TYPE type, UINTN size, VOID** buffer);
  static EFI_STATUS EFIAPI FreePool(VOID* buffer);
  static EFI_STATUS EFIAPI HandleProtocol(EFI_HANDLE handle, EFI_GUID* guid, VOID** interface);
  static EFI_STATUS EFIAPI LocateProtocol(EFI_GUID* guid, VOID* registration, VOID** interface);
  static EFI_STATUS EFIAPI Stall(UINTN microseconds);
  static EFI_STATUS EFIAPI SpiExecute(SpiProtocol* This, UINT8 opcode_index, UINT8 prefix_index,
                                      BOOLEAN data_cycle, BOOLEAN atomic, BOOLEAN shift_out,
                                      UINT32 address, UINT32 count, UINT8* buffer, UINT32 region);

  pcsim::Machine& machine_;
  ConsoleSink console_;
  Shell shell_;
  std::vector<std::vector<CHAR16>> argument_text_;
  std::vector<CHAR16*> argv_;
  EFI_SHELL_INTERFACE shell_interface_{};
  EFI_SHELL_PARAMETERS_PROTOCOL shell_parameters_{};
  UINT8 shell_environment_ = 0;  // the old shell's environment: only its presence matters
  UINT8 image_ = 0;              // the image handle is this byte's address
  ConsoleOut console_out_{};
  EFI_BOOT_SERVICES boot_services_{};
  EFI_SYSTEM_TABLE system_table_{};
  std::unique_ptr<pcsim::SpiFlashChip> chip_;
  std::unique_ptr<pcsim::SpiFlashController> controller_;
  SpiInstance spi_{};
  std::map<void*, std::unique_ptr<uint8_t[]>> pool_;
};

}  // namespace veltor7::standin
