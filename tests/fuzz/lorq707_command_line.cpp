// lorq707's command line: any argument words (and keys, for the dialogs and the menus that
// /SetZNVer opens) on a fresh board of any lorq707 preset. A second run reads the serial
// number back, so what the first one committed is read again at start.
#include "lorq707/lorq707.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pit_fuzz::FuzzToolRun({data, size}, pit_fuzz::WithArguments::kYes, "lorq707", &Lorq707Main, {"/SN"});
  return 0;
}
