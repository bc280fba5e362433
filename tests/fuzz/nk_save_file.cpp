// nk's flash-block save file: the input is EEPROM.DAT in the current directory. The Basic
// Menu programs it (<W>, its file name kept) and saves the block back (<S>, the same name);
// a second run starts on what was programmed and shows the read-out and the PCID screen.
//
// A file that begins with "CVQ1B" and has at least 581 bytes is taken as it is: the block
// becomes its bytes 5-580 and the saved file is its first 581 bytes. Any other file changes
// nothing in the block.
#include <algorithm>

#include "nk/flashblock/save_file.h"
#include "nk/nk.h"
#include "pcsim/boards/nk_flashblock.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pit_test::ToolRun run(pit_fuzz::FreshMachine("nk-intel"));
  const auto sizes = pit_fuzz::ImageSizes(run.machine());
  const std::vector<uint8_t> before = run.image(pcsim::kNkBlockImage);
  const std::string file(reinterpret_cast<const char*>(data), size);
  run.dir().Write(nk::kDefaultSaveFileName, file);

  run.Keys("W\r\rS\r\rR\r\x1b\x1b");
  pit_fuzz::RunTool(run, &NkMain, {});
  const std::vector<uint8_t>& block = run.image(pcsim::kNkBlockImage);
  const bool accepted = size >= nk::kSaveFileSize &&
                        file.compare(0, nk::kSaveFileSignatureLength, nk::kSaveFileSignature) == 0;
  if (accepted) {
    if (!std::equal(block.begin(), block.end(), data + nk::kSaveFileSignatureLength))
      pit_fuzz::Fail("the programmed block is not the file's bytes");
    if (run.dir().Read(nk::kDefaultSaveFileName) != file.substr(0, nk::kSaveFileSize))
      pit_fuzz::Fail("the saved file is not the programmed one");
  } else if (block != before) {
    pit_fuzz::Fail("a refused file changed the block");
  }
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);

  run.Keys("R\r\x1b" "7\r\x1b\x1b");
  pit_fuzz::RunTool(run, &NkMain, {});
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);
  return 0;
}
