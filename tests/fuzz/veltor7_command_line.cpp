// Veltor7's command line: any argument words (the shell hands them over as UTF-16, so any
// bytes, valid UTF-8 or not) on a fresh board of the Veltor7 family, through the UEFI
// stand-in. A second run without arguments commits again on what the first one left.
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const pit_fuzz::RunInput input =
      pit_fuzz::SplitRunInput({data, size}, pit_fuzz::WithArguments::kYes);
  const std::unique_ptr<pcsim::Machine> machine =
      pit_fuzz::FreshMachine(pit_fuzz::PickPreset("veltor7", input.selector));
  const auto sizes = pit_fuzz::ImageSizes(*machine);
  pit_fuzz::RunVeltor7(*machine, input.args);
  pit_fuzz::CheckMachineAfterRun(*machine, sizes);
  pit_fuzz::RunVeltor7(*machine, {});
  return 0;
}
