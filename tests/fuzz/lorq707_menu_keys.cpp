// lorq707's menus driven by any scripted keys, on a fresh board of any lorq707 preset (the
// hidden sequences of the Advance and Special menus are in the seeds, so their screens are
// reached too). A second run reads the serial number back.
#include "lorq707/lorq707.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pit_fuzz::FuzzToolRun({data, size}, pit_fuzz::WithArguments::kNo, "lorq707", &Lorq707Main, {"/SN"});
  return 0;
}
