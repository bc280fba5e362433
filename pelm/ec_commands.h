// The port protocol of the embedded controller (62h/66h) and the keyboard controller
// (60h/64h) that PELM's flash path uses: the tool's side. The simulated controllers keep
// their own (pcsim/devices/pelm_ec.h, keyboard_controller.h); tests/pcsim holds the two
// together. The handshake itself is common/controller_port.h.
#pragma once

#include <cstdint>

#include "common/controller_port.h"

namespace pelm {

inline constexpr uint16_t kEcDataPort = 0x62;
inline constexpr uint16_t kEcCommandPort = 0x66;  // write: command; read: status
inline constexpr pit::ControllerPorts kEcPorts{kEcDataPort, kEcCommandPort};
inline constexpr uint16_t kKbcDataPort = pit::kKeyboardController.data;
inline constexpr uint16_t kKbcCommandPort = pit::kKeyboardController.commandStatus;

inline constexpr uint8_t kStatusOBF = pit::kStatusOutputFull;
inline constexpr uint8_t kStatusIBF = pit::kStatusInputFull;

inline constexpr uint8_t kEcReadBlock = 0xDD;        // stream the block (after 3 address bytes)
inline constexpr uint8_t kEcOpenFlash = 0xDC;        // open a flash transaction
inline constexpr uint8_t kEcFlashAck = 0xFA;         // ... acknowledged with this byte
inline constexpr uint8_t kEcFlashErase = 0x01;       // + kSpiSectorErase + 3 address bytes
inline constexpr uint8_t kSpiSectorErase = 0x20;     // SPI 4 KiB sector-erase opcode
inline constexpr uint8_t kEcFlashProgram = 0x02;     // + 3 address bytes + 256 data bytes
inline constexpr uint8_t kEcCloseFlash = 0xFE;
inline constexpr uint8_t kEcReadMakerCode = 0xDE;    // answers the flash maker's code
inline constexpr uint8_t kEcReadRam = 0x80;          // + address byte; answers the RAM byte

inline constexpr uint8_t kKbcDisableKeyboard = pit::kKbcDisableKeyboard;
inline constexpr uint8_t kKbcEnableKeyboard = pit::kKbcEnableKeyboard;

inline constexpr uint32_t kFlashPageSize = 256;
inline constexpr uint32_t kFlashSectorSize = 4096;

}  // namespace pelm
