// The PCI BIOS functions of INT 1Ah that tools use: installation check (B101h), read
// configuration byte (B108h) and word (B109h) of bus BH, device/function BL, register DI;
// the value comes back in CL or CX. A register beyond the 256-byte space, or a word read at
// an odd register, fails with carry set and AH = 87h (bad register number).
#pragma once

#include <cstdint>

namespace pcsim {

class Machine;

inline constexpr uint8_t kPciBiosVector = 0x1A;
inline constexpr uint16_t kPciInstallationCheck = 0xB101;
inline constexpr uint16_t kPciReadConfigByte = 0xB108;
inline constexpr uint16_t kPciReadConfigWord = 0xB109;
inline constexpr uint8_t kPciBadRegister = 0x87;
inline constexpr uint32_t kPciBiosSignature = 0x20494350;  // "PCI " in EDX
inline constexpr uint16_t kPciBiosVersion = 0x0210;
inline constexpr uint8_t kPciConfigMechanism1 = 0x01;

// `last_bus` is what the installation check answers in CL.
void InstallPciBios(Machine& machine, uint8_t last_bus);

}  // namespace pcsim
