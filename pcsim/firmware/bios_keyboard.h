// The BIOS keyboard buffer: keystrokes waiting in the BIOS data area (a ring of 16
// two-byte slots at 41Eh-43Dh, character then scan code; head word at 41Ah, tail word at
// 41Ch, both offsets within segment 40h; head equal to tail means empty) and INT 16h AH=00h,
// which takes the oldest one out (AL character, AH scan code). The buffer starts with the
// keystrokes the option typed_ahead names, typed ahead of the run; nothing else fills it,
// since the tools' keys come from the console.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pcsim/board_options.h"

namespace pcsim {

class Machine;

inline constexpr uint32_t kBdaBase = 0x400;
inline constexpr uint16_t kKeyboardHeadOffset = 0x1A;
inline constexpr uint16_t kKeyboardTailOffset = 0x1C;
inline constexpr uint16_t kKeyboardBufferStart = 0x1E;
inline constexpr uint16_t kKeyboardBufferEnd = 0x3E;  // one past the last slot
inline constexpr uint8_t kKeyboardVector = 0x16;
inline constexpr uint8_t kReadKeystroke = 0x00;
// One slot always stays free, so head equal to tail can mean empty.
inline constexpr size_t kKeyboardBufferKeys = (kKeyboardBufferEnd - kKeyboardBufferStart) / 2 - 1;

extern const TextOption kTypedAheadOption;  // typed_ahead

// Fills the buffer with the typed_ahead characters (scan code 0) and registers INT 16h
// AH=00h. With the buffer empty the function returns AX = 0 at once (a real BIOS would wait
// for a key; no key ever comes here). MachineError when the option holds more than
// kKeyboardBufferKeys characters.
void InstallBiosKeyboard(Machine& machine);

// Keystrokes still waiting.
size_t PendingKeystrokes(Machine& machine);

}  // namespace pcsim
