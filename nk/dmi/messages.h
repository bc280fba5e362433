// The DMI engine's messages: a text goes to standard output on the command line and at
// start-up, to the screen while the menus run; the firmware's status codes as error texts.
#pragma once

#include <cstdint>

#include "nk/dmi/dmi_state.h"

namespace nk::dmi {

// printf-style text where the state's output points.
void Say(DmiState& state, const char* format, ...) __attribute__((format(printf, 2, 3)));
// `length` bytes as they are (zero bytes included).
void SayBytes(DmiState& state, const char* bytes, size_t length);

// Waits for one key press (an extended key's scan code is read with it).
void WaitKey(DmiState& state);

// The error text of a 51h/52h status ("ERROR: DMI_INVALID_HANDLE\n"); nullptr for a code
// without one, which prints nothing.
const char* StatusText(uint16_t status);
void ShowStatus(DmiState& state, uint16_t status);

}  // namespace nk::dmi
