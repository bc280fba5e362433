// The two usage pages of /? (the read-outs, then the settings), shared by both engines: the
// lines a board's items call for. The DMI engine shows them for its board, the flash-block
// engine with the WWAN items and without a Wall Paper setting.
#pragma once

#include <cstdint>

#include "common/platform.h"

namespace nk {

// Which Wall Paper setting line a board has, by its layout (and group 1).
enum class UsageWallPaper : uint8_t { kNone, kCurrentLayout, kOlderGroup1, kOlderOtherGroups };

struct UsageBoard {
  bool withWwan;  // the U, I and G lines
  UsageWallPaper wallPaper;
};

// Page 1, "Press any key to continue...", a key, a cleared screen, page 2; on standard
// output.
void PrintUsagePages(pit::Platform& platform, const UsageBoard& board);

}  // namespace nk
