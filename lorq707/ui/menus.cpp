#include "lorq707/ui/menus.h"

#include "common/text.h"
#include "common/ui/hidden_sequence.h"
#include "common/ui/keys.h"
#include "common/ui/menu.h"
#include "lorq707/bios_area.h"
#include "lorq707/eeprom_file.h"
#include "lorq707/ui/item_screens.h"
#include "lorq707/revisions.h"
#include "lorq707/ui/screen_text.h"
#include "lorq707/ui/selection_screens.h"

namespace lorq707 {

namespace {

using pit::ui::Key;
using Entry = pit::ui::MenuEntry<Lorq707State>;

// The access codes of the hidden menus are settings of the build (lorq707/CMakeLists.txt):
// the Special Menu's three keys (a printable character, a lower-case letter, a printable
// character) and the three upper-case letters typed after F1 for the Advance Menu.
constexpr char kSpecialSequence[] = PIT_LORQ707_SPECIAL_SEQUENCE;
constexpr char kAdvanceSequence[] = PIT_LORQ707_ADVANCE_SEQUENCE;
static_assert(sizeof kSpecialSequence == 4 && pit::IsPrintable(kSpecialSequence[0]) &&
                  pit::IsLower(kSpecialSequence[1]) && pit::IsPrintable(kSpecialSequence[2]),
              "the Special Menu sequence: a printable character, a lower-case letter, a printable character");
static_assert(sizeof kAdvanceSequence == 4 && pit::IsUpper(kAdvanceSequence[0]) &&
                  pit::IsUpper(kAdvanceSequence[1]) && pit::IsUpper(kAdvanceSequence[2]),
              "the Advance Menu sequence: three upper-case letters");
constexpr pit::ui::HiddenSequence::Rules kExactKeys{false, false};

constexpr char kLegalNotice[] =
    "Copyright (C) Pit Notebooks. All rights reserved.\n"
    "For use by authorized factory and service personnel only.\n";

void Banner(Lorq707State& s) {
  pit::Console& con = s.console();
  con.Clear();
  Print(s, "********************\n");
  Print(s, "==========                EEPROM Utility Version ");
  Print(s, VersionText(s));
  Print(s, "               ==========\n");
  Print(s, kLegalNotice);
  Print(s, "\n");
}

// Background 0, text colour 7, cleared: how a menu is left with Esc.
void LeaveMenu(Lorq707State& s) {
  s.console().SetBackground(pit::color::kBlack);
  s.console().SetTextColor(pit::color::kLightGray);
  s.console().Clear();
}

// --- Advance Menu

bool WwanItems(const Lorq707State& s) { return s.bWwanItems != 0; }

void DrawAdvanceMenu(Lorq707State& s) {
  Banner(s);
  Print(s, "Advance Menu\n\n");
  Print(s, "<0>: Keyboard Type\n");
  Print(s, "<1>: Channel ID Image Configuration\n");
  Print(s, "<2>: OS SKU\n");
  Print(s, "<3>: ZoomDeck Mode\n");
  Print(s, "<4>: Wallpaper\n");
  Print(s, "<5>: Data Burning SW Version\n");
  if (s.bWwanItems) {
    Print(s, "<6>: WWAN Preferred Carrier for UNDP\n");
    Print(s, "<7>: WWAN Internal Antenna Configuration\n");
    Print(s, "<8>: GPS Capable Antenna Configuration\n");
  }
  Print(s, "<9>: Lumaplex Edition Configuration\n");
  Print(s, "<A>: Platform Revision\n");
  Print(s, "<B>: ODD Configuration\n");
  Print(s, "<C>: Win 7 Configuration\n");
  if (Rev4FeaturesPresent(s)) {
    Print(s, "<D>: Image ID\n");
    Print(s, "<E>: e-Star Logo\n");
  }
  Print(s, "<ESC>: Back to Basic Menu\n");
  Print(s, "\n");
  Print(s, "Please Enter Your Choice:");
}

// Image ID and e-Star Logo act whether or not their lines are shown.
constexpr Entry kAdvanceEntries[] = {
    {'0', vKeyboardTypeScreen},
    {'1', vChannelIdScreen},
    {'2', vOsSkuScreen},
    {'3', vZoomdeckModeScreen},
    {'4', vWallPaperScreen},
    {'5', vBurningSwVersionScreen},
    {'6', vWwanCarrierScreen, WwanItems},
    {'7', vWwanAntennaScreen, WwanItems},
    {'8', vGpsAntennaScreen, WwanItems},
    {'9', vLumaplexScreen},
    {'A', vPlatformRevisionScreen},
    {'B', vOddConfigScreen},
    {'C', vWin7ConfigScreen},
    {'D', vImageIdScreen},
    {'E', vEStarScreen},
};

// --- Special Menu

void DrawSpecialMenu(Lorq707State& s) {
  Banner(s);
  Print(s, "Special Menu\n\n");
  Print(s, "<0>: PCID Revision\n");
  Print(s, "<1>: Platform Revision\n");
  Print(s, "<2>: WWAN Preferred Carrier for UNDP\n");
  Print(s, "<3>: WWAN Internal Antenna Configuration\n");
  Print(s, "<4>: GPS Capable Antenna Configuration\n");
  Print(s, "<5>: Warranty Start Date\n");
  Print(s, "<ESC>: Back to Basic Menu\n");
  Print(s, "\n");
  Print(s, "Please Enter Your Choice:");
}

constexpr Entry kSpecialEntries[] = {
    {'0', vPcidRevisionScreen}, {'1', vPlatformRevisionScreen}, {'2', vWwanCarrierScreen},
    {'3', vWwanAntennaScreen},  {'4', vGpsAntennaScreen},       {'5', vWarrantyStartDateScreen},
};

// The Advance and Special menus: drawn, keystrokes flushed, then the key menu until Esc.
void RunSubMenu(Lorq707State& s, const pit::ui::KeyMenu<Lorq707State>& menu) {
  menu.draw(s);
  FlushKeys(s);
  pit::ui::RunKeyMenu(s, s.console(), menu);
  LeaveMenu(s);
}

void OpenAdvanceMenu(Lorq707State& s) {
  RunSubMenu(s, {DrawAdvanceMenu, pit::MakeTable(kAdvanceEntries)});
}

void OpenSpecialMenu(Lorq707State& s) {
  RunSubMenu(s, {DrawSpecialMenu, pit::MakeTable(kSpecialEntries)});
}

// --- Basic Menu

bool AdvanceListed(const Lorq707State& s) { return s.bAdvanceHidden == 0; }

void DrawBasicMenu(Lorq707State& s) {
  Banner(s);
  Print(s, "Basic Menu\n\n");
  Print(s, "<0>: Serial Number\n");
  Print(s, "<1>: NoteBook Model\n");
  Print(s, "<2>: GUID Number\n");
  Print(s, "<3>: UUID Number\n");
  Print(s, "<4>: SKU Number\n");
  Print(s, "<5>: CTO Localization Code\n");
  Print(s, "<6>: MAC Address\n");
  Print(s, "<7>: PCID\n");
  Print(s, "<8>: System Board CT Number\n");
  Print(s, "\n");
  if (AdvanceListed(s)) Print(s, "<A>: Advance Menu\n");
  Print(s, "<R>: Read Product Information\n");
  Print(s, "<S>: Save EEPROM to file\n");
  Print(s, "<W>: Program EEPROM from file\n");
  Print(s, "<ESC>: Exit the program\n");
  Print(s, "\n");
  Print(s, "Please Enter Your Choice:");
}

// S and W: a cleared screen without typed-ahead input, a line feed, the dialog.
void BeginFileDialog(Lorq707State& s) {
  s.console().Clear();
  s.console().DiscardKeys();
  Print(s, "\n");
}
void SaveToFile(Lorq707State& s) {
  BeginFileDialog(s);
  SaveEepromDialog(s);
}
void ProgramFromFile(Lorq707State& s) {
  BeginFileDialog(s);
  ProgramEepromDialog(s);
}

constexpr Entry kBasicEntries[] = {
    {'0', vSerialNumberScreen}, {'1', vNotebookModelScreen},   {'2', vGuidScreen},
    {'3', vUuidScreen},         {'4', vSkuNumberScreen},       {'5', vCtoCodeScreen},
    {'6', vMacAddressScreen},   {'7', vPcidScreen},            {'8', vCtNumberScreen},
    {'A', OpenAdvanceMenu, AdvanceListed},
    {'R', vReadProductInformation},
    {'S', SaveToFile},          {'W', ProgramFromFile},
};

// True when the key began a hidden sequence (whatever came of it).
bool HiddenSequenceKey(Lorq707State& s, const Key& k) {
  if (k.IsExtended(pit::key::kF1)) {
    if (!s.bAdvanceHidden) return false;
    pit::ui::HiddenSequence advance(kAdvanceSequence, 3, kExactKeys);
    if (pit::ui::ReadRestOfSequence(s.console(), advance, pit::ui::ReadKeyWithScan)) OpenAdvanceMenu(s);
    return true;
  }
  if (k.extended || k.Char() != kSpecialSequence[0]) return false;
  pit::ui::HiddenSequence special(kSpecialSequence, 3, kExactKeys);
  special.Feed(k.Char());
  if (pit::ui::ReadRestOfSequence(s.console(), special, pit::ui::ReadKeyWithScan)) OpenSpecialMenu(s);
  return true;
}

// Before each key: the menu, and no PCID upgrade pending from the screen before.
void BasicMenuRound(Lorq707State& s) {
  DrawBasicMenu(s);
  s.bPcidUpgraded = 0;
}

// The Basic Menu is drawn before every key, and its keys come with their scan codes: F1
// leads into the Advance Menu's access code.
constexpr pit::ui::KeyMenu<Lorq707State> kBasicMenu{BasicMenuRound, pit::MakeTable(kBasicEntries),
                                                    HiddenSequenceKey, nullptr, pit::ui::ReadKeyWithScan,
                                                    true, true};

}  // namespace

int RunMenus(Lorq707State& s) {
  pit::ConsoleStdOut screen(s.console());
  s.textOut = &screen;
  DrawBasicMenu(s);
  FlushKeys(s);
  pit::ui::RunKeyMenu(s, s.console(), kBasicMenu);
  LeaveMenu(s);
  s.textOut = nullptr;
  return 0;
}

}  // namespace lorq707
