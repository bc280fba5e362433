// The PC's service interrupts and the BIOS data area fields the DOS layer uses. Function
// numbers stay with the module that calls them.
#pragma once

#include <cstdint>

namespace dos {

inline constexpr uint8_t kVideoVector = 0x10;
inline constexpr uint8_t kBiosServiceVector = 0x15;
inline constexpr uint8_t kKeyboardVector = 0x16;
inline constexpr uint8_t kDosVector = 0x21;
inline constexpr uint8_t kBreakVector = 0x23;
inline constexpr uint8_t kCriticalErrorVector = 0x24;

// BIOS data area at 0040:0000.
inline constexpr uint16_t kBiosDataSegment = 0x40;
inline constexpr uint16_t kKeyboardHeadOffset = 0x1A;  // BIOS keyboard buffer: next key to read
inline constexpr uint16_t kKeyboardTailOffset = 0x1C;  // and where the next key typed goes
inline constexpr uint16_t kVideoModeOffset = 0x49;
inline constexpr uint16_t kPageStartOffset = 0x4E;  // of the active page in video memory
inline constexpr uint16_t kActivePageOffset = 0x62;
inline constexpr uint16_t kTickCountOffset = 0x6C;  // 32 bits, 18.2 Hz

}  // namespace dos
