// The DMI engine's item options: /UUID, /SN, /MODEL, /SKU, /CT and /PCID, each a read-out of
// the stored text without a value, else a write with its result code and text.
#pragma once

#include "nk/dmi/dmi_state.h"

namespace nk::dmi {

// The item option that argument 1 names (either case per letter); nullptr when none.
struct ItemOption;
const ItemOption* FindItemOption(const char* argument);

// Runs it with argument 2 as its value and returns its result code (255 after a read-out).
// A successful /PCID ends the program (state.endProgram, status 0).
int RunItemOption(DmiState& state, const ItemOption& option, const char* value);

}  // namespace nk::dmi
