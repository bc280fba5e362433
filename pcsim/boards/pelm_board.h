// The notebooks PELM serves. Their BIOS keeps the 256-byte product-information block in
// the SPI flash, offers (or not) the INT 15h product-information service over it, and the
// embedded controller can stream, erase and program the flash itself.
//
// Devices: SPI flash (image "spi_flash", 1 MiB, committed at every sector erase, page
// program and service write); embedded controller on 62h/66h and keyboard controller on
// 60h/64h (pcsim/devices/pelm_ec.h); a PCI bridge at the LAN root port with the LAN
// controller behind it, whose I/O BAR names the range that holds its station address;
// SMBIOS and the INT 15h block move (pcsim/devices/smbios.h, block_move.h).
// Firmware: INT 15h 6901h (detection with the words of pelm/int15_signature.h), 6902h
// (read CX bytes of the block to BX:DI), 6903h (write them), 6906h (the 8-byte Warranty
// Start Date into the block at offset 198); INT 1Ah B101h, B108h, B109h (PCI BIOS).
//
// Profile firmware options (all optional):
//   int15_service        bool, true    false: a BIOS without the product-information service
//   flash_address        int, 010000h  the block's flash address (service, and DDh without
//                                      address bytes)
//   flash_maker_code     int, EFh      what the EC answers for DEh (9Dh: an unknown maker)
//   ec_never_clears_ibf  bool, false   the EC never takes a byte
//   ec_never_sets_obf    bool, false   the EC never answers
//   ec_offers_last_byte  bool, true    DDh streams 256 bytes, the host reads 255
//   ec_ram_7e            int, 0        EC RAM byte 7Eh (17h: the K417 board)
//   lan_root_port        int, 20h      bus-0 device/function of the LAN bridge (0: no LAN)
//   lan_io_base          int, E000h    the LAN controller's I/O BAR
//   lan_mac              string        12 hex digits, the station address
//   pci_bios             bool, true    false: INT 1Ah B1xxh fails (carry set)
//   baseboard_product ... the SMBIOS options of pcsim/devices/smbios.h
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pcsim/board.h"

namespace pcsim {

class Machine;
class EmbeddedController;
class KeyboardController;

inline constexpr const char* kPelmBoard = "pelm";
inline constexpr const char* kPelmFlashImage = "spi_flash";
inline constexpr uint32_t kPelmFlashSize = 0x100000;
inline constexpr uint32_t kPelmBlockSize = 256;
inline constexpr uint32_t kPelmDefaultBlockAddress = 0x010000;
inline constexpr uint32_t kPelmWarrantyPageAddress = 0x0B4000;  // classes 0 and 3
inline constexpr uint8_t kPelmDefaultLanRootPort = 0x20;
inline constexpr uint16_t kPelmDefaultLanIoBase = 0xE000;
inline constexpr uint8_t kPelmLanBus = 2;
inline constexpr const char* kPelmDefaultMac = "0016D3A4B5C6";

BoardFamily PelmFamily();

// What a preset of the family sets: the options above plus the factory contents of the
// block. Other files (platform presets) build their presets with PelmMachineSpec.
struct PelmPresetSettings {
  std::string description;
  std::string baseboard_product;     // first four characters: the platform ID
  bool int15_service = true;
  uint32_t flash_address = kPelmDefaultBlockAddress;
  uint8_t lan_root_port = kPelmDefaultLanRootPort;
  int ec_ram_7e = -1;                // -1: not set
  std::vector<uint8_t> block;        // empty: the block is erased (FFh)
};
MachineSetup PelmMachineSpec(const PelmPresetSettings& settings);

// Factory contents of a block: sample identity strings and feature items with the given
// Platform Revision, packed in PCID form (version and checksum right) or, when
// `dmiForm`, in the 18-character DMI string form with version "02".
std::vector<uint8_t> PelmSampleBlock(const char* revision, const char* pcidVersion,
                                     bool dmiForm);

// The block as the show command prints it, decoded by the form its version names.
void ShowPelmBlock(const std::vector<uint8_t>& block, std::ostream& out);

// The controllers of a built PELM machine (nullptr on another board).
EmbeddedController* PelmEc(Machine& machine);
KeyboardController* PelmKbc(Machine& machine);

}  // namespace pcsim
