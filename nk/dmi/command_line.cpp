#include "nk/dmi/command_line.h"

#include "common/text.h"
#include "nk/command_args.h"
#include "nk/dmi/get_set.h"
#include "nk/dmi/item_options.h"
#include "nk/dmi/messages.h"
#include "nk/nk_texts.h"
#include "nk/usage_pages.h"

namespace nk::dmi {

namespace {

constexpr char kBuildDateLine[] = "This Version for ZN at 2010/1/13\n";
constexpr char kSetVersionMissing[] = "\nError: Invalid Parameter  ex:nk /SetZNVer 1.0\n";
constexpr char kInvalidOption[] = "\nError: Invalid Parameter\n";

// Relies on pit::StartsWith, so check its matching before adding an option that begins like
// another.
bool Exact(const char* argument, const char* option) { return pit::StartsWith(argument, option); }

// The usage lines of the board: the WWAN ones unless it has none, the Wall Paper setting of
// its layout (group 1 of the older layout has its own).
constexpr uint8_t kGroup1 = 1;
UsageBoard UsageBoardOf(const DmiState& state) {
  const ClassFlags& f = state.flags;
  UsageWallPaper wallPaper = UsageWallPaper::kNone;
  if (f.currentLayout)
    wallPaper = UsageWallPaper::kCurrentLayout;
  else if (f.olderLayout)
    wallPaper = state.boardGroup == kGroup1 ? UsageWallPaper::kOlderGroup1 : UsageWallPaper::kOlderOtherGroups;
  return {!f.noWwan, wallPaper};
}

}  // namespace

CommandResult RunCommandLine(DmiState& state, int argc, char** argv) {
  const char* option = CommandArg(argc, argv, 1);
  const char* value = CommandArg(argc, argv, 2);
  if (Exact(option, "/@1B")) {
    Say(state, "%s", kBuildDateLine);
    return CommandResult::kDone;
  }
  if (Exact(option, "/?")) {
    state.platform.console.Clear();
    PrintUsagePages(state.platform, UsageBoardOf(state));
    return CommandResult::kDone;
  }
  if (const ItemOption* item = FindItemOption(option)) {
    RunItemOption(state, *item, value);
    return CommandResult::kDone;
  }
  // /g and /s in lower case only.
  if (Exact(option, "/g")) {
    GetByLetter(state, value);
    return CommandResult::kDone;
  }
  if (Exact(option, "/s")) {
    state.commandLineMode = true;
    SetByLetter(state, value, CommandArg(argc, argv, 3));
    return CommandResult::kDone;
  }
  if (Exact(option, "/GetVenVer")) {
    Say(state, kVendorVersionFormat, kNkVersion);
    return CommandResult::kDone;
  }
  if (Exact(option, "/SetZNVer")) {
    if (!StoreVersionOverride(value, state.aVersionOverride, state.bVersionOverride)) {
      Say(state, "%s", kSetVersionMissing);
      return CommandResult::kDone;
    }
    Say(state, "%s", kSetVersionSuccess);
    return CommandResult::kRunMenus;
  }
  if (argc > 1) {
    Say(state, "%s", kInvalidOption);
    return CommandResult::kDone;
  }
  return CommandResult::kRunMenus;
}

}  // namespace nk::dmi
