// The BIOS soft-SMI service that writes the product-information block into the flash.
// Every request first picks the SMI command port from the host bridge's vendor, then loads
// EBX with the service signature, AH with the function and AL with the command byte, and
// writes AL to the port. The service returns nothing the engine reads.
#pragma once

#include <cstdint>

#include "common/firmware.h"

namespace nk {

inline constexpr uint32_t kSmiSignature = 0x2448324Fu;  // EBX of every request
inline constexpr uint8_t kSmiCommandByte = 0xEF;        // AL, the byte written to the port
inline constexpr uint16_t kSmiPortAmd = 0xB0;
inline constexpr uint16_t kSmiPortOther = 0xB2;
inline constexpr uint16_t kAmdVendorId = 0x1022;

// Function codes (AH).
inline constexpr uint8_t kSmiStart = 0x40;        // service start, first request
inline constexpr uint8_t kSmiStartSecond = 0x46;  // service start, second request
inline constexpr uint8_t kSmiWriteBlock = 0x15;   // ECX bytes from linear ESI to address EDI
inline constexpr uint8_t kSmiCommitBlock = 0x16;  // ECX = 0

// The SMI command port of this board: B0h behind an AMD host bridge, else B2h. Reads the
// vendor of bus 0, device 0, function 0 through CF8h/CFCh.
uint16_t ChooseSmiPort(pit::Firmware& firmware);

// One request. Only EBX, AH and AL are loaded here; the caller sets the function's other
// registers, and whatever else `regs` holds goes along unchanged.
void SoftSmiRequest(pit::Firmware& firmware, uint8_t function, pit::Regs& regs);

// Functions 40h then 46h, with no other register prepared.
void StartSoftSmiService(pit::Firmware& firmware);

}  // namespace nk
