// The soft-SMI flash service of the nk flash-block boards, this simulator's side of its
// contract (the tool keeps its own; the firmware-contract tests hold the two together):
// command byte EFh on port B0h (AMD host bridge) or B2h (others), EBX = 2448324Fh. 40h then
// 46h start the service; 15h takes ECX bytes from linear ESI for address EDI; 16h writes
// them into the flash and persists the image at that moment. A request before the start,
// with another signature, or not covering exactly the block, is ignored, as the BIOS
// refuses it.
#pragma once

#include <cstdint>

#include "pcsim/nv_area.h"

namespace pcsim {

class Machine;

namespace nk_firmware {

inline constexpr uint8_t kSmiCommand = 0xEF;  // AL, written to the SMI port
inline constexpr uint16_t kSmiPortAmd = 0xB0;
inline constexpr uint16_t kSmiPortOther = 0xB2;
inline constexpr uint16_t kAmdVendor = 0x1022;
inline constexpr uint32_t kSmiSignature = 0x2448324Fu;  // EBX of every request
inline constexpr uint8_t kStart = 0x40, kStartSecond = 0x46, kWrite = 0x15, kCommit = 0x16;  // AH

// The SMI command port of a board with this host bridge vendor.
constexpr uint16_t SmiPort(uint16_t host_bridge_vendor) {
  return host_bridge_vendor == kAmdVendor ? kSmiPortAmd : kSmiPortOther;
}

// Registers the service on `smi_port` over `block` (which lives as long as the machine),
// the flash block at `block_address`.
void InstallFlashService(Machine& machine, NvArea& block, uint32_t block_address, uint16_t smi_port);

}  // namespace nk_firmware
}  // namespace pcsim
