#include "nk/flashblock/menus.h"

#include "common/ui/menu.h"
#include "nk/menu_input.h"
#include "nk/flashblock/menu_screens.h"

namespace nk {

namespace {

constexpr uint8_t kImageIdFromPcidVersion = 4;  // "<D>" and "E" need a version-4 PCID or later

using Entry = pit::ui::MenuEntry<MenuRun>;

template <ScreenKind Kind, uint8_t Index = 0>
void Open(MenuRun& run) {
  RunScreen(run, Kind, Index);
}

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
// "A" is taken at the prompt and leads nowhere: the Advance Menu opens with the hidden
// sequence only.
constexpr char kBasicMenuKeys[] = "0134578AaRrSsWw";
constexpr Entry kBasicMenu[] = {
    {'0', Open<ScreenKind::kString, kSerialScreen>}, {'1', Open<ScreenKind::kString, kModelScreen>},
    {'3', Open<ScreenKind::kUuidScreen>},            {'4', Open<ScreenKind::kString, kSkuScreen>},
    {'5', Open<ScreenKind::kString, kCtoScreen>},    {'7', Open<ScreenKind::kPcidScreen>},
    {'8', Open<ScreenKind::kString, kCtScreen>},     {'R', Open<ScreenKind::kReadOut>},
    {'S', Open<ScreenKind::kSave>},                  {'W', Open<ScreenKind::kProgram>},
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
constexpr Entry kAdvanceMenu[] = {
    {'0', Open<ScreenKind::kDigit, kKeyboardScreen>}, {'1', Open<ScreenKind::kPaged, kChannelIdScreen>},
    {'2', Open<ScreenKind::kDigit, kOsSkuScreen>},    {'3', Open<ScreenKind::kDigit, kZoomdeckScreen>},
    {'4', Open<ScreenKind::kPaged, kWallpaperScreen>}, {'5', Open<ScreenKind::kDigit, kBurningScreen>},
    {'6', Open<ScreenKind::kDigit, kUndpScreen>},     {'7', Open<ScreenKind::kDigit, kAntennaScreen>},
    {'8', Open<ScreenKind::kDigit, kGpsScreen>},      {'9', Open<ScreenKind::kDigit, kLumaplexScreen>},
    {'A', Open<ScreenKind::kRevision>},               {'B', Open<ScreenKind::kDigit, kOddScreen>},
    {'C', Open<ScreenKind::kDigit, kWin7Screen>},     {'D', Open<ScreenKind::kDigit, kImageIdScreen>},
    {'E', Open<ScreenKind::kDigit, kEStarScreen>},
};

template <size_t N>
void PrintAll(pit::Console& console, const char* const (&lines)[N]) {
  for (const char* line : lines) console.StdPrintf("%s", line);
}

// Clears the screen and the edit line, then draws the banner and the menu's title.
void DrawBanner(MenuRun& run, const char* title) {
  for (char& c : run.state.aEditLine) c = 0;
  nk::DrawBanner(run.console(), run.state.VersionText(), title);
}

bool ImageIdListed(const MenuRun& run) { return run.state.bPcidVersion >= kImageIdFromPcidVersion; }
bool ProgramEnds(const MenuRun& run) { return run.endProgram; }

void DrawAdvanceMenu(MenuRun& run) {
  run.escapePressed = false;
  DrawBanner(run, "Advance Menu\n\n");
  pit::Console& con = run.console();
  PrintAll(con, kAdvanceMenuLinesToC);
  if (ImageIdListed(run)) con.StdPrintf("%s", kImageIdMenuLine);
  PrintAll(con, kAdvanceMenuClosingLines);
}

const char* AdvanceMenuKeys(const MenuRun& run) {
  return ImageIdListed(run) ? kAdvanceMenuKeys : kAdvanceMenuKeysBeforeV4;
}

constexpr pit::ui::ChoiceMenu<MenuRun> kAdvance{DrawAdvanceMenu, AdvanceMenuKeys,
                                                pit::MakeTable(kAdvanceMenu), nullptr, nullptr,
                                                ProgramEnds};

void RunAdvanceMenu(MenuRun& run) {
  if (pit::ui::RunChoiceMenu(run, run.console(), kAdvance) == pit::ui::MenuExit::kEscape)
    run.escapePressed = true;
}

void DrawBasicMenu(MenuRun& run) {
  run.escapePressed = false;
  DrawBanner(run, "Basic Menu\n\n");
  PrintAll(run.console(), kBasicMenuLines);
}

const char* BasicMenuKeys(const MenuRun&) { return kBasicMenuKeys; }

}  // namespace

int RunBasicMenu(NkState& state, pit::Platform& platform) {
  MenuRun run{state, platform};
  pit::ui::HiddenSequence advance(kHiddenSequence, kHiddenSequenceLength, kHiddenSequenceRules);
  const pit::ui::ChoiceMenu<MenuRun> basic{DrawBasicMenu, BasicMenuKeys, pit::MakeTable(kBasicMenu),
                                           &advance, RunAdvanceMenu, ProgramEnds};
  if (pit::ui::RunChoiceMenu(run, platform.console, basic) == pit::ui::MenuExit::kEscape)
    run.escapePressed = true;
  return run.exitStatus;
}

}  // namespace nk
