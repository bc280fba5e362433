// Tavimo's command line: any argument words, and keys for the start menu and the dialogue
// of Program mode, on a fresh board of the Tavimo family (every preset). A second run shows
// the whole information, so what the first one wrote is read back.
#include "tavimo/tavimo.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pit_fuzz::FuzzToolRun({data, size}, pit_fuzz::WithArguments::kYes, "tavimo", &TavimoMain, {"-d"});
  return 0;
}
