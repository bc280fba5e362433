// The /g read-outs and /s settings of the DMI engine: argument 2 is a slash and a letter (or
// two), argument 3 the value of /s. Every read-out and every setting gets its structure
// first; every setting is followed by the PCID rebuild.
#pragma once

#include "nk/dmi/dmi_state.h"

namespace nk::dmi {

// /g: prints the item's line on standard output; an argument that names no item prints
// nothing.
void GetByLetter(DmiState& state, const char* which);

// /s: tests the value, writes the item, prints "Modify\t: SUCCESS" or the firmware's status
// text and "Error", then rebuilds the PCID.
void SetByLetter(DmiState& state, const char* which, const char* value);

}  // namespace nk::dmi
