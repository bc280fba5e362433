// nk's DMI menus driven by any scripted keys, on a fresh board of the nk-dmi family (the
// hidden sequence of the Advance Menu is in the seeds). A second run reads the serial
// number back.
#include "nk/nk.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pit_fuzz::FuzzToolRun({data, size}, pit_fuzz::WithArguments::kNo, "nk-dmi", &NkMain, {"/sn"});
  return 0;
}
