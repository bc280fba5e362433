// The BIOS of the lorq707 notebooks: two 256-byte areas (the product-information area and a
// second area) behind OEM INT 15h services, and a board signature in the BIOS ROM. This is
// the simulator's side of the contract, written from the board's documentation (the tool
// keeps its own; the firmware-contract tests hold the two together):
//   5F01h  DX = byte index 0-255, ES:EDI = service buffer  -> BL = that byte of the product area
//   5F05h  the same for the second area
//   5F04h  BX:EDI = 256-byte image, DX:ESI = service buffer, CX = 00FFh (the last index):
//          the image becomes the product area, committed at once; nothing is returned
// The signature is the three bytes at FFFC0h (FFFCh:0000h), its 1 to 3 characters and zeros.
// Its options (the signature, a write service that takes the call and writes nothing) are
// read by Install.
#pragma once

#include <cstdint>

#include "pcsim/board_options.h"
#include "pcsim/nv_area.h"

namespace pcsim {

class Machine;

namespace lorq707_bios {

inline constexpr uint8_t kVector = 0x15;
inline constexpr uint16_t kReadProductByte = 0x5F01;
inline constexpr uint16_t kWriteProductArea = 0x5F04;
inline constexpr uint16_t kReadSecondByte = 0x5F05;
inline constexpr uint16_t kWriteLastIndex = 0x00FF;
inline constexpr uint32_t kSignatureAddress = 0xFFFC0;
inline constexpr uint32_t kSignatureBytes = 3;

extern const TextOption kSignatureOption;     // board_signature
extern const FlagOption kWriteIgnoredOption;  // write_ignored

// Places the signature and registers the functions over the two areas, which live as long
// as the machine. MachineError when the signature option has no characters or more than 3.
void Install(Machine& machine, NvArea& product, NvArea& second);

}  // namespace lorq707_bios
}  // namespace pcsim
