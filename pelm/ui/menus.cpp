#include "pelm/ui/menus.h"

#include "common/catalogue.h"
#include "common/items.h"
#include "common/pcid.h"
#include "common/text.h"
#include "common/ui/menu.h"
#include "pelm/smbios_reader.h"
#include "pelm/file_dialogs.h"
#include "pelm/catalogue_texts.h"
#include "pelm/ui/item_screens.h"
#include "pelm/pelm_state.h"
#include "pelm/platform_class.h"
#include "pelm/ui/screen.h"

namespace pelm {

namespace {

using pit::FeatureId;
using pit::IdentityId;

constexpr char kVendorVersionText[] = "2.2.4";
constexpr char kUtilityVersionLine[] =
    "   ======         EEPROM Utility Version %s           =====\n";
constexpr char kVendorVersionLine[] =
    "   ======         EEPROM Vendor Version %s             =====\n";
// The maker's ownership notice under the version line.
constexpr const char* kOwnershipNotice[] = {
    "   Copyright (C) ZN Notebook Engineering. All rights reserved.\n",
    "   For use on ZN notebooks in the factory and in authorised\n",
    "   service centres only.\n",
};

// ---------------------------------------------------------------------------------------
// Basic Menu

constexpr char kBasicMenuTitle[] = "   Basic Menu                            \t\n";
constexpr char kAdvanceMenuEntry[] = "   <A>   Advance Menu\t\t\t            \n";
constexpr const char* kBasicMenuTail[] = {
    "   <R>   Read Product Information\t\t\t\n",
    "   <S>   Save EEPROM to file\t\t\t\t\n",
    "   <W>   Program EEPROM from file\t\t\t\n",
    "   <ESC> Exit the program\t\t\t\t\t\n",
    "\n",
};
constexpr char kChoicePrompt[] = "   Please Enter Your Choice:                    SPI ID : %s";
constexpr char kReturnToDos[] = "Return to DOS \n";

// The Basic Menu entries in their order; the CT Number is listed on classes 1 to 4 only.
constexpr IdentityId kBasicMenuItems[] = {IdentityId::kSerialNumber, IdentityId::kNotebookModel,
                                          IdentityId::kUUIDNumber,   IdentityId::kSKUNumber,
                                          IdentityId::kCTOCode,      IdentityId::kPCID};

// On classes 1 to 4 the Advance Menu is not listed: it opens after these four keys typed one
// after the other at the Basic Menu (letters in either case). The first key has no meaning
// of its own there, so the sequence never opens another screen on its way. An access code is
// no constant of the source: it is the build setting PIT_PELM_ADVANCE_SEQUENCE (CMake cache,
// default "Z926", see the README's operator notes).
constexpr char kAccessSequence[] = PIT_PELM_ADVANCE_SEQUENCE;
constexpr size_t kAccessSequenceLength = sizeof kAccessSequence - 1;
static_assert(kAccessSequenceLength == 4, "the access sequence has four keys");

// ---------------------------------------------------------------------------------------
// Advance Menu

constexpr int kAdvanceTitleRow = 8;
constexpr int kAdvanceFirstRow = 10;
constexpr int kAdvanceLeftColumn = 1;
constexpr int kAdvanceRightColumn = 39;
constexpr int kAdvanceBackRow = 23;
constexpr int kAdvanceChoiceRow = 24;
constexpr char kAdvanceTitle[] = "   Advance Menu ";
constexpr char kAdvanceBack[] = "   <ESC> Back to Basic Menu ";
constexpr char kAdvanceChoice[] = "   Please Enter Your Choice:";

// The entries in their order: the first twelve at the left, one a row from row 10; the last
// three at column 39.
constexpr FeatureId kAdvanceMenuItems[] = {
    FeatureId::kKeyboardType,   FeatureId::kChannelIDImage, FeatureId::kOSSKU,
    FeatureId::kZoomdeckMode,   FeatureId::kWallPaper,      FeatureId::kBurningSWVersion,
    FeatureId::kWWANUNDP,       FeatureId::kWWANConfig,     FeatureId::kGPSConfig,
    FeatureId::kLumaplexConfig, FeatureId::kPlatformRevision, FeatureId::kODDConfig,
    FeatureId::kWIN7Config,     FeatureId::kImageIDConfig,  FeatureId::kEStar,
};
constexpr size_t kAdvanceLeftCount = 12;
constexpr pit::ui::MenuEntry<MenuSession> kAdvanceMenuKeys[] = {
    {'0', vKeyboardTypeCtrl},   {'1', vChannelIDImageCtrl}, {'2', vOSSKUCtrl},
    {'3', vZoomdeckModeCtrl},   {'4', vWallPaperCtrl},      {'5', vBurningSWVersionCtrl},
    {'6', vWWANUNDPCtrl},       {'7', vWWANConfigCtrl},     {'8', vGPSConfigCtrl},
    {'9', vLumaplexConfigCtrl}, {'A', vPlatformRevisionCtrl}, {'B', vODDConfigCtrl},
    {'C', vWIN7ConfigCtrl},     {'D', vImageIDConfigCtrl},  {'E', vEStarCtrl},
};
static_assert(sizeof kAdvanceMenuKeys / sizeof kAdvanceMenuKeys[0] ==
              sizeof kAdvanceMenuItems / sizeof kAdvanceMenuItems[0]);

// ---------------------------------------------------------------------------------------
// Read Product Information

constexpr char kReadHeader[] = " Type                  EEPROM Strings ";
constexpr char kReadModel[] = " Notebook Model        :%s";
constexpr char kReadSku[] = " SKU Number            :%s";
constexpr char kReadCto[] = " CTO Localization Code :%s";
constexpr char kReadSerial[] = " Serial Number         :%s";
constexpr char kReadGuid[] = " GUID Number           :%s";
constexpr char kReadUuid[] = " UUID Number           :%s";
constexpr char kReadRevision[] = " Platform Revision     :%s";
constexpr char kReadPcid[] = " PCID                  :%s";
constexpr char kReadCt[] = " System Board CT Number:%s";
constexpr char kReadOsSkuOther[] = " OS SKU                : ";
constexpr char kReadReturn[] = " Press any key to return to Main Menu ";
// The OS SKU row names the value; "0" takes two rows.
struct OsSkuRow {
  char value;
  const char* lines[2];
};
constexpr OsSkuRow kReadOsSku[] = {
    {'0',
     {" OS SKU                :[0] System is shipped with Non-Windows ",
      "                            Vista OS "}},
    {'1', {" OS SKU                :[1] System is shipped with Windows Vista ", nullptr}},
    {'2', {" OS SKU                :[2] System is shipped with Windows 7 ", nullptr}},
};
constexpr OsSkuRow kReadOsSkuUnknown{'\0', {kReadOsSkuOther, nullptr}};
constexpr int kReadFirstRow = 8;

// ---------------------------------------------------------------------------------------
// File screens

constexpr int kFileTitleRow = 6;
constexpr int kFileNameRow = 8;
constexpr int kFileNoteRow = 10;
constexpr int kFileEnterRow = 12;
constexpr int kFileEscRow = 13;
struct FileScreen {
  const char* title;
  const char* note;
  const char* enterLine;
  bool (*run)(PelmState&);  // false: the PCI BIOS failed, the program ends
};
constexpr char kFileName[] = " File Name: EEPROM.DAT";
constexpr char kFileReturn[] = " Return to Main Menu : <ESC> ";
bool SaveToFile(PelmState& s) {
  vSavetoFile(s);
  return true;
}
constexpr FileScreen kFileScreens[] = {
    {" Save EEPROM to file ",
     " Note: The file will be stored in the current working directory. ",
     " Save to File        : <Enter> ", SaveToFile},
    {" Program EEPROM from file ",
     " Note: The file is read from the current working directory. ",
     " Save to EEPROM      : <Enter> ", vReadFromFile},
};

// Class 0 lists <A> for the Advance Menu; the other classes list <8> and hide the Advance
// Menu behind the access sequence.
bool ClassZero(const MenuSession& m) { return ClassTraits(m.s.items.bCheckPlatform).advanceMenuListed; }

// Both menus: a cleared white screen, the cursor hidden, the banner.
pit::Console& DrawMenuTop(MenuSession& m) {
  pit::Console& con = m.con;
  con.SetTextColor(pit::color::kWhite);
  con.Clear();
  con.SetCursorShape(pit::CursorShape::kHidden);
  vShowBanner(con, m.banner);
  return con;
}

void DrawBasicMenu(MenuSession& m) {
  pit::Console& con = DrawMenuTop(m);
  con.StdPrintf("\n");
  con.StdPrintf("%s", kBasicMenuTitle);
  con.StdPrintf("\n");
  for (IdentityId id : kBasicMenuItems) con.StdPrintf("%s", TextsOf(id).menuEntry);
  if (ClassZero(m)) {
    con.StdPrintf("\n");
    con.StdPrintf("\n");
    con.StdPrintf("%s", kAdvanceMenuEntry);
  } else {
    con.StdPrintf("%s", TextsOf(IdentityId::kCTNumber).menuEntry);
    con.StdPrintf("\n");
    con.StdPrintf("\n");
  }
  for (const char* line : kBasicMenuTail) con.StdPrintf("%s", line);
  con.StdPrintf(kChoicePrompt, m.s.FlashPartID);
}

void DrawAdvanceMenu(MenuSession& m) {
  pit::Console& con = DrawMenuTop(m);
  con.SetCursor(kAdvanceLeftColumn, kAdvanceTitleRow);
  con.Printf("%s", kAdvanceTitle);
  for (size_t i = 0; i < sizeof kAdvanceMenuItems / sizeof kAdvanceMenuItems[0]; ++i) {
    const bool left = i < kAdvanceLeftCount;
    const int row = kAdvanceFirstRow + static_cast<int>(left ? i : i - kAdvanceLeftCount);
    con.SetCursor(left ? kAdvanceLeftColumn : kAdvanceRightColumn, row);
    con.Printf("%s", TextsOf(kAdvanceMenuItems[i]).menuEntry);
  }
  con.SetCursor(kAdvanceLeftColumn, kAdvanceBackRow);
  con.Printf("%s", kAdvanceBack);
  con.SetCursor(kAdvanceLeftColumn, kAdvanceChoiceRow);
  con.Printf("%s", kAdvanceChoice);
}

bool ProgramEnds(const MenuSession& m) { return m.endProgram; }

constexpr pit::ui::KeyMenu<MenuSession> kAdvanceMenu{DrawAdvanceMenu, pit::MakeTable(kAdvanceMenuKeys),
                                                     nullptr, ProgramEnds};

void RunAdvanceMenu(MenuSession& m) { pit::ui::RunKeyMenu(m, m.con, kAdvanceMenu); }

int PrintReadLine(pit::Console& con, int row, const char* format, const char* value, size_t width) {
  char shown[pit::kUUIDNumberBufferSize]{};
  PrintableCopy(shown, value, width);
  con.SetCursor(kItemFrame.left + 1, row);
  con.Printf(format, shown);
  return row + 1;
}

void vReadProductInformation(MenuSession& m) {
  pit::ProductItems& it = m.s.items;
  pit::Console& con = m.con;
  con.SetTextColor(pit::color::kWhite);
  con.Clear();
  DrawFrame(con, kItemFrame, pit::color::kBlue);
  con.SetCursorShape(pit::CursorShape::kHidden);
  con.SetCursor(kItemFrame.left + 1, kItemFrame.top + kLabelRowOffset);
  con.Printf("%s", kReadHeader);
  int row = kReadFirstRow;
  row = PrintReadLine(con, row, kReadModel, it.aOldNotebookModel, pit::kNotebookModelLength);
  row = PrintReadLine(con, row, kReadSku, it.aOldSKUNumber, pit::kSKUNumberLength);
  row = PrintReadLine(con, row, kReadCto, it.aOldCTOCode, pit::kCTOCodeLength);
  row = PrintReadLine(con, row, kReadSerial, it.aOldSerialNumber, pit::kSerialNumberLength);
  row = PrintReadLine(con, row, kReadGuid, it.aOldGUIDNumber, pit::kGUIDNumberLength);
  if (ClassTraits(it.bCheckPlatform).binaryUuid) {
    pit::displayTamskUUID(it, it.aOldUUIDNumber);
    row = PrintReadLine(con, row, kReadUuid, it.aTempUUIDNumber, pit::kUUIDFieldLength);
  } else {
    row = PrintReadLine(con, row, kReadUuid, it.aOldUUIDNumber, pit::kUUIDFieldLength);
  }
  const OsSkuRow* sku = &kReadOsSkuUnknown;
  for (const OsSkuRow& r : kReadOsSku) {
    if (r.value == it.bOldOSSKU) sku = &r;
  }
  for (const char* line : sku->lines) {
    if (line == nullptr) break;
    con.SetCursor(kItemFrame.left + 1, row++);
    con.Printf("%s", line);
  }
  row =
      PrintReadLine(con, row, kReadRevision, it.aOldPlatformRevision, pit::kPlatformRevisionLength);
  row = PrintReadLine(con, row, kReadPcid, it.aOldDMIString, pit::kPcidLength);
  row = PrintReadLine(con, row, kReadCt, it.aOldCTNumber, pit::kCTNumberLength);
  con.SetCursor(kItemFrame.left + 1, row + 1);
  con.Printf("%s", kReadReturn);
  ReadScreenKey(con);
}

// Enter runs the file operation (no save question), Esc returns; both to the Basic Menu.
void RunFileScreen(MenuSession& m, const FileScreen& f) {
  pit::Console& con = m.con;
  DrawItemScreenFrame(con, kItemFrame);
  const struct {
    int row;
    const char* text;
  } lines[] = {{kFileTitleRow, f.title},
               {kFileNameRow, kFileName},
               {kFileNoteRow, f.note},
               {kFileEnterRow, f.enterLine},
               {kFileEscRow, kFileReturn}};
  for (const auto& line : lines) {
    con.SetCursor(kItemFrame.left + 1, line.row);
    con.Printf("%s", line.text);
  }
  con.SetCursorShape(pit::CursorShape::kHidden);
  for (;;) {
    const Key k = ReadScreenKey(con);
    if (k.Is(pit::key::kEsc)) return;
    if (k.Is(pit::key::kEnter)) {
      if (!f.run(m.s)) {
        m.endProgram = true;
        m.exitStatus = kPciReadExitStatus;
      }
      return;
    }
  }
}

// The Basic Menu's keys. The item screens, the read-out and the file screens are offered on
// every class; <8> where the menu lists it, <A> where the menu lists it instead.
bool CtNumberListed(const MenuSession& m) { return !ClassZero(m); }
bool AdvanceMenuListed(const MenuSession& m) { return ClassZero(m); }
void OpenSaveScreen(MenuSession& m) { RunFileScreen(m, kFileScreens[0]); }
void OpenProgramScreen(MenuSession& m) { RunFileScreen(m, kFileScreens[1]); }

constexpr pit::ui::MenuEntry<MenuSession> kBasicMenuKeys[] = {
    {'0', vSerialNumberCtrl},
    {'1', vNotebookModelCtrl},
    {'3', vUUIDNumberCtrl},
    {'4', vSKUNumberCtrl},
    {'5', vCTOCodeCtrl},
    {'7', vPCIDCtrl},
    {'8', vCTNumberCtrl, CtNumberListed},
    {'A', RunAdvanceMenu, AdvanceMenuListed},
    {'R', vReadProductInformation},
    {'S', OpenSaveScreen},
    {'W', OpenProgramScreen},
};

// The access sequence: letters in either case; a wrong key redraws the Basic Menu and starts
// over, the sequence is never started again by the key that broke it.
constexpr pit::ui::HiddenSequence::Rules kAccessRules{true, false};

// Where the Advance Menu is not listed, every key at the Basic Menu goes to the access
// sequence first: the keys of the sequence open nothing of their own on the way.
bool AccessSequence(MenuSession& m, const Key& k) {
  if (ClassZero(m)) return false;
  switch (m.access.Feed(k.Char())) {
    case pit::ui::HiddenSequence::Step::kOutside:
      return false;
    case pit::ui::HiddenSequence::Step::kTyping:
      return true;
    case pit::ui::HiddenSequence::Step::kBroken:
      DrawBasicMenu(m);
      return true;
    case pit::ui::HiddenSequence::Step::kComplete:
      RunAdvanceMenu(m);
      if (!m.endProgram) DrawBasicMenu(m);
      return true;
  }
  return false;
}

constexpr pit::ui::KeyMenu<MenuSession> kBasicMenu{DrawBasicMenu, pit::MakeTable(kBasicMenuKeys),
                                                   AccessSequence, ProgramEnds};

}  // namespace

void vShowBanner(pit::Console& console, const MenuBanner& banner) {
  console.StdPrintf("\n");
  console.StdPrintf("   \n");
  if (banner.verindex == 1 && banner.ZNver != nullptr) {
    console.StdPrintf(kUtilityVersionLine, banner.ZNver);
  } else {
    console.StdPrintf(kVendorVersionLine, kVendorVersionText);
  }
  for (const char* line : kOwnershipNotice) console.StdPrintf("%s", line);
}

int RunPelmMenus(PelmState& state, pit::Platform& platform, const MenuBanner& banner) {
  MenuSession m(state, platform.console, banner);
  m.access = pit::ui::HiddenSequence(kAccessSequence, kAccessSequenceLength, kAccessRules);
  if (pit::ui::RunKeyMenu(m, m.con, kBasicMenu) == pit::ui::MenuExit::kEnded) return m.exitStatus;
  m.con.Clear();
  platform.out.Printf("\n");
  platform.out.Printf("%s", kReturnToDos);
  return 0;
}

bool vPlatformRevisionRepair(PelmState& state) {
  MenuSession m(state, state.console());
  return vPlatformRevisionStartupCtrl(m);
}

}  // namespace pelm
