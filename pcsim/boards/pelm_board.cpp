#include "pcsim/boards/pelm_board.h"

#include "pcsim/devices/keyboard_controller.h"
#include "pcsim/devices/lan_controller.h"
#include "pcsim/devices/pci_function.h"
#include "pcsim/devices/pelm_ec.h"
#include "pcsim/devices/spi_flash.h"
#include "pcsim/firmware/block_move.h"
#include "pcsim/firmware/pci_bios.h"
#include "pcsim/firmware/pelm_bios.h"
#include "pcsim/firmware/smbios.h"
#include "pcsim/machine.h"
#include "pcsim/show_format.h"

namespace pcsim {

namespace {

constexpr uint16_t kHostBridgeDevice = 0x2A40;

using Shown = NumberOption::Shown;
const FlagOption kInt15Service{"int15_service", true,
                               "false: a BIOS without the product-information service"};
const NumberOption kFlashAddress{"flash_address", kPelmDefaultBlockAddress, 0xFFFFFF, Shown::kHex,
                                 "the block's flash address (the service, and DDh without address bytes)"};
const NumberOption kLanRootPort{"lan_root_port", kPelmDefaultLanRootPort, 0xFF, Shown::kHex,
                                "bus-0 device/function of the LAN bridge; 0: no LAN controller"};
const NumberOption kLanIoBase{"lan_io_base", kPelmDefaultLanIoBase, 0xFFFF, Shown::kHex,
                              "the LAN controller's I/O BAR"};
const TextOption kLanMac{"lan_mac", kPelmDefaultMac, "the LAN controller's station address, 12 hex digits"};
const FlagOption kPciBios{"pci_bios", true, "false: the INT 1Ah PCI BIOS functions fail"};

}  // namespace

std::vector<BoardOption> PelmOptions() {
  std::vector<BoardOption> options = {&kInt15Service, &kFlashAddress};
  options.insert(options.end(), EmbeddedController::Options().begin(), EmbeddedController::Options().end());
  options.insert(options.end(), {&kLanRootPort, &kLanIoBase, &kLanMac, &kPciBios});
  options.insert(options.end(), SmbiosOptions().begin(), SmbiosOptions().end());
  return options;
}

// The devices, then the firmware over them.
void BuildPelmBoard(Machine& m) {
  const Profile& p = m.profile();
  const uint32_t block = OptionValue(p, kFlashAddress);
  auto& flash = m.Own<SpiFlash>(NvArea(m.storage(), kPelmFlashImage, kPelmFlashSize));
  m.Add<EmbeddedController>(flash, EmbeddedController::Properties{.block_address = block});
  m.Add<KeyboardController>();
  m.Add<PciFunction>(PciFunction::Properties{.vendor_id = kIntelVendor, .device_id = kHostBridgeDevice});
  if (const auto root_port = static_cast<uint8_t>(OptionValue(p, kLanRootPort)); root_port != 0) {
    const auto station = ParseStationAddress(OptionValue(p, kLanMac));
    if (!station) throw MachineError("profile.json: firmware.lan_mac needs 12 hex digits");
    m.Add<LanController>(LanController::Properties{.root_port = root_port,
                                                   .bus = kPelmLanBus,
                                                   .io_base = static_cast<uint16_t>(OptionValue(p, kLanIoBase)),
                                                   .station = *station});
  }

  if (OptionValue(p, kInt15Service)) pelm_bios::Install(m, flash, block);
  if (OptionValue(p, kPciBios)) InstallPciBios(m, kPelmLanBus);
  InstallBlockMove(m);
  InstallSmbiosFromProfile(m);
}

void ShowPelmBoard(Machine& m, std::ostream& out) {
  const Profile& p = m.profile();
  const uint32_t block = OptionValue(p, kFlashAddress);
  const auto& flash = m.storage().Image(kPelmFlashImage);
  out << Format("INT 15h product-information service: %s\n",
                OptionValue(p, kInt15Service) ? "yes" : "no (embedded-controller path)")
      << Format("Product-information block at flash address %06Xh\n", block);
  std::vector<uint8_t> bytes(kPelmBlockSize);
  for (uint32_t i = 0; i < kPelmBlockSize; ++i) bytes[i] = flash[(block + i) % flash.size()];
  // A block that runs past the flash's end wraps to its start; its items then have no one place.
  const bool whole = block + kPelmBlockSize <= flash.size();
  ShowPelmBlock(bytes, out, whole ? kPelmFlashImage : "", block);
}


MachineSetup PelmMachineSetup(const PelmPresetSettings& s) {
  MachineSetup setup;
  setup.profile.board = kPelmBoard;
  setup.profile.description = s.description;
  auto& fw = setup.profile.firmware;
  fw[kInt15Service.name] = s.int15_service;
  fw[kFlashAddress.name] = s.flash_address;
  fw[kLanRootPort.name] = s.lan_root_port;
  if (!s.baseboard_product.empty()) fw[kBaseboardProductOption.name] = s.baseboard_product;
  if (s.ec_ram_7e >= 0) fw[EmbeddedController::kPlatformByteOption.name] = s.ec_ram_7e;
  ImageContents flash = ImageContents::Erased(kPelmFlashSize);  // but for the block
  for (size_t i = 0; i < s.block.size() && i < kPelmBlockSize; ++i)
    flash.Edit((s.flash_address + i) % kPelmFlashSize, 1)[0] = s.block[i];
  setup.images[kPelmFlashImage] = std::move(flash);
  return setup;
}

// Gives null if the device on the port is of another type, so callers have to check. The machine
// keeps ownership.
EmbeddedController* PelmEc(Machine& m) {
  return dynamic_cast<EmbeddedController*>(m.io().DeviceAt(kEcCommandPort));
}

KeyboardController* PelmKbc(Machine& m) {
  return dynamic_cast<KeyboardController*>(m.io().DeviceAt(kKbcCommandPort));
}

}  // namespace pcsim
