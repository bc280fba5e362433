// What the DMI engine does to the table before it looks at any option: a UUID for a board
// whose UUID is blank, the System Board CT Number without the spaces of its printed form, and
// the UUID generator these and the options use.
#pragma once

#include <cstdint>

#include "nk/dmi/dmi_state.h"

namespace nk::dmi {

// The generator's forms differ in the busy delay before each seeding (4,095 reads of port
// 40h, or an empty count to 4,095 at start-up) and in the cursor: only the menu form puts
// it back at the start of the UUID's bracket, where the new bytes are drawn.
enum class UuidForm : uint8_t { kStartUp, kCommandLine, kMenu };
inline constexpr uint16_t kUuidDelayCount = 4095;
inline constexpr int kUuidValueColumn = 18;  // inside "UUID Number   : ["
inline constexpr int kUuidValueRow = 1;

// Gets the type 1 structure, generates 16 bytes and writes them at offset 8 (block change).
// Returns the write's status.
uint16_t GenerateAndWriteUuid(DmiState& state, UuidForm form);

// A UUID whose byte 0 or byte 1 is zero is replaced (start-up form); one whose first two
// bytes are both non-zero is left alone.
void StartUpUuidFill(DmiState& state);

// A base-board string in the spaced form "C AAAA RR SS WW XXX" (19 characters, spaces at 1,
// 6, 9, 12 and 15) is written back as its 14 other characters. A refused write prints its
// status text and waits for a key.
void StartUpCtTidyUp(DmiState& state);

}  // namespace nk::dmi
