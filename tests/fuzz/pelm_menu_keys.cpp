// PELM's menus driven by any scripted keys, on a fresh board of the PELM family (every
// preset, both paths; the hidden Advance Menu's sequence is in the seeds).
#include "pelm/PELM.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const pit_fuzz::RunInput input =
      pit_fuzz::SplitRunInput({data, size}, pit_fuzz::WithArguments::kNo);
  pit_test::ToolRun run(pit_fuzz::FreshMachine(pit_fuzz::PickPreset("pelm", input.selector)));
  const auto sizes = pit_fuzz::ImageSizes(run.machine());
  run.Keys(input.keys);
  pit_fuzz::RunTool(run, &PelmMain, {});
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);
  pit_fuzz::RunTool(run, &PelmMain, {"/SN"});
  return 0;
}
