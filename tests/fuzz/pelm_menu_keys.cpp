// PELM's menus driven by any scripted keys, on a fresh board of the PELM family (every
// preset, both paths; the hidden Advance Menu's sequence is in the seeds). A second run
// reads the serial number back.
#include "pelm/PELM.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pit_fuzz::FuzzToolRun({data, size}, pit_fuzz::WithArguments::kNo, "pelm", &PelmMain, {"/SN"});
  return 0;
}
