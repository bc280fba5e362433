#include "nk/usage_pages.h"

#include "common/text.h"
#include "common/ui/keys.h"
#include "nk/nk_texts.h"

namespace nk {

namespace {

constexpr char kConfidentialLine[] = "******************** ZN CONFIDENTIAL ********************\n";
constexpr char kSubVersionFormat[] = "=========    EEPROM Utility SubVersion %s    =========\n";
constexpr char kUsageHeading[] = "\nUsage :\n";
constexpr char kPressAnyKey[] = "Press any key to continue...";

// A line shown on every board, only where the board has the WWAN items, or only on boards
// of a layout.
enum class Shown : uint8_t { kAlways, kWithWwan, kCurrentLayout, kOlderGroup1, kOlderOtherGroups };

struct UsageLine {
  const char* text;
  Shown shown;
};

constexpr UsageLine kGetPage[] = {
    {"nk /g /S  : Get Serial Number\n", Shown::kAlways},
    {"nk /g /P  : Get Notebook Model\n", Shown::kAlways},
    {"nk /g /T  : Get Keyboard Type\n", Shown::kAlways},
    {"nk /g /C  : Get Channel ID Image Configuration\n", Shown::kAlways},
    {"nk /g /K  : Get SKU Number\n", Shown::kAlways},
    {"nk /g /O  : Get OS SKU\n", Shown::kAlways},
    {"nk /g /Q  : Get ZoomDeck Mode\n", Shown::kAlways},
    {"nk /g /W  : Get Wall Paper\n", Shown::kAlways},
    {"nk /g /B  : Get Data Burning SW Version\n", Shown::kAlways},
    {"nk /g /F  : Get Lumaplex Edition Configuration\n", Shown::kAlways},
    {"nk /g /A  : Get Asset Tag Number\n", Shown::kAlways},
    {"nk /g /D  : Get PCID\n", Shown::kAlways},
    {"nk /g /U  : Get WWAN Perferred Carrier for UNDP\n", Shown::kWithWwan},
    {"nk /g /I  : Get WWAN Internal Antenna\n", Shown::kWithWwan},
    {"nk /g /G  : Get GPS Capable Antenna\n", Shown::kWithWwan},
    {"nk /g /V  : Get ODD Configuration\n", Shown::kAlways},
    {"nk /g /7  : Get Win 7 Configuration\n", Shown::kAlways},
    {"nk /g /L  : Get CTO Localization Code (max 3)\n", Shown::kAlways},
    {"nk /g /E  : Get Image ID\n", Shown::kAlways},
    {"nk /g /CT : Get System board CT number\n", Shown::kAlways},
    {"nk /g /ES : Get E-Star Logo\n", Shown::kAlways},
    {"nk /g /DE : Get Image Debug Mode\n", Shown::kAlways},
    {"nk /GetVenVer  : Get NK Version\n", Shown::kAlways},
    {kPressAnyKey, Shown::kAlways},
};

constexpr UsageLine kSetPage[] = {
    {"\nnk /s /S [strings]  : Set Serial Number (max 10)\n", Shown::kAlways},
    {"nk /s /P [strings]  : Set Notebook Model (max 32)\n", Shown::kAlways},
    {"nk /s /T [0,1]      : Set Keyboard Type\n", Shown::kAlways},
    {"nk /s /C [0~15h]    : Set Channel ID Image Configuration\n", Shown::kAlways},
    {"nk /s /K [strings]  : Set SKU Number (max 11)\n", Shown::kAlways},
    {"nk /s /O [0,1,2]    : Set OS SKU\n", Shown::kAlways},
    {"nk /s /Q [0,3,4,5]  : Set ZoomDeck Mode\n", Shown::kAlways},
    {"nk /s /W [0~41h]    : Set Wall Paper\n", Shown::kCurrentLayout},
    {"nk /s /W [0,10]     : Set Wall Paper\n", Shown::kOlderGroup1},
    {"nk /s /W [0~29h]    : Set Wall Paper\n", Shown::kOlderOtherGroups},
    {"nk /s /U [0,1,2,3,4]: Set WWAN Perferred Carrier for UNDP\n", Shown::kWithWwan},
    {"nk /s /I [0,1]      : Set WWAN Internal Antenna\n", Shown::kWithWwan},
    {"nk /s /G [0,1]      : Set GPS Capable Antenna\n", Shown::kWithWwan},
    {"nk /s /B [0~2]      : Set Data Burning SW Version\n", Shown::kAlways},
    {"nk /s /F [0,1,2]    : Set Lumaplex Edition Configuration\n", Shown::kAlways},
    {"nk /s /A [strings]  : Set Asset Tag Number (max 20)\n", Shown::kAlways},
    {"nk /s /R [strings]  : Set Platform Revision (max 3)\n", Shown::kAlways},
    {"nk /s /V [0~6]      : Set ODD Configuration\n", Shown::kAlways},
    {"nk /s /7 [0~4]      : Set Win 7 Configuration\n", Shown::kAlways},
    {"nk /s /L [strings]  : Set CTO Localization Code (max 3)\n", Shown::kAlways},
    {"nk /s /E [0-3]      : Set Image ID\n", Shown::kAlways},
    {"nk /s /X            : Generate UUID\n", Shown::kAlways},
    {"nk /s /CT [steings] : Get System board CT number (max 14)\n", Shown::kAlways},
    {"nk /s /ES [0-1]     : Set E-Star Logo\n", Shown::kAlways},
    {"nk /s /DE [0-1]     : Set Image Debug Mode\n", Shown::kAlways},
    {"nk /s /CW           : Clear Warranty Start Date(1C11)", Shown::kAlways},
};

bool IsShown(Shown shown, const UsageBoard& board) {
  switch (shown) {
    case Shown::kAlways: return true;
    case Shown::kWithWwan: return board.withWwan;
    case Shown::kCurrentLayout: return board.wallPaper == UsageWallPaper::kCurrentLayout;
    case Shown::kOlderGroup1: return board.wallPaper == UsageWallPaper::kOlderGroup1;
    case Shown::kOlderOtherGroups: return board.wallPaper == UsageWallPaper::kOlderOtherGroups;
  }
  return false;
}

template <size_t N>
void PrintPage(pit::Platform& platform, const UsageLine (&lines)[N], const UsageBoard& board) {
  platform.out.Printf("%s", kConfidentialLine);
  platform.out.Printf(kSubVersionFormat, kNkVersion);
  platform.out.Printf("%s", kUsageHeading);
  for (const UsageLine& line : lines)
    if (IsShown(line.shown, board)) platform.out.Write(line.text, pit::Length(line.text));
}

}  // namespace

void PrintUsagePages(pit::Platform& platform, const UsageBoard& board) {
  PrintPage(platform, kGetPage, board);
  pit::ui::WaitKeyPress(platform.console);
  platform.console.Clear();
  PrintPage(platform, kSetPage, board);
}

}  // namespace nk
