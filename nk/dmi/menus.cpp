#include "nk/dmi/menus.h"

#include "common/ui/menu.h"
#include "nk/dmi/board_rules.h"
#include "nk/dmi/item_access.h"
#include "nk/dmi/pcid_rules.h"
#include "nk/dmi/pnp_bios.h"
#include "nk/dmi/screens.h"
#include "nk/dmi/structures.h"
#include "nk/menu_input.h"
#include "nk/menu_layout.h"

namespace nk::dmi {

namespace {

using Entry = pit::ui::MenuEntry<MenuSession>;

constexpr uint8_t kImageIdFromVersion = 4;
constexpr uint8_t kEStarFromVersion = 5;

// ---- routing

template <StringScreenIndex Index>
void OpenString(MenuSession& s) {
  RunStringScreen(s, Index);
}
template <DigitScreenIndex Index>
void OpenDigit(MenuSession& s) {
  RunDigitScreen(s, Index);
}
template <PagedScreenIndex Index>
void OpenPaged(MenuSession& s) {
  RunPagedScreen(s, Index);
}

// On older-layout boards a screen of OEM string n runs inside the count protocol: count n,
// the screen, count 5.
template <void (*Screen)(MenuSession&), uint8_t Count>
void WithOemCount(MenuSession& s) {
  const bool older = s.state.flags.olderLayout;
  if (older) SetOemStringCount(s.state, Count);
  Screen(s);
  if (older) SetOemStringCount(s.state, kOemStringCount);
}

void OpenCto(MenuSession& s) { RunStringScreen(s, kCtoScreen); }

bool AdvanceMenuListed(const MenuSession& s) { return !s.state.flags.hiddenAdvanceMenu; }
void RunAdvanceMenu(MenuSession& s);

const Entry kBasicMenu[] = {
    {'0', OpenString<kSerialScreen>},
    {'1', OpenString<kModelScreen>},
    {'3', RunUuidScreen},
    {'4', OpenString<kSkuScreen>},
    {'5', WithOemCount<OpenCto, kCtoOemString>},
    {'7', WithOemCount<RunPcidScreen, kPcidOemString>},
    {'8', OpenString<kCtScreen>},
    {'A', RunAdvanceMenu, AdvanceMenuListed},
    {'R', RunReadOut},
    {'S', RunSaveScreen},
    {'W', RunProgramScreen},
};
constexpr char kBasicMenuKeys[] = "0134578AaRrSsWw";

const Entry kAdvanceMenu[] = {
    {'0', OpenDigit<kKeyboardScreen>},  {'1', OpenPaged<kChannelIdScreen>},
    {'2', OpenDigit<kOsSkuScreen>},     {'3', OpenDigit<kZoomdeckScreen>},
    {'4', OpenPaged<kWallpaperScreen>}, {'5', OpenDigit<kBurningScreen>},
    {'6', OpenDigit<kUndpScreen>},      {'7', OpenDigit<kAntennaScreen>},
    {'8', OpenDigit<kGpsScreen>},       {'9', OpenDigit<kLumaplexScreen>},
    {'A', WithOemCount<RunRevisionScreen, kRevisionOemString>},
    {'B', OpenDigit<kOddScreen>},       {'C', OpenDigit<kWin7Screen>},
    {'D', OpenDigit<kImageIdScreen>},   {'E', OpenDigit<kEStarScreen>},
};

// ---- drawing

const char* VersionText(const DmiState& state) { return state.bVersionOverride ? state.aVersionOverride : kNkVersion; }

void Banner(MenuSession& s, const char* title) {
  s.escapePressed = false;
  for (char& c : s.state.aEditLine) c = '\0';
  DrawBanner(s.console(), VersionText(s.state), title);
}

void DrawBasicMenu(MenuSession& s) {
  DmiState& state = s.state;
  WalkStructures(state);
  DiscoverPnp(state);
  ChoosePcidVersion(state);
  WalkStructures(state);
  Banner(s, "Basic Menu\n\n");
  pit::Console& con = s.console();
  Print(con, "<0>  Serial Number\n<1>  Notebook Model\n\n<3>  UUID Number\n<4>  SKU Number\n");
  Print(con, "<5>  CTO Localization Code\n\n<7>  PCID\n");
  Print(con, state.flags.ctItem ? "<8>  System Board CT Number\n\n" : "\n\n");
  Print(con, state.flags.hiddenAdvanceMenu ? "\n" : "<A>  Advance Menu\n");
  Print(con, "<R>  Read Product Information\n<S>  Save EEPROM to file\n<W>  Program EEPROM from file\n");
  Print(con, "<ESC> Exit the program\n\nPlease Enter Your Choice:");
}

void DrawAdvanceMenu(MenuSession& s) {
  const DmiState& state = s.state;
  Banner(s, "Advance Menu\n\n");
  pit::Console& con = s.console();
  Print(con, state.bPcidVersion == kEStarFromVersion ? "<0>  Keyboard Type                             <E>  e-Star Logo\n"
                                                     : "<0>  Keyboard Type\n");
  Print(con, "<1>  Channel ID Image Configuration\n<2>  OS SKU\n<3>  ZoomDeck Mode\n<4>  Wallpaper\n");
  Print(con, "<5>  Data Burning SW Version\n");
  Print(con, state.flags.noWwan ? "\n\n\n\n"
                                : "<6>  WWAN preferred Carrier for UNDP\n<7>  WWAN Internal Antenna Configuration\n"
                                  "<8>  GPS Capable Antenna Configuration\n");
  Print(con, "<9>  Lumaplex Edition Configuration\n<A>  Platform Revision\n<B>  ODD Configuration\n");
  Print(con, "<C>  Win 7 Configuration\n");
  if (state.bPcidVersion >= kImageIdFromVersion) Print(con, "<D>  Image ID\n");
  Print(con, "<ESC> Back to Basic Menu\n\nPlease Enter Your Choice:");
}

const char* BasicMenuKeys(const MenuSession&) { return kBasicMenuKeys; }

const char* AdvanceMenuKeys(const MenuSession& s) {
  if (s.state.flags.noWwan) return "0123459AaBbCc";
  if (s.state.bPcidVersion < kImageIdFromVersion) return "0123456789AaBbCc";
  if (s.state.bPcidVersion < kEStarFromVersion) return "0123456789AaBbCcDd";
  return "0123456789AaBbCcDdEe";
}

bool ProgramEnds(const MenuSession& s) { return s.state.endProgram; }

constexpr pit::ui::ChoiceMenu<MenuSession> kAdvance{DrawAdvanceMenu, AdvanceMenuKeys, pit::MakeTable(kAdvanceMenu),
                                                    nullptr, nullptr, ProgramEnds};

void RunAdvanceMenu(MenuSession& s) {
  if (pit::ui::RunChoiceMenu(s, s.console(), kAdvance) == pit::ui::MenuExit::kEscape) s.escapePressed = true;
}

}  // namespace

void RunMenus(DmiState& state) {
  const Output output = state.output;
  state.output = Output::kScreen;
  MenuSession session{state};
  // The hidden sequence opens the Advance Menu only where the Basic Menu does not list it.
  pit::ui::HiddenSequence advance(kHiddenSequence, kHiddenSequenceLength, kHiddenSequenceRules);
  const pit::ui::ChoiceMenu<MenuSession> basic{
      DrawBasicMenu, BasicMenuKeys, pit::MakeTable(kBasicMenu),
      state.flags.hiddenAdvanceMenu ? &advance : nullptr, RunAdvanceMenu, ProgramEnds};
  pit::ui::RunChoiceMenu(session, state.platform.console, basic);
  state.output = output;
}

}  // namespace nk::dmi
