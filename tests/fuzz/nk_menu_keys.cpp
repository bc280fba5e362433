// nk's menus driven by any scripted keys, on a fresh board of the flash-block family (the
// hidden Advance Menu's sequence is in the seeds, so its screens are reached too). A second
// run reads the serial number back.
#include "nk/nk.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pit_fuzz::FuzzToolRun({data, size}, pit_fuzz::WithArguments::kNo, "nk-flashblock", &NkMain,
                        {"/SN"});
  return 0;
}
