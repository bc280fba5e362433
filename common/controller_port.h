// The handshake of the 8042-style controllers on a data port and a command/status port:
// the keyboard controller (60h/64h) and the notebook's embedded controller (62h/66h), which
// speaks the same protocol. Every wait is bounded by a number of polls, so a controller that
// never answers cannot hang a tool; each wait tells whether it ended before its bound.
#pragma once

#include <cstdint>

#include "common/firmware.h"

namespace pit {

struct ControllerPorts {
  uint16_t data;
  uint16_t commandStatus;  // write: command; read: status
};

inline constexpr ControllerPorts kKeyboardController{0x60, 0x64};

// Status bits.
inline constexpr uint8_t kStatusOutputFull = 0x01;  // OBF: a byte waits at the data port
inline constexpr uint8_t kStatusInputFull = 0x02;   // IBF: the controller has not taken a byte

// Keyboard controller commands.
inline constexpr uint8_t kKbcDisableKeyboard = 0xAD;
inline constexpr uint8_t kKbcEnableKeyboard = 0xAE;

// Polls the status until IBF is clear, at most `polls` times. False when the bound ran out.
bool WaitInputEmpty(Firmware& firmware, ControllerPorts ports, uint32_t polls);

// Polls the status until OBF is set, at most `polls` times. False when the bound ran out.
bool WaitOutputFull(Firmware& firmware, ControllerPorts ports, uint32_t polls);

// While OBF is set, reads and discards a data byte, at most `reads` times (then waits
// `waitMs` after each byte when it is not 0). False when bytes were still coming at the bound.
bool DrainOutput(Firmware& firmware, ControllerPorts ports, uint32_t reads, uint32_t waitMs = 0);

// A command byte between two IBF waits of at most `polls` polls each. False when one ran out;
// the byte is written in any case.
bool SendControllerCommand(Firmware& firmware, ControllerPorts ports, uint8_t command,
                           uint32_t polls);

}  // namespace pit
