// Tavimo's start menu and programming dialogue driven by any scripted keys (single-key
// answers and typed lines), on a fresh board of the Tavimo family. A second run shows the
// whole information.
#include "tavimo/tavimo.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pit_fuzz::FuzzToolRun({data, size}, pit_fuzz::WithArguments::kNo, "tavimo", &TavimoMain, {"-d"});
  return 0;
}
