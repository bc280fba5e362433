// nk's menus driven by any scripted keys, on a fresh board of the flash-block family (the
// hidden Advance Menu's sequence is in the seeds, so its screens are reached too).
#include "nk/nk.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const pit_fuzz::RunInput input =
      pit_fuzz::SplitRunInput({data, size}, pit_fuzz::WithArguments::kNo);
  pit_test::ToolRun run(
      pit_fuzz::FreshMachine(pit_fuzz::PickPreset("nk-flashblock", input.selector)));
  const auto sizes = pit_fuzz::ImageSizes(run.machine());
  run.Keys(input.keys);
  pit_fuzz::RunTool(run, &NkMain, {});
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);
  pit_fuzz::RunTool(run, &NkMain, {"/SN"});
  return 0;
}
