// The notebooks PELM serves. Their BIOS keeps the 256-byte product-information block in
// the SPI flash (pcsim/boards/pelm_block.h), offers (or not) the INT 15h product-information
// service over it (firmware/pelm_bios.h), and the embedded controller can stream, erase and
// program the flash itself.
//
// Devices: SPI flash (image "spi_flash", 1 MiB, committed at every sector erase, page
// program and service write); embedded controller on 62h/66h (devices/pelm_ec.h) and
// keyboard controller on 60h/64h (devices/keyboard_controller.h); the host bridge; a PCI
// bridge at the LAN root port with the LAN controller behind it (devices/lan_controller.h).
// Firmware: the product-information service, SMBIOS, the INT 15h block move and the INT 1Ah
// PCI BIOS (firmware/pelm_bios.h, smbios.h, block_move.h, pci_bios.h).
// The board options are declared in pelm_board.cpp and, for the embedded controller, in
// devices/pelm_ec.cpp; `pcsim show` and docs/simulator.md list them.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pcsim/board.h"
#include "pcsim/boards/pelm_block.h"
#include "pcsim/devices/keyboard_controller.h"
#include "pcsim/devices/pelm_ec.h"

namespace pcsim {

class Machine;

inline constexpr const char* kPelmBoard = "pelm";
inline constexpr const char* kPelmFlashImage = "spi_flash";
inline constexpr uint32_t kPelmFlashSize = 0x100000;
inline constexpr uint32_t kPelmBlockSize = pelm_block::kSize;
inline constexpr uint32_t kPelmDefaultBlockAddress = 0x010000;
inline constexpr uint32_t kPelmWarrantyPageAddress = 0x0B4000;  // classes 0 and 3
inline constexpr uint8_t kPelmDefaultLanRootPort = 0x20;
inline constexpr uint16_t kPelmDefaultLanIoBase = 0xE000;
inline constexpr uint8_t kPelmLanBus = 2;
inline constexpr const char* kPelmDefaultMac = "0016D3A4B5C6";

// The family (pelm_family.cpp), and what it is made of: the board's options, the board
// built onto a machine, and `pcsim show`'s summary of what it stores.
BoardFamily PelmFamily();
std::vector<BoardOption> PelmOptions();
void BuildPelmBoard(Machine& m);
void ShowPelmBoard(Machine& m, std::ostream& out);

// What a preset of the family sets: some options plus the factory contents of the block.
// Other files (platform presets) build their presets with PelmMachineSetup.
struct PelmPresetSettings {
  std::string description;
  std::string baseboard_product;     // first four characters: the platform ID
  bool int15_service = true;
  uint32_t flash_address = kPelmDefaultBlockAddress;
  uint8_t lan_root_port = kPelmDefaultLanRootPort;
  int ec_ram_7e = -1;                // -1: not set
  std::vector<uint8_t> block;        // empty: the block is erased (FFh)
};
MachineSetup PelmMachineSetup(const PelmPresetSettings& settings);

// The controllers of a built PELM machine (nullptr on another board).
EmbeddedController* PelmEc(Machine& machine);
KeyboardController* PelmKbc(Machine& machine);

}  // namespace pcsim
