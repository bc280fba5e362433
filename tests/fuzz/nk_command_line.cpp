// nk's command line: any argument words (and keys, for the commands that open the menus)
// on a fresh board of the flash-block family. A second run reads the serial number back,
// so what the first one committed is parsed again at start.
#include "nk/nk.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pit_fuzz::FuzzToolRun({data, size}, pit_fuzz::WithArguments::kYes, "nk-flashblock", &NkMain,
                        {"/SN"});
  return 0;
}
