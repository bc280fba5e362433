#include "host/uefi/uefi_standin.h"

#include <cstring>

#include "pcsim/boards/veltor7_board.h"
#include "pcsim/machine_error.h"
#include "veltor7/arguments.h"
#include "host/uefi/utf16.h"
#include "veltor7/veltor7.h"

namespace veltor7::standin {

namespace {

UefiStandIn* g_current = nullptr;

bool SameGuid(const EFI_GUID* a, const EFI_GUID& b) {
  return std::memcmp(a, &b, sizeof b) == 0;
}

constexpr UINTN kNanosecondsPerMicrosecond = 1000;

}  // namespace

UefiStandIn::UefiStandIn(pcsim::Machine& machine, const std::vector<std::string>& argv,
                         ConsoleSink console, Shell shell)
    : machine_(machine), console_(std::move(console)), shell_(shell) {
  for (const std::string& argument : argv) argument_text_.push_back(Utf16FromUtf8(argument));
  for (auto& text : argument_text_) argv_.push_back(text.data());
  argv_.push_back(nullptr);

  shell_interface_.ImageHandle = &image_;
  shell_interface_.Argv = argv_.data();
  shell_interface_.Argc = argument_text_.size();
  shell_parameters_.Argv = argv_.data();
  shell_parameters_.Argc = argument_text_.size();

  console_out_.protocol.OutputString = &OutputString;
  console_out_.owner = this;

  boot_services_.Hdr.Signature = EFI_BOOT_SERVICES_SIGNATURE;
  boot_services_.AllocatePool = &AllocatePool;
  boot_services_.FreePool = &FreePool;
  boot_services_.HandleProtocol = &HandleProtocol;
  boot_services_.LocateProtocol = &LocateProtocol;
  boot_services_.Stall = &Stall;

  system_table_.Hdr.Signature = EFI_SYSTEM_TABLE_SIGNATURE;
  system_table_.ConOut = &console_out_.protocol;
  system_table_.BootServices = &boot_services_;

  // The platform firmware installs its SPI flash protocol on the board with the flash.
  const pcsim::Profile& profile = machine.profile();
  if (profile.board == pcsim::kVeltor7Board && profile.Option<bool>("spi_protocol", true)) {
    const int status = profile.Option<int>("spi_status", pcsim::kSpiPowerOnStatus);
    chip_ = std::make_unique<pcsim::SpiFlashChip>(machine.storage(), pcsim::Veltor7FlashSegments(),
                                                  static_cast<uint8_t>(status));
    controller_ = std::make_unique<pcsim::SpiFlashController>(*chip_, machine.log());
    spi_.protocol.Execute = &SpiExecute;
    spi_.owner = this;
  }
}

UefiStandIn::~UefiStandIn() = default;

UefiStandIn& UefiStandIn::Current() {
  if (!g_current) throw pcsim::MachineError("no UEFI application is running");
  return *g_current;
}

EFI_STATUS UefiStandIn::Run() {
  struct Scope {
    UefiStandIn* previous;
    explicit Scope(UefiStandIn* self) : previous(g_current) { g_current = self; }
    ~Scope() { g_current = previous; }
  } scope(this);
  return Veltor7Main(&image_, &system_table_);
}

EFI_STATUS EFIAPI UefiStandIn::OutputString(SIMPLE_TEXT_OUTPUT_INTERFACE* This, CHAR16* text) {
  if (!This || !text) return EFI_INVALID_PARAMETER;
  UefiStandIn* self = reinterpret_cast<ConsoleOut*>(This)->owner;
  self->console_(Utf8FromUtf16(text));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UefiStandIn::AllocatePool(EFI_MEMORY_TYPE type, UINTN size, VOID** buffer) {
  if (!buffer || type >= EfiMaxMemoryType) return EFI_INVALID_PARAMETER;
  auto block = std::make_unique<uint8_t[]>(size ? size : 1);
  std::memset(block.get(), 0xAF, size);  // pool memory is not cleared: show it
  *buffer = block.get();
  Current().pool_[*buffer] = std::move(block);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UefiStandIn::FreePool(VOID* buffer) {
  return Current().pool_.erase(buffer) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

EFI_STATUS EFIAPI UefiStandIn::HandleProtocol(EFI_HANDLE handle, EFI_GUID* guid, VOID** interface) {
  UefiStandIn& self = Current();
  if (!guid || !interface) return EFI_INVALID_PARAMETER;
  *interface = nullptr;
  if (handle != &self.image_) return EFI_UNSUPPORTED;
  if (self.shell_ == Shell::kInterface && SameGuid(guid, kShellInterfaceGuid))
    *interface = &self.shell_interface_;
  else if (self.shell_ == Shell::kParameters && SameGuid(guid, kShellParametersGuid))
    *interface = &self.shell_parameters_;
  return *interface ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI UefiStandIn::LocateProtocol(EFI_GUID* guid, VOID*, VOID** interface) {
  UefiStandIn& self = Current();
  if (!guid || !interface) return EFI_INVALID_PARAMETER;
  *interface = nullptr;
  if (self.shell_ == Shell::kInterface && SameGuid(guid, kShellEnvironmentGuid))
    *interface = &self.shell_environment_;
  else if (self.controller_ && SameGuid(guid, kSpiProtocolGuid))
    *interface = &self.spi_.protocol;
  return *interface ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI UefiStandIn::Stall(UINTN microseconds) {
  Current().machine_.clock().Advance(uint64_t{microseconds} * kNanosecondsPerMicrosecond);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UefiStandIn::SpiExecute(SpiProtocol* This, UINT8 opcode_index, UINT8 prefix_index,
                                          BOOLEAN data_cycle, BOOLEAN atomic, BOOLEAN shift_out,
                                          UINT32 address, UINT32 count, UINT8* buffer,
                                          UINT32 region) {
  if (!This) return EFI_INVALID_PARAMETER;
  UefiStandIn* self = reinterpret_cast<SpiInstance*>(This)->owner;
  const pcsim::SpiCycle cycle{.opcode_index = opcode_index,
                              .prefix_index = prefix_index,
                              .data_phase = data_cycle != 0,
                              .atomic = atomic != 0,
                              .to_flash = shift_out != 0,
                              .address = address,
                              .count = count,
                              .region = region};
  switch (self->controller_->Execute(cycle, buffer)) {
    case pcsim::SpiResult::kSuccess: return EFI_SUCCESS;
    case pcsim::SpiResult::kInvalidParameter: return EFI_INVALID_PARAMETER;
    case pcsim::SpiResult::kDeviceError: return EFI_DEVICE_ERROR;
  }
  return EFI_DEVICE_ERROR;
}

}  // namespace veltor7::standin
