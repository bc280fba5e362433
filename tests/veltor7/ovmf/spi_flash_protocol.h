// The platform's SPI flash protocol as the stand-in firmware installs it, declared on the
// firmware's side of the contract (the tool declares its own side; tests hold the two
// against each other), and the stand-in's own flash image protocol, through which
// FlashImage.efi loads and saves the flash contents.
#pragma once

extern "C" {
#include <efi.h>
}

namespace spi_standin {

// GUID 1156EFC6-EA32-4396-B5D5-26932E83C313.
inline constexpr EFI_GUID kSpiFlashProtocolGuid = {
    0x1156efc6, 0xea32, 0x4396, {0xb5, 0xd5, 0x26, 0x93, 0x2e, 0x83, 0xc3, 0x13}};

struct SpiFlashProtocol;

// Initialisation and lock of the controller belong to the platform's boot flow; the
// stand-in answers Unsupported.
typedef EFI_STATUS(EFIAPI* SpiFlashInit)(SpiFlashProtocol* This);
typedef EFI_STATUS(EFIAPI* SpiFlashLock)(SpiFlashProtocol* This);

// One software flash cycle: the opcode at OpcodeIndex of the opcode menu, preceded by the
// prefix opcode at PrefixOpcodeIndex when Atomic; a data phase of DataByteCount bytes (at
// most 64) from or to Buffer when DataCycle, going to the flash when ShiftOut; Address is
// relative to the start of flash region SpiRegion.
typedef EFI_STATUS(EFIAPI* SpiFlashExecute)(SpiFlashProtocol* This, UINT8 OpcodeIndex,
                                            UINT8 PrefixOpcodeIndex, BOOLEAN DataCycle,
                                            BOOLEAN Atomic, BOOLEAN ShiftOut, UINT32 Address,
                                            UINT32 DataByteCount, UINT8* Buffer,
                                            UINT32 SpiRegion);

struct SpiFlashProtocol {
  SpiFlashInit Init;
  SpiFlashLock Lock;
  SpiFlashExecute Execute;
};

// The stand-in's flash image: its bytes, and the reset that follows a change of them made
// from outside the protocol (the controller reads the descriptor's region table again and
// the chip powers up, status register included).
// GUID 7D3B5E61-2C4A-4F0E-9B8D-51A6C2E4F903.
inline constexpr EFI_GUID kFlashImageProtocolGuid = {
    0x7d3b5e61, 0x2c4a, 0x4f0e, {0x9b, 0x8d, 0x51, 0xa6, 0xc2, 0xe4, 0xf9, 0x03}};

struct FlashImageProtocol;
typedef EFI_STATUS(EFIAPI* FlashImageReset)(FlashImageProtocol* This);

struct FlashImageProtocol {
  UINT8* Bytes;
  UINT32 Size;
  FlashImageReset Reset;
};

}  // namespace spi_standin
