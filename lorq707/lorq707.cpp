// lorq707's entry: the start-up in its order (both areas read, the board identified, the
// CT number compacted where needed), then one option or the menus.
#include "lorq707/lorq707.h"

#include "lorq707/bios_area.h"
#include "lorq707/board_groups.h"
#include "lorq707/command_line.h"
#include "lorq707/ui/menus.h"

namespace {

using namespace lorq707;

constexpr char kUnsupportedBoard[] =
    "This utility can NOT be executed on this platform.\n"
    "Please check other version utility again.\n";
// Only when the machine has no conventional memory left for the areas (the DOS build keeps
// them in its data segment, where this cannot happen).
constexpr char kNoMemory[] = "Error: Not enough memory\n";
constexpr int kExitNoMemory = 1;

bool CtNumberSpaced(const Lorq707State& s) {
  const uint8_t b = s.aProductImage[area::kCtSeparatorAfterCommodity];
  return b == ' ' || b == 0;
}

int Run(Lorq707State& s, int argc, char** argv) {
  ReadProductArea(s);
  ReadSecondArea(s);
  if (IdentifyBoard(s) == BoardGroup::kNone) {
    s.out().Write(kUnsupportedBoard, sizeof kUnsupportedBoard - 1);
    return 0;
  }
  if (NeedsCtConversion(s) && CtNumberSpaced(s)) ConvertSpacedCtNumber(s);
  if (argc < 2) return RunMenus(s);
  return RunCommandLine(s, argc, argv);
}

}  // namespace

int Lorq707Main(int argc, char** argv, pit::Platform& platform) {
  Lorq707State s(platform);
  if (!AllocateAreas(s)) {
    platform.out.Write(kNoMemory, sizeof kNoMemory - 1);
    return kExitNoMemory;
  }
  const int status = Run(s, argc, argv);
  ReleaseAreas(s);
  return status;
}
