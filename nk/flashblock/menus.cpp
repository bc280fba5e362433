#include "nk/flashblock/menus.h"

#include "nk/flashblock/menu_input.h"
#include "nk/flashblock/menu_screens.h"

namespace nk {

namespace {

constexpr int kBannerRuleColumn = 64;
constexpr int kBannerRuleRow = 3;
constexpr uint8_t kImageIdFromPcidVersion = 4;  // "<D>" and "E" need a version-4 PCID or later

// The notice of ownership and confidentiality under the banner.
constexpr char kNoticeLines[] =
    "This utility and its data are the property of the notebook's manufacturer.\n"
    "Confidential: for authorized factory and service use only.\n";

struct MenuEntry {
  char key;  // upper case; the menu choice upper-cases what is typed
  ScreenKind kind;
  uint8_t index;
};

constexpr const char* kBasicMenuLines[] = {
    "<0>  Serial Number\n",
    "<1>  Notebook Model\n\n",
    "<3>  UUID Number\n",
    "<4>  SKU Number\n",
    "<5>  CTO Localization Code\n\n",
    "<7>  PCID\n",
    "<8>  System Board CT Number\n",
    "\n\n",
    "<R>  Read Product Information\n",
    "<S>  Save EEPROM to file\n",
    "<W>  Program EEPROM from file\n",
    "<ESC> Exit the program\n\n",
    "Please Enter Your Choice:",
};
constexpr char kBasicMenuKeys[] = "0134578AaRrSsWw";
constexpr MenuEntry kBasicMenu[] = {
    {'0', ScreenKind::kString, kSerialScreen}, {'1', ScreenKind::kString, kModelScreen},
    {'3', ScreenKind::kUuidScreen, 0},               {'4', ScreenKind::kString, kSkuScreen},
    {'5', ScreenKind::kString, kCtoScreen},    {'7', ScreenKind::kPcidScreen, 0},
    {'8', ScreenKind::kString, kCtScreen},     {'A', ScreenKind::kNothing, 0},
    {'R', ScreenKind::kReadOut, 0},            {'S', ScreenKind::kSave, 0},
    {'W', ScreenKind::kProgram, 0},
};

constexpr const char* kAdvanceMenuLinesToC[] = {
    "<0>  Keyboard Type                             <E>  e-Star Logo\n",
    "<1>  Channel ID Image Configuration\n",
    "<2>  OS SKU\n",
    "<3>  ZoomDeck Mode\n",
    "<4>  Wallpaper\n",
    "<5>  Data Burning SW Version\n",
    "<6>  WWAN preferred Carrier for UNDP\n",
    "<7>  WWAN Internal Antenna Configuration\n",
    "<8>  GPS Capable Antenna Configuration\n",
    "<9>  Lumaplex Edition Configuration\n",
    "<A>  Platform Revision\n",
    "<B>  ODD Configuration\n",
    "<C>  Win 7 Configuration\n",
};
constexpr char kImageIdMenuLine[] = "<D>  Image ID\n";
constexpr const char* kAdvanceMenuClosingLines[] = {
    "<ESC> Back to Basic Menu\n\n",
    "Please Enter Your Choice:",
};
constexpr char kAdvanceMenuKeys[] = "0123456789AaBbCcDdEe";
constexpr char kAdvanceMenuKeysBeforeV4[] = "0123456789AaBbCc";
constexpr MenuEntry kAdvanceMenu[] = {
    {'0', ScreenKind::kDigit, kKeyboardScreen}, {'1', ScreenKind::kPaged, kChannelIdScreen},
    {'2', ScreenKind::kDigit, kOsSkuScreen},    {'3', ScreenKind::kDigit, kZoomdeckScreen},
    {'4', ScreenKind::kPaged, kWallpaperScreen}, {'5', ScreenKind::kDigit, kBurningScreen},
    {'6', ScreenKind::kDigit, kUndpScreen},     {'7', ScreenKind::kDigit, kAntennaScreen},
    {'8', ScreenKind::kDigit, kGpsScreen},      {'9', ScreenKind::kDigit, kLumaplexScreen},
    {'A', ScreenKind::kRevision, 0},            {'B', ScreenKind::kDigit, kOddScreen},
    {'C', ScreenKind::kDigit, kWin7Screen},     {'D', ScreenKind::kDigit, kImageIdScreen},
    {'E', ScreenKind::kDigit, kEStarScreen},
};

template <size_t N>
void PrintAll(pit::Console& console, const char* const (&lines)[N]) {
  for (const char* line : lines) console.StdPrintf("%s", line);
}

// Clears the screen and the edit line, then draws the banner and the menu's title.
void DrawBanner(MenuRun& run, const char* title) {
  pit::Console& con = run.console();
  con.Clear();
  for (char& c : run.state.aEditLine) c = 0;
  con.StdPrintf("\n******************");
  con.StdPrintf("===============           EEPROM Utility Version %s", run.state.VersionText());
  con.SetCursor(kBannerRuleColumn, kBannerRuleRow);
  con.StdPrintf("=================");
  con.StdPrintf("%s", kNoticeLines);
  con.StdPrintf("%s", title);
}

template <size_t N>
void RunEntry(MenuRun& run, const MenuEntry (&entries)[N], char key) {
  for (const MenuEntry& e : entries)
    if (e.key == key) {
      RunScreen(run, e.kind, e.index);
      return;
    }
}

void RunAdvanceMenu(MenuRun& run) {
  run.stayInAdvanceMenu = true;
  while (run.stayInAdvanceMenu && !run.endProgram) {
    run.escapePressed = false;
    DrawBanner(run, "Advance Menu\n\n");
    pit::Console& con = run.console();
    PrintAll(con, kAdvanceMenuLinesToC);
    const bool imageId = run.state.bPcidVersion >= kImageIdFromPcidVersion;
    if (imageId) con.StdPrintf("%s", kImageIdMenuLine);
    PrintAll(con, kAdvanceMenuClosingLines);
    const MenuChoice choice =
        ReadMenuChoice(con, imageId ? kAdvanceMenuKeys : kAdvanceMenuKeysBeforeV4, false);
    if (choice.answer == MenuAnswer::kEscape) {
      run.escapePressed = true;
      run.stayInAdvanceMenu = false;
    } else if (choice.answer == MenuAnswer::kChosen) {
      RunEntry(run, kAdvanceMenu, choice.choice);
    }
  }
}

}  // namespace

int RunBasicMenu(NkState& state, pit::Platform& platform) {
  MenuRun run{state, platform};
  while (run.stayInBasicMenu && !run.endProgram) {
    run.escapePressed = false;
    DrawBanner(run, "Basic Menu\n\n");
    PrintAll(run.console(), kBasicMenuLines);
    const MenuChoice choice = ReadMenuChoice(run.console(), kBasicMenuKeys, true);
    switch (choice.answer) {
      case MenuAnswer::kEscape:
        run.escapePressed = true;
        run.stayInBasicMenu = false;
        break;
      case MenuAnswer::kAdvanceMenu: RunAdvanceMenu(run); break;
      case MenuAnswer::kChosen: RunEntry(run, kBasicMenu, choice.choice); break;
      case MenuAnswer::kNoChoice: break;
    }
  }
  return run.exitStatus;
}

}  // namespace nk
