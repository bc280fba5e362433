// PELM's command line: any argument words (and keys, for the commands that open the menus,
// the help's pauses and the error screen) on a fresh board of the PELM family, every preset
// of the platform table on both paths. A second run reads the serial number back.
#include "pelm/PELM.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const pit_fuzz::RunInput input =
      pit_fuzz::SplitRunInput({data, size}, pit_fuzz::WithArguments::kYes);
  pit_test::ToolRun run(pit_fuzz::FreshMachine(pit_fuzz::PickPreset("pelm", input.selector)));
  const auto sizes = pit_fuzz::ImageSizes(run.machine());
  run.Keys(input.keys);
  pit_fuzz::RunTool(run, &PelmMain, input.args);
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);
  pit_fuzz::RunTool(run, &PelmMain, {"/SN"});
  return 0;
}
