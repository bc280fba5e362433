#include "pelm/flash_path.h"

#include "pelm/bios_path.h"
#include "pelm/ec_path.h"

namespace pelm {

void vReadBlock(PelmState& s) {
  if (s.int15Support) {
    vReadFromSPIRomINT15(s);
  } else {
    vReadFromSPIRom(s);
  }
}

void vWriteBlock(PelmState& s) {
  if (s.int15Support) {
    vWritetoSPIRomINT15(s);
  } else {
    vWritetoSPIRom(s);
  }
}

void vQuietWriteBlock(PelmState& s) {
  if (s.int15Support) {
    vWritetoSPIRomINT15(s);
  } else {
    vHiWritetoSPIRom(s);
  }
}

void vAutoUpdateCTNumber(PelmState& s) {
  remove_blank(s.items.aOldCTNumber, sizeof s.items.aOldCTNumber);
  vQuietWriteBlock(s);
}

}  // namespace pelm
