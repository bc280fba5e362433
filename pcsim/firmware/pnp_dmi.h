// A PnP BIOS's SMBIOS functions, as the SMBIOS reference specification defines them for the
// PnP calling interface: the installation structure "$PnP" on a paragraph of the F-segment
// names a real-mode entry, which is called far with 16-bit arguments (function number first
// in the C declaration) and answers in AX.
//
// 51h Get SMBIOS Structure (function, far structure number, far buffer, DMI selector, BIOS
// selector): number 0 is the first structure, otherwise the structure of that handle; the
// structure with its strings lands in the buffer and the number becomes the next
// structure's handle, FFFFh after the end-of-table structure.
// 52h Set SMBIOS Structure (function, far request, far work buffer, control, DMI selector,
// BIOS selector): the request names the structure by type, length and handle; command 0
// byte, 1 word, 2 double word (new = current AND mask OR value), 5 string (the string whose
// number stands at the field offset is replaced, a field holding 0 gets a new string), 6
// block; control bit 0 clear only validates. The strings of OEM-strings structures (type 11)
// are addressed by field offset 4 + n; a firmware of the older layout changes only the last
// one (the string the count byte at offset 4 names, field offset 4), lets the count byte be
// written, and takes the chassis OEM-defined bytes (type 3, 0Dh-10h) only as a double word.
// Every accepted change is committed to the board's DMI pool at once, and the table with its
// entry point is placed in memory again, as dmidecode would read it. The firmware's options
// (whether it has the header and where, its layout, sets refused) are its own, read by it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "common/firmware.h"
#include "pcsim/board_options.h"
#include "pcsim/firmware/smbios.h"
#include "pcsim/nv_area.h"

namespace pcsim {

class Machine;

namespace pnp_dmi {
inline constexpr uint16_t kGetStructure = 0x51;
inline constexpr uint16_t kSetStructure = 0x52;
inline constexpr uint16_t kSuccess = 0x00;
inline constexpr uint16_t kUnknownFunction = 0x81;
inline constexpr uint16_t kInvalidHandle = 0x83;
inline constexpr uint16_t kBadParameter = 0x84;
inline constexpr uint16_t kInvalidSubfunction = 0x85;
inline constexpr uint16_t kReadOnly = 0x8D;
inline constexpr uint16_t kLastStructure = 0xFFFF;

// The installation structure, version 1.0.
inline constexpr uint32_t kHeaderLength = 0x21;
inline constexpr uint32_t kHeaderEntryOffset = 0x0D;
inline constexpr uint32_t kHeaderEntrySegment = 0x0F;
inline constexpr uint32_t kHeaderDataSegment = 0x1B;

// The set request.
inline constexpr uint32_t kRequestHeaderLength = 16;
inline constexpr uint8_t kByteChanged = 0, kWordChanged = 1, kDwordChanged = 2, kStringChanged = 5,
                         kBlockChanged = 6;
inline constexpr uint16_t kControlPerform = 0x01;

inline constexpr uint8_t kOemStringsType = 11;
inline constexpr uint8_t kOemStringCountOffset = 4;

inline constexpr uint32_t kDefaultHeaderAddress = 0xF0A20;
}  // namespace pnp_dmi

extern const FlagOption kPnpHeaderOption;           // pnp_header: false, no header (no DMI functions)
extern const NumberOption kPnpHeaderAddressOption;  // pnp_header_address
extern const FlagOption kPnpOlderLayoutOption;      // older_layout_firmware
extern const NumberOption kPnpRefuseSetsOption;     // refuse_sets_status: every set refused with it
// The four in the order a family lists them.
const std::vector<BoardOption>& PnpDmiOptions();
// The header's address the options give; MachineError when it is no paragraph of
// F0000h-FFFD0h.
uint32_t PnpHeaderAddress(const Profile& profile);

// "$PnP", version 10h, length 21h, the checksum making the 21h bytes add up to 0.
std::array<uint8_t, pnp_dmi::kHeaderLength> BuildPnpHeader(pit::RealPtr entry, uint16_t data_segment);

// The pool that keeps the table once a set has changed it: the structures, then FFh.
bool PoolErased(std::span<const uint8_t> pool);
std::vector<uint8_t> PoolImage(const std::vector<SmbiosStructure>& table, uint32_t size);

class PnpDmiBios {
 public:
  // `table` is what the firmware starts with (the pool's, or the board's factory table);
  // MachineError when it does not fit the pool. `data_segment` is the BIOS selector the
  // header names; calls must pass it.
  PnpDmiBios(Machine& machine, NvArea& pool, std::vector<SmbiosStructure> table, uint16_t data_segment,
             SmbiosPlacement placement);

  // The far-call entry: the arguments in the order of the C declaration.
  uint16_t Call(std::span<const uint16_t> args);
  const std::vector<SmbiosStructure>& table() const { return table_; }
  uint16_t data_segment() const { return data_segment_; }
  // The table and its entry point in the machine's memory.
  void Publish();

 private:
  uint16_t Get(std::span<const uint16_t> args);
  uint16_t Set(std::span<const uint16_t> args);
  uint16_t Apply(SmbiosStructure& s, uint8_t command, uint8_t offset, uint32_t mask, uint32_t value,
                 const std::vector<uint8_t>& data) const;
  uint16_t ApplyString(SmbiosStructure& s, uint8_t offset, const std::vector<uint8_t>& data) const;
  bool ReadOnly(const SmbiosStructure& s, uint32_t offset, uint32_t width) const;
  int Find(uint16_t number) const;

  Machine& machine_;
  NvArea& pool_;
  std::vector<SmbiosStructure> table_;
  uint16_t data_segment_;
  bool older_layout_;
  uint8_t refuse_status_;  // non-zero: every set is answered with it, nothing changes
  SmbiosPlacement placement_;
};

// Unless pnp_header is false: places the header at pnp_header_address naming `entry`, and
// registers the entry with the machine's far calls.
void InstallPnpDmi(Machine& machine, PnpDmiBios& bios, pit::RealPtr entry);

}  // namespace pcsim
