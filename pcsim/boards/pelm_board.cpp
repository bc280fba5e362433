#include "pcsim/boards/pelm_board.h"

#include "pcsim/boards/pelm_bios.h"
#include "pcsim/boards/pelm_presets.h"
#include "pcsim/devices/block_move.h"
#include "pcsim/devices/keyboard_controller.h"
#include "pcsim/devices/lan_controller.h"
#include "pcsim/devices/pci_bios.h"
#include "pcsim/devices/pci_bus.h"
#include "pcsim/devices/pelm_ec.h"
#include "pcsim/devices/smbios.h"
#include "pcsim/devices/spi_flash.h"
#include "pcsim/machine.h"
#include "pcsim/show_format.h"

namespace pcsim {

namespace {

constexpr uint16_t kHostBridgeVendor = 0x8086, kHostBridgeDevice = 0x2A40;
constexpr uint8_t kDefaultMakerCode = 0xEF;  // Winbond

using Shown = NumberOption::Shown;
const FlagOption kInt15Service{"int15_service", true,
                               "false: a BIOS without the product-information service"};
const NumberOption kFlashAddress{"flash_address", kPelmDefaultBlockAddress, 0xFFFFFF, Shown::kHex,
                                 "the block's flash address (the service, and DDh without address bytes)"};
const NumberOption kFlashMakerCode{"flash_maker_code", kDefaultMakerCode, 0xFF, Shown::kHex,
                                   "what the EC answers for DEh; 9Dh is an unknown maker"};
const FlagOption kEcNeverClearsIbf{"ec_never_clears_ibf", false, "the EC never takes a byte"};
const FlagOption kEcNeverSetsObf{"ec_never_sets_obf", false, "the EC never answers"};
const FlagOption kEcOffersLastByte{"ec_offers_last_byte", true, "DDh streams 256 bytes (PELM reads 255)"};
const NumberOption kEcRam7e{"ec_ram_7e", 0, 0xFF, Shown::kHex, "EC RAM byte 7Eh (17h: the K417 board)"};
const NumberOption kLanRootPort{"lan_root_port", kPelmDefaultLanRootPort, 0xFF, Shown::kHex,
                                "bus-0 device/function of the LAN bridge; 0: no LAN controller"};
const NumberOption kLanIoBase{"lan_io_base", kPelmDefaultLanIoBase, 0xFFFF, Shown::kHex,
                              "the LAN controller's I/O BAR"};
const TextOption kLanMac{"lan_mac", kPelmDefaultMac, "the LAN controller's station address, 12 hex digits"};
const FlagOption kPciBios{"pci_bios", true, "false: the INT 1Ah PCI BIOS functions fail"};

std::vector<BoardOption> Options() {
  std::vector<BoardOption> options = {&kInt15Service, &kFlashAddress,  &kFlashMakerCode,
                                      &kEcNeverClearsIbf, &kEcNeverSetsObf, &kEcOffersLastByte,
                                      &kEcRam7e,      &kLanRootPort,   &kLanIoBase,
                                      &kLanMac,       &kPciBios};
  options.insert(options.end(), SmbiosOptions().begin(), SmbiosOptions().end());
  return options;
}

void Build(Machine& m) {
  const Profile& p = m.profile();
  auto& flash = m.Own<SpiFlash>(NvArea(m.storage(), kPelmFlashImage, kPelmFlashSize));
  const uint32_t block = OptionValue(p, kFlashAddress);

  EcSettings ec;
  ec.block_address = block;
  ec.maker_code = static_cast<uint8_t>(OptionValue(p, kFlashMakerCode));
  ec.offers_last_byte = OptionValue(p, kEcOffersLastByte);
  ec.never_clears_ibf = OptionValue(p, kEcNeverClearsIbf);
  ec.never_sets_obf = OptionValue(p, kEcNeverSetsObf);
  ec.ram[kPelmEcRamPlatformByte] = static_cast<uint8_t>(OptionValue(p, kEcRam7e));
  auto& controller = m.Own<EmbeddedController>(m.clock(), flash, ec);
  m.io().Claim(kEcDataPort, kEcDataPort, &controller, "EC data");
  m.io().Claim(kEcCommandPort, kEcCommandPort, &controller, "EC command/status");
  auto& kbc = m.Own<KeyboardController>();
  m.io().Claim(kKbcDataPort, kKbcDataPort, &kbc, "KBC data");
  m.io().Claim(kKbcCommandPort, kKbcCommandPort, &kbc, "KBC command/status");

  m.pci().AddFunction(0, 0, 0, kHostBridgeVendor, kHostBridgeDevice);
  if (const auto root_port = static_cast<uint8_t>(OptionValue(p, kLanRootPort)); root_port != 0) {
    const auto station = ParseStationAddress(OptionValue(p, kLanMac));
    if (!station) throw MachineError("profile.json: firmware.lan_mac needs 12 hex digits");
    AddLanController(m, root_port, kPelmLanBus, static_cast<uint16_t>(OptionValue(p, kLanIoBase)), *station);
  }

  if (OptionValue(p, kInt15Service)) pelm_bios::Install(m, flash, block);
  if (OptionValue(p, kPciBios)) InstallPciBios(m, kPelmLanBus);
  InstallBlockMove(m);
  InstallSmbiosFromProfile(m);
}

void Show(Machine& m, std::ostream& out) {
  const Profile& p = m.profile();
  const uint32_t block = OptionValue(p, kFlashAddress);
  const auto& flash = m.storage().Image(kPelmFlashImage);
  out << Format("INT 15h product-information service: %s\n",
                OptionValue(p, kInt15Service) ? "yes" : "no (embedded-controller path)")
      << Format("Product-information block at flash address %06Xh\n", block);
  std::vector<uint8_t> bytes(kPelmBlockSize);
  for (uint32_t i = 0; i < kPelmBlockSize; ++i) bytes[i] = flash[(block + i) % flash.size()];
  ShowPelmBlock(bytes, out);
}

}  // namespace

MachineSetup PelmMachineSpec(const PelmPresetSettings& s) {
  MachineSetup setup;
  setup.profile.board = kPelmBoard;
  setup.profile.description = s.description;
  auto& fw = setup.profile.firmware;
  fw[kInt15Service.name] = s.int15_service;
  fw[kFlashAddress.name] = s.flash_address;
  fw[kLanRootPort.name] = s.lan_root_port;
  if (!s.baseboard_product.empty()) fw[kBaseboardProductOption.name] = s.baseboard_product;
  if (s.ec_ram_7e >= 0) fw[kEcRam7e.name] = s.ec_ram_7e;
  ImageContents flash = ImageContents::Erased(kPelmFlashSize);  // but for the block
  for (size_t i = 0; i < s.block.size() && i < kPelmBlockSize; ++i)
    flash.Edit((s.flash_address + i) % kPelmFlashSize, 1)[0] = s.block[i];
  setup.images[kPelmFlashImage] = std::move(flash);
  return setup;
}

EmbeddedController* PelmEc(Machine& m) {
  return dynamic_cast<EmbeddedController*>(m.io().DeviceAt(kEcCommandPort));
}

KeyboardController* PelmKbc(Machine& m) {
  return dynamic_cast<KeyboardController*>(m.io().DeviceAt(kKbcCommandPort));
}

BoardFamily PelmFamily() {
  BoardFamily family;
  family.board = kPelmBoard;
  family.summary = "PELM notebooks: SPI flash block, INT 15h product-information service, EC flash path";
  family.images = {{kPelmFlashImage, kPelmFlashSize}};
  family.options = Options();
  family.build = Build;
  family.show = Show;
  family.presets.push_back({"pelm-int15", "PELM notebook (Sorel, class 4) with the INT 15h service", [] {
                              PelmPresetSettings s;
                              s.description = "PELM notebook with the INT 15h product-information service";
                              s.baseboard_product = "3111-SRL";
                              s.block = PelmSampleBlock("210", "05", false);
                              return PelmMachineSpec(s);
                            }});
  family.presets.push_back({"pelm-ec", "PELM notebook (Tamsk, class 2) without the service: EC flash path", [] {
                              PelmPresetSettings s;
                              s.description = "PELM notebook without the INT 15h service (embedded-controller path)";
                              s.baseboard_product = "30A1-TMS";
                              s.int15_service = false;
                              s.lan_root_port = 0xE2;
                              s.block = PelmSampleBlock("110", "04", false);
                              return PelmMachineSpec(s);
                            }});
  for (Preset& p : PelmPlatformPresets()) family.presets.push_back(std::move(p));
  family.exports.push_back(SmbiosExportCommand());
  return family;
}

}  // namespace pcsim
