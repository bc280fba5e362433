// What PELM makes of the block it reads from the flash: the input after its first two bytes
// replaces the start of the 256-byte block of a fresh board (byte 0 picks the preset, so
// every class and both paths). Byte 1 picks what is made of it:
//   0      the /f report
//   1-11   the read line of /T:1 /I:n /r
//   12-27  the read line of /T:2 /I:n /r
//   28     the Basic Menu's Read Product Information page (<R>)
#include <algorithm>
#include <string>

#include "pcsim/boards/pelm_board.h"
#include "pelm/PELM.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kTable1Items = 11, kTable2Items = 16;
constexpr int kChoices = 1 + kTable1Items + kTable2Items + 1;
constexpr char kReportName[] = "report.txt";

std::vector<std::string> CommandOf(int choice) {
  if (choice == 0) return {"/f", kReportName};
  if (choice <= kTable1Items) return {"/T:1", "/I:" + std::to_string(choice), "/r"};
  if (choice <= kTable1Items + kTable2Items)
    return {"/T:2", "/I:" + std::to_string(choice - kTable1Items), "/r"};
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  pit_test::ToolRun run(pit_fuzz::FreshMachine(pit_fuzz::PickPreset("pelm", data[0])));
  const auto sizes = pit_fuzz::ImageSizes(run.machine());
  const auto address = static_cast<uint32_t>(run.machine().profile().Option<uint64_t>(
      "flash_address", pcsim::kPelmDefaultBlockAddress));
  pcsim::ImageBytes& flash = run.image(pcsim::kPelmFlashImage);
  const size_t length = std::min<size_t>(size - 2, pcsim::kPelmBlockSize);
  if (address + length > flash.size()) return 0;
  std::copy(data + 2, data + 2 + length, flash.begin() + address);

  const int choice = data[1] % kChoices;
  if (choice == kChoices - 1) run.Keys("R\x1b\x1b");
  pit_fuzz::RunTool(run, &PelmMain, CommandOf(choice));
  // A report said to be made is there, and it begins with its first line's label.
  if (choice == 0 && run.out().find(" Create file successfully !!! \n") != std::string::npos &&
      !run.dir().Read(kReportName).starts_with("Platform Revision :"))
    pit_fuzz::Fail("a report said to be made is missing or does not begin with its first line");
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);
  return 0;
}
