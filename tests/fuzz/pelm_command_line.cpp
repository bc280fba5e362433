// PELM's command line: any argument words (and keys, for the commands that open the menus,
// the help's pauses and the error screen) on a fresh board of the PELM family, every preset
// of the platform table on both paths. A second run reads the serial number back.
#include "pelm/PELM.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pit_fuzz::FuzzToolRun({data, size}, pit_fuzz::WithArguments::kYes, "pelm", &PelmMain, {"/SN"});
  return 0;
}
