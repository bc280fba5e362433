// PELM's data files: the input after its first two bytes is the file. Byte 0 picks the
// preset (every platform class, both paths); byte 1 picks the reader:
//   even: auto.dat, programmed by the command-line word auto.dat;
//   odd:  EEPROM.dat, programmed by the Basic Menu's <W> and Enter.
// A second run writes the /f report of what was programmed, and a third reads it back
// (as auto.dat), so the report's writer and reader meet every stored value.
#include "pelm/PELM.h"
#include "pelm/file_dialogs.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  pit_test::ToolRun run(pit_fuzz::FreshMachine(pit_fuzz::PickPreset("pelm", data[0])));
  const auto sizes = pit_fuzz::ImageSizes(run.machine());
  const std::string file(reinterpret_cast<const char*>(data) + 2, size - 2);
  if (data[1] % 2 == 0) {
    run.dir().Write(pelm::kAutoFileName, file);
    pit_fuzz::RunTool(run, &PelmMain, {pelm::kAutoFileName});
  } else {
    run.dir().Write(pelm::kEepromFileName, file);
    run.Keys("W\r\x1b");
    pit_fuzz::RunTool(run, &PelmMain, {});
  }
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);

  pit_fuzz::RunTool(run, &PelmMain, {"/f", pelm::kAutoFileName});
  pit_fuzz::RunTool(run, &PelmMain, {pelm::kAutoFileName});
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);
  return 0;
}
