// The BIOS data area (segment 40h) as the runner's BIOS keeps it: the linear addresses of
// the fields it sets and serves. The keyboard buffer is laid out as the board's BIOS
// keyboard keeps it (pcsim), which fills it with the keys a board types ahead.
#pragma once

#include <cstdint>

#include "pcsim/firmware/bios_keyboard.h"

namespace dos_runner::bda {

inline constexpr uint32_t kMemorySizeKib = pcsim::kBdaBase + 0x13;
inline constexpr uint32_t kKeyboardHead = pcsim::kBdaBase + pcsim::kKeyboardHeadOffset;
inline constexpr uint32_t kKeyboardTail = pcsim::kBdaBase + pcsim::kKeyboardTailOffset;
inline constexpr uint32_t kVideoMode = pcsim::kBdaBase + 0x49;
inline constexpr uint32_t kScreenColumns = pcsim::kBdaBase + 0x4A;
inline constexpr uint32_t kPageSize = pcsim::kBdaBase + 0x4C;
inline constexpr uint32_t kPageStart = pcsim::kBdaBase + 0x4E;
inline constexpr uint32_t kCursorPositions = pcsim::kBdaBase + 0x50;  // column, row of pages 0-7
inline constexpr uint32_t kCursorShape = pcsim::kBdaBase + 0x60;
inline constexpr uint32_t kActivePage = pcsim::kBdaBase + 0x62;
inline constexpr uint32_t kCrtcPort = pcsim::kBdaBase + 0x63;
inline constexpr uint32_t kTickCount = pcsim::kBdaBase + 0x6C;
inline constexpr uint32_t kMidnightFlag = pcsim::kBdaBase + 0x70;
// Where the keyboard buffer starts and ends, as offsets in segment 40h.
inline constexpr uint32_t kKeyboardBufferStart = pcsim::kBdaBase + 0x80;
inline constexpr uint32_t kKeyboardBufferEnd = pcsim::kBdaBase + 0x82;
inline constexpr uint32_t kScreenRowsLess1 = pcsim::kBdaBase + 0x84;
inline constexpr uint32_t kCharacterHeight = pcsim::kBdaBase + 0x85;

inline constexpr uint8_t kColorTextMode = 0x03;
inline constexpr uint16_t kUnderlineCursor = 0x0607;  // start and end scan line

}  // namespace dos_runner::bda
