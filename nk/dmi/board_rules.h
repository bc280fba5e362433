// The rules of the boards the DMI engine serves: the supported-platform check with the class
// flags of each board group, the PCID version a board carries, and the platform-revision
// rule a new PCID text must pass.
#pragma once

#include <cstdint>

#include "nk/dmi/dmi_state.h"

namespace nk::dmi {

inline constexpr char kNotSupportedMessage[] = "This platform is not supported!!\n";
inline constexpr int kExitNotSupported = 1;

// The host bridge's (bus 0, device 0) subsystem vendor (2Ch) and subsystem ID (2Eh), read
// from one selection of their dword.
inline constexpr uint8_t kSubsystemRegister = 0x2C;
inline constexpr uint8_t kSubsystemIdRegister = 0x2E;

// Port 81h: the engine keeps 1Bh there while it runs and puts back what it found.
inline constexpr uint16_t kPort81 = 0x81;
inline constexpr uint8_t kPort81Value = 0x1B;

// The group of a board ID, 0 when the board is not one of the supported ones.
uint8_t BoardGroup(uint16_t boardId);
// The class flags of a group (1-10).
ClassFlags GroupFlags(uint8_t group);

// Reads the subsystem vendor and board ID; a foreign vendor or board prints
// kNotSupportedMessage and ends the program with status 1 (state.endProgram). Otherwise
// takes over port 81h and sets the class flags of the board's group (flags once set stay).
void SupportedPlatformCheck(DmiState& state);

// Scans for the PnP BIOS (ScanForPnp), then runs the supported-platform check, which may end
// the program (state.endProgram). True when the entry was found and the program goes on.
bool DiscoverPnp(DmiState& state);

// Writes back to port 81h what the check found there (0 when it found 1Bh or never ran).
void RestorePort81(DmiState& state);

// Sets the PCID version the board's group carries, by OEM string 5 on groups 4-8 (which
// also decides the CT item flag).
void ChoosePcidVersion(DmiState& state);

// Whether a PCID text is accepted for this board: its second character is the version, the
// revision stands at positions 2-4 for version "1" and 4-6 for the others. An accepted
// text sets the PCID version of its row.
bool PlatformRevisionRule(DmiState& state, const char* text);

}  // namespace nk::dmi
