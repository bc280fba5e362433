// PCI configuration space through the configuration mechanism of the PC chipsets: the
// address of a dword goes to port CF8h, its bytes are read at CFCh-CFFh.
#pragma once

#include <cstdint>

#include "common/firmware.h"

namespace pit {

inline constexpr uint16_t kPciConfigAddressPort = 0xCF8;
inline constexpr uint16_t kPciConfigDataPort = 0xCFC;
inline constexpr uint32_t kPciConfigEnable = 0x80000000u;

// The CF8h value of register `reg` of bus, device (0-31) and function (0-7); the low two
// bits of `reg` are left out, as the mechanism addresses whole dwords.
constexpr uint32_t PciConfigAddress(uint8_t bus, uint8_t device, uint8_t function, uint8_t reg) {
  return kPciConfigEnable | uint32_t{bus} << 16 | uint32_t{device & 0x1Fu} << 11 |
         uint32_t{function & 0x07u} << 8 | (reg & 0xFCu);
}

// Writes the address to CF8h; the data ports then show that dword.
void SelectPciConfig(Firmware& firmware, uint32_t address);

// The word of register `reg` (even) of the dword that SelectPciConfig chose, read at CFCh or
// CFEh (the two words of one dword need one selection).
uint16_t ReadSelectedPciConfig16(Firmware& firmware, uint8_t reg);

// The dword at `address` (CF8h written, CFCh read as 32 bits).
uint32_t ReadPciConfig32(Firmware& firmware, uint32_t address);

// The word of register `reg` (even): CF8h written with its dword, the word read at CFCh or
// CFEh.
uint16_t ReadPciConfig16(Firmware& firmware, uint8_t bus, uint8_t device, uint8_t function,
                         uint8_t reg);

}  // namespace pit
