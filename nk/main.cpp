// nk's entry: the engine is chosen once, by whether the product-information block is found.
#include "nk/nk.h"

#include "nk/dmi/dmi_engine.h"
#include "nk/flashblock/block_pcid.h"
#include "nk/flashblock/command_line.h"
#include "nk/flashblock/product_block.h"
#include "nk/nk_texts.h"

namespace {

constexpr int kExitNoWorkBuffer = 1;

enum class FlashBlockRun : uint8_t { kDone, kNoBlock };

// The flash-block engine, when the block is found. Its state (and its 4096-byte work buffer)
// is gone before the DMI engine starts, so the two engines never hold their buffers at once.
[[gnu::noinline]] FlashBlockRun RunFlashBlockEngine(int argc, char** argv, pit::Platform& platform,
                                                    int& status) {
  nk::NkState state;
  FlashBlockRun run = FlashBlockRun::kDone;
  switch (nk::FindProductBlock(state, platform.firmware)) {
    case nk::BlockSearch::kNotFound:
      run = FlashBlockRun::kNoBlock;
      break;
    case nk::BlockSearch::kNoWorkBuffer:
      platform.out.Write(nk::kNotEnoughMemoryMessage, sizeof nk::kNotEnoughMemoryMessage - 1);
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
  return run;
}

}  // namespace

int NkMain(int argc, char** argv, pit::Platform& platform) {
  int status = 0;
  if (RunFlashBlockEngine(argc, argv, platform, status) == FlashBlockRun::kNoBlock)
    status = nk::RunDmiEngine(argc, argv, platform);
  return status;
}
