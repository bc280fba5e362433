// SMBIOS of the simulated notebook: a 2.x entry point ("_SM_" ... "_DMI_") somewhere in the
// BIOS ROM segment F0000h-FFFFFh, at any byte address, and a structure table in extended
// memory with BIOS (type 0), system (type 1), baseboard (type 2) and end-of-table (type
// 127) structures. Both entry-point checksums are right, as dmidecode insists.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pcsim/board.h"

namespace pcsim {

class Machine;

inline constexpr uint32_t kSmbiosEntryPointLength = 0x1F;
inline constexpr uint8_t kSmbiosMajor = 2;
inline constexpr uint8_t kSmbiosMinor = 6;
// A dmidecode dump: the entry point at file offset 0, the table at 20h, the entry point's
// table address field naming that file offset.
inline constexpr uint32_t kSmbiosDumpTableOffset = 0x20;

// What the structures say. Empty texts are left out (string number 0).
struct SmbiosIdentity {
  std::string bios_vendor = "Pit Firmware";
  std::string bios_version = "1.00";
  std::string bios_date = "03/15/2010";
  std::string system_manufacturer = "Pit Notebooks";
  std::string system_product = "Notebook PC";
  std::string system_version = "Rev 1";
  std::string system_serial;
  std::array<uint8_t, 16> system_uuid{};
  std::string board_manufacturer = "Pit Notebooks";
  std::string board_product;  // the first four characters identify the platform to PELM
  std::string board_version = "1.0";
  std::string board_serial;
};

struct SmbiosTable {
  std::vector<uint8_t> bytes;
  uint16_t count = 0;          // structures
  uint16_t max_structure = 0;  // largest structure with its strings
};

// The structure table of types 0, 1, 2 and 127, in that order.
SmbiosTable BuildSmbiosTable(const SmbiosIdentity& identity);

// A 31-byte 2.x entry point for a table at `table_address`, checksums filled in.
std::array<uint8_t, kSmbiosEntryPointLength> BuildSmbiosEntryPoint(const SmbiosTable& table,
                                                                   uint32_t table_address);

// Where the firmware puts them. entry_point must lie in F0000h-FFFFFh with its 31 bytes;
// a table address of 0 means the top 64 KiB of extended memory.
struct SmbiosPlacement {
  uint32_t entry_point = 0xFE350;
  uint32_t table_address = 0;
};

// Writes the table and the entry point into the machine's memory. MachineError when the
// entry point or the table does not fit where it is placed.
void InstallSmbios(Machine& machine, const SmbiosTable& table, SmbiosPlacement placement);

// The board options of a family that installs SMBIOS from its profile.
const std::vector<BoardOption>& SmbiosOptions();
extern const TextOption kBaseboardProductOption;  // the first of them
// InstallSmbios from the options of SmbiosOptions(); nothing without a baseboard product.
void InstallSmbiosFromProfile(Machine& machine);

// The table address of the first entry point found by scanning F0000h-FFFFEh byte by
// byte, and the bytes of the entry point and the table, read from the machine's memory.
struct SmbiosImage {
  uint32_t entry_address = 0;
  std::array<uint8_t, kSmbiosEntryPointLength> entry_point{};
  std::vector<uint8_t> table;
};
// MachineError when the machine has no entry point.
SmbiosImage ReadSmbios(Machine& machine);

// A `dmidecode --from-dump` file of the machine's SMBIOS.
void WriteSmbiosDump(Machine& machine, const std::string& file);

// `pcsim export-smbios DIR FILE`, for the families that install SMBIOS.
ExportCommand SmbiosExportCommand();

}  // namespace pcsim
