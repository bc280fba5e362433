// nk's command line: any argument words (and keys, for the commands that open the menus)
// on a fresh board of the flash-block family. A second run reads the serial number back,
// so what the first one committed is parsed again at start.
#include "nk/nk.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const pit_fuzz::RunInput input =
      pit_fuzz::SplitRunInput({data, size}, pit_fuzz::WithArguments::kYes);
  pit_test::ToolRun run(
      pit_fuzz::FreshMachine(pit_fuzz::PickPreset("nk-flashblock", input.selector)));
  const auto sizes = pit_fuzz::ImageSizes(run.machine());
  run.Keys(input.keys);
  pit_fuzz::RunTool(run, &NkMain, input.args);
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);
  pit_fuzz::RunTool(run, &NkMain, {"/SN"});
  return 0;
}
