#include "nk/dmi/dmi_engine.h"

#include "nk/dmi/board_rules.h"
#include "nk/dmi/command_line.h"
#include "nk/dmi/item_access.h"
#include "nk/dmi/menus.h"
#include "nk/dmi/messages.h"
#include "nk/dmi/pcid_rules.h"
#include "nk/dmi/pnp_bios.h"
#include "nk/dmi/startup.h"
#include "nk/dmi/structures.h"
#include "nk/nk_texts.h"

namespace nk {

namespace {

using namespace dmi;

constexpr int kExitNoBuffers = 1;

// The entry sequence before any option is looked at. False when the engine has nothing
// more to do (no PnP entry, or the program ends).
bool Enter(DmiState& state) {
  SupportedPlatformCheck(state);
  if (state.endProgram) return false;
  if (!TakeBuffers(state)) {
    Say(state, "%s", kNotEnoughMemoryMessage);
    state.endProgram = true;
    state.exitStatus = kExitNoBuffers;
    return false;
  }
  if (!DiscoverPnp(state)) return false;
  WalkStructures(state);
  ChoosePcidVersion(state);
  WalkStructures(state);
  if (state.flags.olderLayout) {
    WalkStructures(state);
    DiscoverPnp(state);
    GetStructure(state, Structure::kOemStrings);
    if (StructureByte(state, kOemStringCountOffset) != kOemStringCount) RepairOemStrings(state);
  }
  StartUpUuidFill(state);
  DiscoverPnp(state);
  WalkStructures(state);
  StartUpCtTidyUp(state);
  DiscoverPnp(state);
  WalkStructures(state);
  return !state.endProgram;
}

}  // namespace

int RunDmiEngine(int argc, char** argv, pit::Platform& platform) {
  DmiState state(platform);
  if (Enter(state) && RunCommandLine(state, argc, argv) == CommandResult::kRunMenus) RunMenus(state);
  RestorePort81(state);
  ReleaseBuffers(state);
  return state.endProgram ? state.exitStatus : 0;
}

}  // namespace nk
