// The register contract of the BIOS product-information service on INT 15h: the tool's
// side. The simulated BIOS keeps its own (pcsim/firmware/pelm_bios.h); tests/pcsim holds the
// two together, so a wrong detection word on either side is caught.
//
// Detection: AX=6901h, BX and CX carry the two query words; a BIOS with the service answers
// with the three answer words in DX, BX and CX. Any other answer means "no service".
// The words spell "PI" "15" (query) and "OK" "PE" "LM" (answer) in ASCII, so they are easy to
// spot in a register dump.
#pragma once

#include <cstdint>

namespace pelm {

inline constexpr uint8_t kProductInfoVector = 0x15;

inline constexpr uint16_t kInt15Detect = 0x6901;
inline constexpr uint16_t kInt15ReadImage = 0x6902;
inline constexpr uint16_t kInt15WriteImage = 0x6903;
inline constexpr uint16_t kInt15WriteWarrantyDate = 0x6906;

inline constexpr uint16_t kInt15QueryBX = 0x5049;   // "PI"
inline constexpr uint16_t kInt15QueryCX = 0x3135;   // "15"
inline constexpr uint16_t kInt15AnswerDX = 0x4F4B;  // "OK"
inline constexpr uint16_t kInt15AnswerBX = 0x5045;  // "PE"
inline constexpr uint16_t kInt15AnswerCX = 0x4C4D;  // "LM"

// CX of the read and write calls (the whole image) and of the warranty-date call.
inline constexpr uint16_t kInt15ImageBytes = 0x0100;
inline constexpr uint16_t kInt15WarrantyBytes = 0x0008;

}  // namespace pelm
