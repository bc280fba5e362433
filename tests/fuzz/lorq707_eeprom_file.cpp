// lorq707's EEPROM.DAT: the input is the file in the current directory. The Basic Menu
// programs it (<W>, Enter) and saves the area back (<S>, Enter) on the default group N
// board; a second run starts on what was programmed and shows Read Product Information and
// the PCID screen.
//
// Programming takes the file's first 256 bytes (fewer when it is shorter) over the area,
// the board's MAC address (20h-25h) kept; the save then overwrites the file's first 256
// bytes with the area and leaves what lies after them.
#include <algorithm>

#include "lorq707/eeprom_file.h"
#include "lorq707/lorq707.h"
#include "pcsim/boards/lorq707_board.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pit_test::ToolRun run(pit_fuzz::FreshMachine("lorq707-group-n"));
  const auto sizes = pit_fuzz::ImageSizes(run.machine());
  std::vector<uint8_t> expected = run.image(pcsim::kLorq707ProductArea);
  const std::string file(reinterpret_cast<const char*>(data), size);
  run.dir().Write(lorq707::kEepromFileName, file);

  run.Keys("W\rS\r\x1b");
  pit_fuzz::RunTool(run, &Lorq707Main, {});
  const pit::Field mac = pcsim::lorq707_area::kMacAddress;
  for (size_t i = 0; i < std::min<size_t>(size, expected.size()); ++i)
    if (i < mac.offset || i >= mac.end()) expected[i] = data[i];
  // Reading the PCID brings its checksum byte up to date; that byte is the tool's own.
  std::vector<uint8_t> area = run.image(pcsim::kLorq707ProductArea);
  area[pcsim::lorq707_area::kPcidChecksum.offset] = expected[pcsim::lorq707_area::kPcidChecksum.offset];
  if (area != expected) pit_fuzz::Fail("the programmed area is not the file's bytes with the board's MAC");
  const std::string saved = run.dir().Read(lorq707::kEepromFileName);
  const std::vector<uint8_t>& stored = run.image(pcsim::kLorq707ProductArea);
  std::string want(stored.begin(), stored.end());
  if (size > want.size()) want += file.substr(want.size());
  if (saved != want) pit_fuzz::Fail("the saved file is not the area followed by the file's tail");
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);

  run.Keys("R \x1b" "7\x1b\x1b");
  pit_fuzz::RunTool(run, &Lorq707Main, {});
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);
  return 0;
}
