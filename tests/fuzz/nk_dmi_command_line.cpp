// nk's DMI engine's command line: any argument words (and keys, for what opens the menus)
// on a fresh board of the nk-dmi family. A second run reads the serial number back through
// the PnP BIOS, so what the first one committed is walked and read again.
#include "nk/nk.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pit_fuzz::FuzzToolRun({data, size}, pit_fuzz::WithArguments::kYes, "nk-dmi", &NkMain, {"/sn"});
  return 0;
}
