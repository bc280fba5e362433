// The flash path in use, chosen by int15Support: the BIOS service (pelm/bios_path) when the
// INT 15h detection answered, else the embedded controller (pelm/ec_path). Everything above
// the two paths reads and writes the block through here.
#pragma once

#include "pelm/pelm_state.h"

namespace pelm {

void vReadBlock(PelmState& s);         // read and unpack
void vWriteBlock(PelmState& s);        // BIOS service write, or the interactive EC write
void vQuietWriteBlock(PelmState& s);   // BIOS service write, or the quiet EC write

// Remove the blanks from the old CT Number and write the image (BIOS service, or the quiet
// EC write).
void vAutoUpdateCTNumber(PelmState& s);

}  // namespace pelm
