// nk's entry: the engine is chosen once, by whether the product-information block is found.
#include "nk/nk.h"

#include "nk/dmi/dmi_engine.h"
#include "nk/flashblock/block_pcid.h"
#include "nk/flashblock/command_line.h"
#include "nk/flashblock/product_block.h"

namespace {

constexpr char kNoWorkBufferMessage[] = "Error: Not enough memory\n";
constexpr int kExitNoWorkBuffer = 1;

}  // namespace

int NkMain(int argc, char** argv, pit::Platform& platform) {
  nk::NkState state;
  int status = 0;
  switch (nk::FindProductBlock(state, platform.firmware)) {
    case nk::BlockSearch::kNotFound:
      status = nk::RunDmiEngine(argc, argv, platform);
      break;
    case nk::BlockSearch::kNoWorkBuffer:
      platform.out.Write(kNoWorkBufferMessage, sizeof kNoWorkBufferMessage - 1);
      status = kExitNoWorkBuffer;
      break;
    case nk::BlockSearch::kFound:
      // The PCID follows the item bytes before anything is shown or changed.
      state.bPcidVersion = nk::kStartPcidVersion;
      nk::BuildPcid(state);
      status = nk::RunFlashBlockCommandLine(state, platform, argc, argv);
      break;
  }
  nk::ReleaseWorkBuffer(state, platform.firmware);
  return status;
}
