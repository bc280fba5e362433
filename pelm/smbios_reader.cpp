#include "pelm/smbios_reader.h"

#include <cstring>

#include "common/hex.h"

namespace pelm {

const char kPciReadErrorMessage[] = "Read SMUBS PCI Configuration Register Error!!!";

namespace {

constexpr char kSmAnchor[] = "_SM_";
constexpr char kDmiAnchor[] = "_DMI_";
constexpr size_t kSmAnchorLength = sizeof kSmAnchor - 1;
constexpr size_t kDmiAnchorLength = sizeof kDmiAnchor - 1;
constexpr uint32_t kSegmentMask = kSmbiosScanSize - 1;

// Bytes at `offset` of segment F000h; the offset wraps inside the segment as a real-mode
// far pointer's does. The scan reads every offset, so the common case (no wrap) is the
// short path.
void ReadSegmentWrapped(pit::Firmware& firmware, uint32_t offset, uint8_t* dest, uint32_t length) {
  offset &= kSegmentMask;
  const uint32_t first = length < kSmbiosScanSize - offset ? length : kSmbiosScanSize - offset;
  firmware.ReadPhysical(kSmbiosScanBase + offset, dest, first);
  if (first < length) firmware.ReadPhysical(kSmbiosScanBase, dest + first, length - first);
}

inline void ReadSegment(pit::Firmware& firmware, uint32_t offset, uint8_t* dest, uint32_t length) {
  if (offset < kSmbiosScanSize && length <= kSmbiosScanSize - offset)
    firmware.ReadPhysical(kSmbiosScanBase + offset, dest, length);
  else
    ReadSegmentWrapped(firmware, offset, dest, length);
}

void PutDescriptor(uint8_t* descriptor, uint32_t base) {
  descriptor[0] = static_cast<uint8_t>(kGdtLimit & 0xFF);
  descriptor[1] = static_cast<uint8_t>(kGdtLimit >> 8);
  descriptor[2] = static_cast<uint8_t>(base);
  descriptor[3] = static_cast<uint8_t>(base >> 8);
  descriptor[4] = static_cast<uint8_t>(base >> 16);
  descriptor[5] = kGdtAccessByte;
  descriptor[6] = 0;
  descriptor[7] = static_cast<uint8_t>(base >> 24);
}

// Copies `words` 16-bit words from physical `source` into `dest` with the BIOS block move.
// The result of the service is not examined: a failed move leaves the zero-filled copy.
void BlockMove(pit::Firmware& firmware, pit::DosBuffer& gdt, uint32_t source,
               const pit::DosBuffer& dest, uint16_t words) {
  std::memset(gdt.data, 0, kGdtTableSize);
  PutDescriptor(gdt.data + kGdtSourceDescriptor, source);
  PutDescriptor(gdt.data + kGdtDestinationDescriptor, dest.Linear());
  pit::Regs regs;
  regs.set_ah(kBlockMoveFunction);
  regs.es = gdt.address.segment;
  regs.set_si(gdt.address.offset);
  regs.set_cx(words);
  firmware.Interrupt(kBiosServiceVector, regs);
}

// PCI BIOS read `function` (B108h, B109h) of configuration register `reg` of `bus`, `devfn`;
// `regs` holds what the BIOS returned. False after printing the error message when the
// BIOS sets carry.
bool PciBiosRead(pit::Platform& platform, uint16_t function, uint8_t bus, uint8_t devfn,
                 uint8_t reg, pit::Regs& regs) {
  regs.set_ax(function);
  regs.set_bh(bus);
  regs.set_bl(devfn);
  regs.set_di(reg);
  platform.firmware.Interrupt(kPciBiosVector, regs);
  if (regs.carry) {
    platform.out.Write(kPciReadErrorMessage, sizeof kPciReadErrorMessage - 1);
    return false;
  }
  return true;
}

// The table an entry point at `offset` (its "_SM_" anchor there) gives, when its "_DMI_"
// anchor is in place.
bool ReadEntryPoint(pit::Firmware& firmware, uint32_t offset, SmbiosTableLocation& location) {
  uint8_t anchor[kDmiAnchorLength];
  ReadSegment(firmware, offset + kEntryDmiAnchorOffset, anchor, kDmiAnchorLength);
  if (std::memcmp(anchor, kDmiAnchor, kDmiAnchorLength) != 0) return false;
  uint8_t field[4];
  ReadSegment(firmware, offset + kEntryTableLengthOffset, field, 2);
  location.length = static_cast<uint16_t>(field[0] | (field[1] << 8));
  ReadSegment(firmware, offset + kEntryTableAddressOffset, field, 4);
  location.address = static_cast<uint32_t>(field[0]) | (static_cast<uint32_t>(field[1]) << 8) |
                     (static_cast<uint32_t>(field[2]) << 16) |
                     (static_cast<uint32_t>(field[3]) << 24);
  return true;
}

}  // namespace

bool find_sm_bios_base(pit::Firmware& firmware, SmbiosTableLocation& location) {
  // The segment is probed at every offset, but read a chunk at a time (each chunk with the
  // anchor's length less one byte of the next, wrapped as a probe's far pointer would be), so
  // that a probe costs a byte search in memory rather than a firmware read.
  constexpr uint32_t kChunk = 512;
  constexpr uint32_t kLastProbe = kSmbiosScanSize - 2;
  uint8_t chunk[kChunk + kSmAnchorLength - 1];
  for (uint32_t base = 0; base <= kLastProbe; base += kChunk) {
    const uint32_t probes = kLastProbe - base + 1 < kChunk ? kLastProbe - base + 1 : kChunk;
    ReadSegment(firmware, base, chunk, probes + kSmAnchorLength - 1);
    for (uint32_t at = 0; at < probes; ++at) {
      const void* hit = std::memchr(chunk + at, kSmAnchor[0], probes - at);
      if (hit == nullptr) break;
      at = static_cast<uint32_t>(static_cast<const uint8_t*>(hit) - chunk);
      if (std::memcmp(chunk + at, kSmAnchor, kSmAnchorLength) == 0 &&
          ReadEntryPoint(firmware, base + at, location))
        return true;
    }
  }
  return false;
}

int32_t find_type(const uint8_t* table, uint32_t length, uint8_t type) {
  uint32_t pos = 0;
  while (pos < length) {
    if (table[pos] == type) return static_cast<int32_t>(pos);
    if (pos + 1 >= length) return -1;
    // Skip the formatted part, then the string set up to and including its double zero.
    uint32_t next = pos + table[pos + 1];
    for (;;) {
      if (next + 1 >= length) return -1;
      if (table[next] == 0 && table[next + 1] == 0) break;
      ++next;
    }
    pos = next + 2;
  }
  return -1;
}

int find_string(const uint8_t* table, uint32_t length, uint32_t structure, uint8_t offset,
                char* buffer, size_t capacity) {
  if (capacity > 0) buffer[0] = '\0';
  if (structure + 1 >= length) return kSmbiosNoString;
  const uint8_t formatted = table[structure + 1];
  // A field past the formatted part is not there (SMBIOS structures grow by version).
  if (offset >= formatted || structure + offset >= length) return kSmbiosNoString;
  const uint8_t number = table[structure + offset];
  if (number == 0) return kSmbiosNoString;

  uint32_t p = structure + formatted;
  for (uint8_t n = 1; n < number; ++n) {
    if (p >= length || table[p] == 0) return kSmbiosNoString;  // the set ended first
    while (p < length && table[p] != 0) ++p;
    ++p;
  }
  if (p >= length || table[p] == 0) return kSmbiosNoString;
  size_t kept = 0;
  while (p < length && table[p] != 0) {
    if (kept + 1 < capacity) buffer[kept++] = static_cast<char>(table[p]);
    ++p;
  }
  if (capacity > 0) buffer[kept] = '\0';
  if (p >= length) {  // ran past the end of the table without a terminating zero
    if (capacity > 0) buffer[0] = '\0';
    return kSmbiosNoString;
  }
  return kSmbiosFound;
}

int get_smbios_string_according_to_t(pit::Firmware& firmware, uint8_t type, uint8_t offset,
                                     char* buffer, size_t capacity) {
  if (capacity > 0) buffer[0] = '\0';
  SmbiosTableLocation location;
  if (!find_sm_bios_base(firmware, location)) return kSmbiosNoEntryPoint;
  if (location.length == 0) return kSmbiosNoStructure;

  // The block move copies whole words, so an odd table length needs one byte more than
  // the table: the buffer is sized to the words moved.
  const uint32_t words = (static_cast<uint32_t>(location.length) + 1) / 2;
  pit::DosBuffer smbios_table = firmware.AllocateDos(words * 2);
  if (!smbios_table.valid()) return kSmbiosNoStructure;
  pit::DosBuffer GDT_Table = firmware.AllocateDos(kGdtTableSize);
  if (!GDT_Table.valid()) {
    firmware.FreeDos(smbios_table);
    return kSmbiosNoStructure;
  }
  std::memset(smbios_table.data, 0, smbios_table.size);
  BlockMove(firmware, GDT_Table, location.address, smbios_table, static_cast<uint16_t>(words));
  firmware.FreeDos(GDT_Table);

  int result = kSmbiosNoStructure;
  const int32_t structure = find_type(smbios_table.data, location.length, type);
  if (structure >= 0)
    result = find_string(smbios_table.data, location.length, static_cast<uint32_t>(structure),
                         offset, buffer, capacity);
  firmware.FreeDos(smbios_table);
  return result;
}

uint16_t PlatformIdFromName(const char* name) {
  uint16_t id = 0;
  for (int i = 0; i < 4; ++i) id = static_cast<uint16_t>(id * 16 + pit::ChartoHex(name[i]));
  return id;
}

uint16_t ReadPlatformIdFromSmbios(pit::Firmware& firmware) {
  char name[kSmbiosStringBufferSize] = {};
  if (get_smbios_string_according_to_t(firmware, kSmbiosBaseboardType,
                                       kSmbiosBaseboardProductOffset, name,
                                       sizeof name) != kSmbiosFound)
    return 0;
  return PlatformIdFromName(name);
}

bool SMBUSPCI_Read(pit::Platform& platform, uint8_t devfn, uint8_t reg, uint8_t& value) {
  pit::Regs regs;
  if (!PciBiosRead(platform, kPciReadConfigByte, 0, devfn, reg, regs)) return false;
  value = regs.cl();
  return true;
}

bool SMBUSPCI_ReadWORD(pit::Platform& platform, uint8_t bus, uint8_t devfn, uint8_t reg,
                       uint16_t& value) {
  pit::Regs regs;
  if (!PciBiosRead(platform, kPciReadConfigWord, bus, devfn, reg, regs)) return false;
  value = regs.cx();
  return true;
}

}  // namespace pelm
