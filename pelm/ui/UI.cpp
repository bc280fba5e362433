#include "pelm/ui/UI.h"

#include "common/catalogue.h"
#include "common/items.h"
#include "common/pcid.h"
#include "common/text.h"
#include "pelm/SR.h"
#include "pelm/file_dialogs.h"
#include "pelm/item_texts.h"
#include "pelm/ui/menu_keys.h"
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

// Keys that open an item screen from the Basic Menu.
struct MenuEntry {
  char key;
  void (*ctrl)(MenuSession&);
  bool withAdvanceEntry;     // offered where the Basic Menu lists <A> (class 0)
  bool withoutAdvanceEntry;  // offered where it lists <8> instead (classes 1 to 4)
};
constexpr MenuEntry kBasicMenuKeys[] = {
    {'0', vSerialNumberCtrl, true, true}, {'1', vNotebookModelCtrl, true, true},
    {'3', vUUIDNumberCtrl, true, true},   {'4', vSKUNumberCtrl, true, true},
    {'5', vCTOCodeCtrl, true, true},      {'7', vPCIDCtrl, true, true},
    {'8', vCTNumberCtrl, false, true},
};

constexpr char kAdvanceMenuKey = 'A';
constexpr char kReadKey = 'R';

// On classes 1 to 4 the Advance Menu is not listed: it opens after these four keys typed one
// after the other at the Basic Menu (letters in either case). The first key has no meaning
// of its own there, so the sequence never opens another screen on its way. An access code is
// no constant of the source: it is the build setting PIT_PELM_ADVANCE_SEQUENCE (CMake cache,
// default "Z926", see the README's operator notes).
#ifndef PIT_PELM_ADVANCE_SEQUENCE
#error "PIT_PELM_ADVANCE_SEQUENCE is set by the build (pelm/CMakeLists.txt)"
#endif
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

struct AdvanceEntry {
  char key;
  FeatureId item;
  void (*ctrl)(MenuSession&);
};
// The first twelve at the left, one a row from row 10; the last three at column 39.
constexpr AdvanceEntry kAdvanceMenu[] = {
    {'0', FeatureId::kKeyboardType, vKeyboardTypeCtrl},
    {'1', FeatureId::kChannelIDImage, vChannelIDImageCtrl},
    {'2', FeatureId::kOSSKU, vOSSKUCtrl},
    {'3', FeatureId::kZoomdeckMode, vZoomdeckModeCtrl},
    {'4', FeatureId::kWallPaper, vWallPaperCtrl},
    {'5', FeatureId::kBurningSWVersion, vBurningSWVersionCtrl},
    {'6', FeatureId::kWWANUNDP, vWWANUNDPCtrl},
    {'7', FeatureId::kWWANConfig, vWWANConfigCtrl},
    {'8', FeatureId::kGPSConfig, vGPSConfigCtrl},
    {'9', FeatureId::kLumaplexConfig, vLumaplexConfigCtrl},
    {'A', FeatureId::kPlatformRevision, vPlatformRevisionCtrl},
    {'B', FeatureId::kODDConfig, vODDConfigCtrl},
    {'C', FeatureId::kWIN7Config, vWIN7ConfigCtrl},
    {'D', FeatureId::kImageIDConfig, vImageIDConfigCtrl},
    {'E', FeatureId::kEStar, vEStarCtrl},
};
constexpr size_t kAdvanceLeftCount = 12;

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
  char key;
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
    {'S', " Save EEPROM to file ",
     " Note: The file will be stored in the current working directory. ",
     " Save to File        : <Enter> ", SaveToFile},
    {'W', " Program EEPROM from file ",
     " Note: The file is read from the current working directory. ",
     " Save to EEPROM      : <Enter> ", vReadFromFile},
};

char Upper(uint8_t c) { return pit::ToUpper(static_cast<char>(c)); }

// Class 0 lists <A> for the Advance Menu; the other classes list <8> and hide the Advance
// Menu behind the access sequence.
bool ClassZero(const MenuSession& m) { return ClassTraits(m.s.items.bCheckPlatform).advanceMenuListed; }

void DrawBasicMenu(MenuSession& m, const MenuBanner& banner) {
  pit::Console& con = m.con;
  con.SetTextColor(pit::color::kWhite);
  con.Clear();
  con.SetCursorShape(pit::CursorShape::kHidden);
  vShowBanner(con, banner);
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

void DrawAdvanceMenu(MenuSession& m, const MenuBanner& banner) {
  pit::Console& con = m.con;
  con.SetTextColor(pit::color::kWhite);
  con.Clear();
  con.SetCursorShape(pit::CursorShape::kHidden);
  vShowBanner(con, banner);
  con.SetCursor(kAdvanceLeftColumn, kAdvanceTitleRow);
  con.Printf("%s", kAdvanceTitle);
  for (size_t i = 0; i < sizeof kAdvanceMenu / sizeof kAdvanceMenu[0]; ++i) {
    const bool left = i < kAdvanceLeftCount;
    const int row = kAdvanceFirstRow + static_cast<int>(left ? i : i - kAdvanceLeftCount);
    con.SetCursor(left ? kAdvanceLeftColumn : kAdvanceRightColumn, row);
    con.Printf("%s", TextsOf(kAdvanceMenu[i].item).menuEntry);
  }
  con.SetCursor(kAdvanceLeftColumn, kAdvanceBackRow);
  con.Printf("%s", kAdvanceBack);
  con.SetCursor(kAdvanceLeftColumn, kAdvanceChoiceRow);
  con.Printf("%s", kAdvanceChoice);
}

void RunAdvanceMenu(MenuSession& m, const MenuBanner& banner) {
  DrawAdvanceMenu(m, banner);
  for (;;) {
    const Key k = ReadScreenKey(m.con);
    if (k.Is(pit::key::kEsc)) return;
    if (k.extended) continue;
    const char c = Upper(k.code);
    for (const AdvanceEntry& e : kAdvanceMenu) {
      if (e.key != c) continue;
      e.ctrl(m);
      if (m.endProgram) return;
      DrawAdvanceMenu(m, banner);
      break;
    }
  }
}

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
  MenuSession m(state, platform.console);
  size_t sequence = 0;  // keys of the access sequence typed so far
  DrawBasicMenu(m, banner);
  for (;;) {
    const Key k = ReadScreenKey(m.con);
    if (k.Is(pit::key::kEsc)) break;
    if (k.extended) continue;
    const char c = Upper(k.code);
    if (!ClassZero(m)) {
      if (sequence > 0) {
        if (c != kAccessSequence[sequence]) {
          sequence = 0;
          DrawBasicMenu(m, banner);
        } else if (++sequence == kAccessSequenceLength) {
          sequence = 0;
          RunAdvanceMenu(m, banner);
          if (m.endProgram) return m.exitStatus;
          DrawBasicMenu(m, banner);
        }
        continue;
      }
      if (c == kAccessSequence[0]) {
        sequence = 1;
        continue;
      }
    }
    bool handled = false;
    for (const MenuEntry& e : kBasicMenuKeys) {
      if (e.key != c || !(ClassZero(m) ? e.withAdvanceEntry : e.withoutAdvanceEntry)) continue;
      e.ctrl(m);
      handled = true;
      break;
    }
    if (!handled && c == kAdvanceMenuKey && ClassZero(m)) {
      RunAdvanceMenu(m, banner);
      handled = true;
    } else if (!handled && c == kReadKey) {
      vReadProductInformation(m);
      handled = true;
    }
    for (const FileScreen& f : kFileScreens) {
      if (handled || f.key != c) continue;
      RunFileScreen(m, f);
      handled = true;
    }
    if (m.endProgram) return m.exitStatus;
    if (handled) DrawBasicMenu(m, banner);
  }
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
