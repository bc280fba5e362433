#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pcsim/board.h"
#include "pcsim/firmware/smbios.h"

namespace pcsim {

// Boards without the flash block, whose BIOS keeps the product information in its SMBIOS
// structures and changes them through the PnP BIOS SMBIOS functions 51h and 52h.
//
// Devices: PCI host bridge (bus 0, device 0, function 0) whose subsystem vendor (2Ch) and
// subsystem ID (2Eh) name the board, port 81h (a latch), timer 40h-43h of the core machine.
// Firmware (this simulator's side of the contract; the tool keeps its own): a "$PnP"
// installation structure on a paragraph of the F-segment naming the real-mode entry
// F000:2A10h and data segment 0040h, the PnP BIOS SMBIOS functions behind that entry
// (firmware/pnp_dmi.h), and the table with a 2.6 entry point in memory for dmidecode.
//
// Image "smbios-pool": the DMI pool in the BIOS flash. Erased (all FFh), the firmware serves
// its factory table, made from the board options; the first accepted set writes the whole
// table there, and from then on the pool is the table. The board options are declared in
// nk_dmi.cpp and, for the PnP functions, in firmware/pnp_dmi.cpp.
BoardFamily NkDmiFamily();

inline constexpr const char* kNkDmiBoard = "nk-dmi";

inline constexpr const char* kNkDmiPoolImage = "smbios-pool";
inline constexpr uint32_t kNkDmiPoolSize = 4096;
// The largest pool: whole 4 KiB flash blocks, room for an SMBIOS table of 64 KiB and the
// strings the tools add (pcsim import-smbios sizes it so).
inline constexpr uint32_t kNkDmiMaxPoolSize = 128 << 10;

namespace nk_dmi_firmware {
inline constexpr uint16_t kEntrySegment = 0xF000;
inline constexpr uint16_t kEntryOffset = 0x2A10;
inline constexpr uint16_t kDataSegment = 0x0040;
inline constexpr uint16_t kMakerVendor = 0x1D5A;  // the maker's PCI vendor ID
inline constexpr uint16_t kPort81 = 0x81;
inline constexpr uint8_t kPort81AtPowerOn = 0x5A;  // the POST code the BIOS leaves there
}  // namespace nk_dmi_firmware

// The boards of the family, as this simulator builds them: the board ID of each group,
// whether its firmware keeps the older OEM-string layout, whether the Platform Revision
// lives in the chassis OEM bytes (no WWAN items), and the PCID of its factory table.
struct NkDmiGroup {
  uint8_t group;
  uint16_t board_id;
  bool older_layout;
  bool no_wwan;
  uint8_t pcid_version;
  const char* revision;
};
const std::vector<NkDmiGroup>& NkDmiGroups();
// The group a board ID belongs to, or nullptr.
const NkDmiGroup* FindNkDmiGroup(uint16_t board_id);

// The SMBIOS table the machine's firmware serves now: the pool's, or the factory table.
std::vector<SmbiosStructure> NkDmiTable(const Machine& machine);

// A new machine of an nk-dmi preset whose DMI pool holds the table of a `dmidecode
// --dump-bin` file (`pcsim import-smbios PRESET DUMP DIR`).
MachineSetup NkDmiImportSmbios(MachineSetup setup, const std::string& dump);

}  // namespace pcsim
