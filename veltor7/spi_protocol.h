// The platform's SPI flash protocol as the tool calls it. Only the flash-cycle function (the
// third function pointer) is used; the first two belong to the platform and stay opaque.
#pragma once

#include "veltor7/efi_types.h"

namespace veltor7 {

// GUID 1156EFC6-EA32-4396-B5D5-26932E83C313.
inline constexpr EFI_GUID kSpiProtocolGuid = {
    0x1156efc6, 0xea32, 0x4396, {0xb5, 0xd5, 0x26, 0x93, 0x2e, 0x83, 0xc3, 0x13}};

// Region numbers of the flash-cycle function.
enum SpiRegion : UINT32 {
  kSpiRegionAll = 0,
  kSpiRegionBios = 1,
  kSpiRegionMe = 2,
  kSpiRegionGbe = 3,
  kSpiRegionDescriptor = 4,
  kSpiRegionPlatformData = 5,
};

struct SpiProtocol;

// One flash cycle: opcode and prefix-opcode indexes into the opcode menu the platform
// firmware has set up, data phase, atomic (prefix opcode first, then wait until done),
// direction (TRUE: data goes to the flash), address relative to the region start, byte
// count, buffer and region. Returns a UEFI status.
typedef EFI_STATUS(EFIAPI* SpiExecute)(SpiProtocol* This, UINT8 OpcodeIndex,
                                       UINT8 PrefixOpcodeIndex, BOOLEAN DataCycle,
                                       BOOLEAN Atomic, BOOLEAN ShiftOut, UINT32 Address,
                                       UINT32 DataByteCount, UINT8* Buffer, UINT32 SpiRegion);

struct SpiProtocol {
  VOID* Init;
  VOID* Lock;
  SpiExecute Execute;
};

// Opcode-menu and prefix indexes the tool uses.
inline constexpr UINT8 kOpcodeRead = 1;
inline constexpr UINT8 kOpcodeReadStatus = 2;
inline constexpr UINT8 kOpcodeErase4K = 4;
inline constexpr UINT8 kOpcodeProgram = 6;
inline constexpr UINT8 kOpcodeWriteStatus = 7;
inline constexpr UINT8 kPrefixWriteEnable = 0;
inline constexpr UINT8 kPrefixWriteStatusEnable = 1;

}  // namespace veltor7
