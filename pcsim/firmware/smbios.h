// SMBIOS of the simulated notebook: a 2.x entry point ("_SM_" ... "_DMI_") somewhere in the
// BIOS ROM segment F0000h-FFFFFh, at any byte address, and a structure table in extended
// memory with BIOS (type 0), system (type 1), baseboard (type 2) and end-of-table (type
// 127) structures, and where a board has them chassis (type 3), inactive (type 126) and OEM
// strings (type 11) structures. Both entry-point checksums are right, as dmidecode insists.
// Tables also come as structures to change (a firmware that sets structures) and from
// dmidecode's binary dumps.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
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

// The chassis structure (type 3, SMBIOS 2.3 layout, 21 bytes).
struct SmbiosChassis {
  std::string manufacturer = "Pit Notebooks";
  uint8_t type = 0x0A;  // notebook
  std::string version;
  std::string serial;
  std::string asset_tag;
  uint32_t oem_defined = 0;  // offsets 0Dh-10h
};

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
  // BIOS characteristics (type 0 offsets 0Ah-11h): bit 7 PCI, bit 11 a flash BIOS; the upper
  // four bytes are the BIOS and system vendors' own.
  std::array<uint8_t, 8> bios_characteristics = {0x80, 0x08};
  std::string system_sku;
  std::optional<SmbiosChassis> chassis;  // none: no type 3 structure
  // Inactive structures (type 126) after the chassis, before the OEM strings.
  uint16_t inactive_structures = 0;
  std::vector<std::string> oem_strings;  // none: no type 11 structure
};

struct SmbiosTable {
  std::vector<uint8_t> bytes;
  uint16_t count = 0;          // structures
  uint16_t max_structure = 0;  // largest structure with its strings
};

// The structure table of types 0, 1, 2, then 3, 126 and 11 where the identity has them, and
// 127, in that order; handles count from 0.
SmbiosTable BuildSmbiosTable(const SmbiosIdentity& identity);

// One structure as a firmware keeps it: the formatted area (type, length, handle, the rest)
// and its strings without their zero bytes.
struct SmbiosStructure {
  std::vector<uint8_t> formatted;
  std::vector<std::string> strings;

  uint8_t type() const { return formatted[0]; }
  uint16_t handle() const { return static_cast<uint16_t>(formatted[2] | formatted[3] << 8); }
  // The bytes a table holds: the formatted area, each string and its zero, and the zero
  // that ends the set (two zeros for a structure without strings).
  std::vector<uint8_t> Bytes() const;
  // Those bytes appended to `out`; returns how many.
  size_t AppendBytesTo(std::vector<uint8_t>& out) const;
  // String n (counting from 1); empty for 0 or a number beyond the strings.
  std::string String(uint8_t n) const;
};

inline constexpr uint8_t kSmbiosEndOfTable = 127;

// The structures of a table up to and including its end-of-table structure. MachineError
// naming `what` when the bytes are not such a table: a structure shorter than its 4-byte
// header or running past the bytes, a string set without its end, no end-of-table.
std::vector<SmbiosStructure> ParseSmbiosTable(std::span<const uint8_t> bytes, const std::string& what);
// The table of these structures, with its count and largest structure.
SmbiosTable SmbiosTableOf(const std::vector<SmbiosStructure>& structures);

// The structure table of a `dmidecode --dump-bin` file: its entry point at offset 0
// ("_SM_", "_SM3_" or "_DMI_"), the table where the entry point says (20h in dmidecode's
// dumps). MachineError when the file is no such dump.
std::vector<uint8_t> ReadSmbiosDumpTable(const std::string& file);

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
