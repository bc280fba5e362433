// The product-information area and the second area through the OEM INT 15h services: read
// byte by byte, written whole. Nothing the services return besides BL is examined.
#pragma once

#include <cstdint>

#include "lorq707/lorq707_state.h"

namespace lorq707 {

inline constexpr uint8_t kBiosServiceVector = 0x15;
inline constexpr uint16_t kReadProductByte = 0x5F01;   // DX index, ES:EDI service buffer; BL out
inline constexpr uint16_t kWriteProductArea = 0x5F04;  // BX:EDI image, DX:ESI service buffer
inline constexpr uint16_t kReadSecondByte = 0x5F05;
inline constexpr uint16_t kWriteAreaCount = 0x00FF;    // CX of the write

// Places the images and service buffers in conventional memory. False when there is none.
bool AllocateAreas(Lorq707State& s);
void ReleaseAreas(Lorq707State& s);

// One byte of the product-information area (AX=5F01h).
uint8_t ReadProductByte(Lorq707State& s, uint16_t index);

// Each byte 0-255 of its area into the image, with FlushKeys before, after every byte and
// once more at the end.
void ReadProductArea(Lorq707State& s);
void ReadSecondArea(Lorq707State& s);

// The whole of aProductImage in one call (AX=5F04h). The second area is never written.
void WriteProductArea(Lorq707State& s);

// While a keystroke is pending: read and forget it, drop typed-ahead console input, pause.
void FlushKeys(Lorq707State& s);

}  // namespace lorq707
