// The SMBIOS reader and the PCI BIOS configuration reads of PELM (the design's module SR).
// The lookup scans segment F000h for the entry point, copies the structure table into a
// conventional-memory buffer with the BIOS block move (INT 15h AH=87h), walks the copy for
// a structure type and fetches one of its strings. The copy is released after each lookup.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/firmware.h"
#include "common/platform.h"

namespace pelm {

// Results of get_smbios_string_according_to_t.
enum SmbiosResult : int {
  kSmbiosFound = 0,
  kSmbiosNoEntryPoint = 1,
  kSmbiosNoStructure = 2,  // also: no buffer for the table copy could be had
  kSmbiosNoString = 3,
};

// The baseboard record and its product-name field, as PELM asks for them.
inline constexpr uint8_t kSmbiosBaseboardType = 2;
inline constexpr uint8_t kSmbiosBaseboardProductOffset = 5;
// The string buffer PELM hands to the lookup.
inline constexpr size_t kSmbiosStringBufferSize = 272;

// Entry point: "_SM_" at the address, "_DMI_" at + 16, table length (word) at + 22 and the
// table's physical address (double word) at + 24.
inline constexpr uint32_t kSmbiosScanBase = 0xF0000;
inline constexpr uint32_t kSmbiosScanSize = 0x10000;  // segment F000h
inline constexpr uint32_t kEntryDmiAnchorOffset = 16;
inline constexpr uint32_t kEntryTableLengthOffset = 22;
inline constexpr uint32_t kEntryTableAddressOffset = 24;

// GDT_Table of the block move: 64 bytes; the source descriptor at byte 16, the
// destination at byte 24, each limit FFFFh, a 24-bit base, access byte 92h and the upper
// base byte in the descriptor's last byte.
inline constexpr uint32_t kGdtTableSize = 64;
inline constexpr uint32_t kGdtSourceDescriptor = 16;
inline constexpr uint32_t kGdtDestinationDescriptor = 24;
inline constexpr uint16_t kGdtLimit = 0xFFFF;
inline constexpr uint8_t kGdtAccessByte = 0x92;
inline constexpr uint8_t kBiosServiceVector = 0x15;
inline constexpr uint8_t kBlockMoveFunction = 0x87;

struct SmbiosTableLocation {
  uint32_t address = 0;
  uint16_t length = 0;
};

// Finds the entry point by testing every byte address of segment F000h from its first byte
// up to the last byte but one; checksums are not tested. False when there is none.
bool find_sm_bios_base(pit::Firmware& firmware, SmbiosTableLocation& location);

// Offset of the first structure of `type` in the copied table, or -1 when the walk passes
// the end of the table.
int32_t find_type(const uint8_t* table, uint32_t length, uint8_t type);

// Copies the string whose number stands at `offset` of the structure at `structure` into
// `buffer` (zero-terminated, cut to capacity - 1 characters). kSmbiosFound, or
// kSmbiosNoString when the number is 0, the field lies outside the structure's formatted
// part, or the string set ends first.
int find_string(const uint8_t* table, uint32_t length, uint32_t structure, uint8_t offset,
                char* buffer, size_t capacity);

// The whole lookup: kSmbiosFound with the string in `buffer`, or the result code (buffer
// then holds an empty text).
int get_smbios_string_according_to_t(pit::Firmware& firmware, uint8_t type, uint8_t offset,
                                     char* buffer, size_t capacity);

// The platform ID spelled by the first four characters of a baseboard product name, read
// with the catalogue's hex digit value, first character highest (16-bit arithmetic; a
// non-digit counts FFh). The name must have at least four readable bytes.
uint16_t PlatformIdFromName(const char* name);

// The start-up lookup: the baseboard product name's platform ID, or 0 when the lookup
// fails.
uint16_t ReadPlatformIdFromSmbios(pit::Firmware& firmware);

// PCI BIOS (INT 1Ah) configuration reads.
inline constexpr uint8_t kPciBiosVector = 0x1A;
inline constexpr uint16_t kPciReadConfigByte = 0xB108;
inline constexpr uint16_t kPciReadConfigWord = 0xB109;
extern const char kPciReadErrorMessage[];  // printed without a line end

// A PCI BIOS read that returned with carry set: the message is on standard output and the
// program must end with kPciReadExitStatus (after switching the keyboard interface back
// on, on the embedded-controller path).
inline constexpr int kPciReadExitStatus = 1;

// Configuration byte `reg` of device/function `devfn` on bus 0 (B108h, returns CL).
// False after printing the error message when the BIOS sets carry.
bool SMBUSPCI_Read(pit::Platform& platform, uint8_t devfn, uint8_t reg, uint8_t& value);

// Configuration word `reg` of `bus`, `devfn` (B109h, returns CX). False after printing the
// error message when the BIOS sets carry.
bool SMBUSPCI_ReadWORD(pit::Platform& platform, uint8_t bus, uint8_t devfn, uint8_t reg,
                       uint16_t& value);

}  // namespace pelm
