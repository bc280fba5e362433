#include "lorq707/ui/item_screens.h"

#include "common/catalogue.h"
#include "common/ui/keys.h"
#include "lorq707/bios_area.h"
#include "lorq707/board_groups.h"
#include "lorq707/ui/editors.h"
#include "lorq707/ui/pcid_editor.h"
#include "lorq707/pcid_text.h"
#include "lorq707/revisions.h"
#include "lorq707/ui/screen_text.h"

namespace lorq707 {

namespace {

using pit::ui::Key;

constexpr const char* kActionLines[] = {"Save to EEPROM      : <Enter>\n", "Return to Main Menu : <ESC>\n"};
constexpr const char* kCtActionLines[] = {"Save to EEPROM            : <Enter>\n",
                                          "Return to Main Menu       : <ESC>\n"};

struct TextItemScreen {
  const char* label;
  pit::TextLines lines;  // after "]\n"
  pit::Field field;
  int column;
  pit::TextLines actions;
};

constexpr const char* kSerialLines[] = {"STRING LENGTH       : 10\n", "\n\n"};
constexpr const char* kSkuLines[] = {
    "STRING LENGTH (Max.): 11 (1C09 prior) or\n",
    "                      12 (1C09 new platforms or later new platforms)\n",
    "\n",
    "Example:\n",
    "   For BTO: MR905KT#XQL (Localization code is included)\n",
    "   For CTO: PZ318QW (Localization code is not included)\n",
    "\n\n"};
constexpr const char* kCtoLines[] = {
    "STRING LENGTH       : 3 \n",
    "\n",
    "Description:\n",
    "   It is only used to add the localization code on CTO system. For BTO systems, leave it as blank.\n",
    "   Example: QXL, QXM.\n",
    "\n"};
constexpr const char* kPcidRevisionLines[] = {
    "STRING LENGTH       : 2 \n", "\n", "Example:\n", " 01 - Revision 1\n", " 02 - Revision 2\n",
    " 03 - Revision 3 (For 3C09)\n", " 04 - Revision 4 (For 1C10 and newer)\n",
    " 05 - Revision 5 (For 3C10 and newer)\n", "\n"};
constexpr const char* kPlatformRevisionLines[] = {
    "STRING LENGTH       : 3 \n", "\n", "Example:\n", " 100 - Revision 1.0\n", " 10A - Revision 1.0a\n",
    " 110 - Revision 1.1\n", " 11B - Revision 1.1b\n", " 200 - Revision 2.0\n", " 300 - Revision 3.0\n", "\n"};
constexpr const char* kCtLines[] = {
    "STRING LENGTH             : 14\n",
    "\n",
    "Format: CAAAARRSSWWXXX\n",
    "            C        = commodity code\n",
    "            AAAA     = assembly code\n",
    "            RR       = revision code\n",
    "            SS       = supplier/site of manufacture\n",
    "            WW       = week of manufacture\n",
    "            XXX      = unique sequence identifier\n",
    "\n"};

constexpr int kCtColumn = 30;

constexpr TextItemScreen kSerialScreen{"Serial Number       : [", pit::MakeTable(kSerialLines), area::kSerialNumber,
                                       kEditorColumn, pit::MakeTable(kActionLines)};
constexpr TextItemScreen kSkuScreen{"SKU Number          : [", pit::MakeTable(kSkuLines), area::kSkuNumber,
                                    kEditorColumn, pit::MakeTable(kActionLines)};
constexpr TextItemScreen kCtoScreen{"Localization Code   : [", pit::MakeTable(kCtoLines), area::kCtoCode,
                                    kEditorColumn, pit::MakeTable(kActionLines)};
constexpr TextItemScreen kPcidRevisionScreen{"PCID Revision       : [", pit::MakeTable(kPcidRevisionLines),
                                             area::kPcidVersion, kEditorColumn, pit::MakeTable(kActionLines)};
constexpr TextItemScreen kPlatformRevisionScreen{"Platform Revision   : [", pit::MakeTable(kPlatformRevisionLines),
                                                 area::kPlatformRevision, kEditorColumn, pit::MakeTable(kActionLines)};
constexpr TextItemScreen kCtScreen{"System Board CT Number    : [", pit::MakeTable(kCtLines), area::kCtNumber,
                                   kCtColumn, pit::MakeTable(kCtActionLines)};

// Draws the screen with the stored characters (also copied into aEditBuffer), then edits.
void RunTextItem(Lorq707State& s, const TextItemScreen& screen) {
  BeginItemScreen(s);
  Print(s, screen.label);
  s.Product().CopyOut(screen.field, s.aEditBuffer, screen.field.width);
  s.console().StdWrite(s.aEditBuffer, screen.field.width);
  Print(s, "]\n");
  PrintLines(s, screen.lines);
  PrintLines(s, screen.actions);
  EditTextField(s, screen.field, screen.column);
}

// The Notebook Model's example names come from the catalogue.
void PrintModelLines(Lorq707State& s) {
  Print(s, "STRING LENGTH (Max.): 32\n");
  Print(s, "\n");
  Print(s, "Example:\n");
  for (const char* example : pit::kNotebookModelExamples) {
    Print(s, "  ");
    Print(s, example);
    Print(s, "\n");
  }
  Print(s, "\n\n");
}

struct HexItemScreen {
  const char* label;
  const char* lengthLine;
  pit::Field field;
};

constexpr HexItemScreen kGuidScreen{"GUID Number         : [", "STRING LENGTH       : 16\n", area::kGuid};
constexpr HexItemScreen kMacScreen{"LAN MAC Address     : [", "STRING LENGTH       : 12\n", area::kMacAddress};

// Label, the stored bytes in hex at row 2, column 24, "]\n": the hex screens' first line.
void PrintHexField(Lorq707State& s, const char* label, const uint8_t* bytes, size_t count) {
  Print(s, label);
  s.console().SetCursor(kEditorColumn, kEditorRow);
  PrintHexBytes(s, bytes, count);
  Print(s, "]\n");
}

void RunHexItem(Lorq707State& s, const HexItemScreen& screen) {
  BeginItemScreen(s);
  PrintHexField(s, screen.label, s.aProductImage + screen.field.offset, screen.field.width);
  Print(s, screen.lengthLine);
  Print(s, "\n\n");
  PrintLines(s, pit::MakeTable(kActionLines));
  EditHexField(s, screen.field);
}

constexpr int kUuidWaitRow = 11;

// --- Read Product Information

void ProductText(Lorq707State& s, const char* label, pit::Field f) {
  Print(s, label);
  s.console().StdWrite(reinterpret_cast<const char*>(s.aProductImage + f.offset), f.width);
  Print(s, "]\n");
}

void ProductHex(Lorq707State& s, const char* label, pit::Field f) {
  Print(s, label);
  PrintHexBytes(s, s.aProductImage + f.offset, f.width);
  Print(s, "]\n");
}

constexpr const char* kOsSkuLines[] = {"[0] System is shipped with Non-Windows Vista OS\n",
                                       "[1] System is shipped with Windows Vista OS\n",
                                       "[2] System is shipped with Windows 7 OS\n"};
constexpr int kRuleLength = 77;

}  // namespace

void PrintHexBytes(Lorq707State& s, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) s.console().StdPrintf("%02X", bytes[i]);
}

void vSerialNumberScreen(Lorq707State& s) { RunTextItem(s, kSerialScreen); }
void vSkuNumberScreen(Lorq707State& s) { RunTextItem(s, kSkuScreen); }
void vCtoCodeScreen(Lorq707State& s) { RunTextItem(s, kCtoScreen); }
void vPcidRevisionScreen(Lorq707State& s) { RunTextItem(s, kPcidRevisionScreen); }
void vCtNumberScreen(Lorq707State& s) { RunTextItem(s, kCtScreen); }

void vPlatformRevisionScreen(Lorq707State& s) {
  RunTextItem(s, kPlatformRevisionScreen);
  AdjustPcidVersion(s);
}

void vNotebookModelScreen(Lorq707State& s) {
  BeginItemScreen(s);
  Print(s, "NoteBook Model      : [");
  s.Product().CopyOut(area::kNotebookModel, s.aEditBuffer, area::kNotebookModel.width);
  s.console().StdWrite(s.aEditBuffer, area::kNotebookModel.width);
  Print(s, "]\n");
  PrintModelLines(s);
  PrintLines(s, pit::MakeTable(kActionLines));
  EditTextField(s, area::kNotebookModel);
}

void vGuidScreen(Lorq707State& s) { RunHexItem(s, kGuidScreen); }
void vMacAddressScreen(Lorq707State& s) { RunHexItem(s, kMacScreen); }

void vUuidScreen(Lorq707State& s) {
  pit::Console& con = s.console();
  BeginItemScreen(s);
  PrintHexField(s, "UUID Number         : [", s.aProductImage + area::kUuid.offset, area::kUuid.width);
  Print(s, "STRING LENGTH       : 32\n");
  Print(s, "\n");
  Print(s, "   Selections:\n");
  Print(s, "         [1] Generate UUID\n");
  Print(s, "\n\n");
  PrintLines(s, pit::MakeTable(kActionLines));
  constexpr char kEsc = static_cast<char>(pit::key::kEsc);
  constexpr char kGenerate[] = {kEsc, '1', '\0'};
  if (pit::ui::WaitForKeyOf(con, kGenerate) == kEsc) return;
  auto* uuid = reinterpret_cast<uint8_t*>(s.aEditBuffer);
  DeriveUuid(s, uuid);
  con.SetCursor(kEditorColumn, kEditorRow);
  PrintHexBytes(s, uuid, kUuidLength);
  // In memory at once: Esc leaves it there for the next save of any item.
  s.Product().CopyIn(area::kUuid, uuid, kUuidLength, 0);
  con.SetCursor(1, kUuidWaitRow);
  constexpr char kEnterOrEsc[] = {static_cast<char>(pit::key::kEnter), kEsc, '\0'};
  if (pit::ui::WaitForKeyOf(con, kEnterOrEsc) != kEsc) WriteProductArea(s);
}

void vPcidScreen(Lorq707State& s) {
  BeginItemScreen(s);
  Print(s, "PCID                : [");
  BuildPcidText(s);
  Print(s, "]\n");
  Print(s, s.bPcid25 ? "STRING LENGTH       : 25\n" : "STRING LENGTH       : 17\n");
  Print(s, "\n");
  PrintLines(s, pit::MakeTable(kActionLines));
  EditPcid(s);
}

void vWarrantyStartDateScreen(Lorq707State& s) {
  BeginItemScreen(s);
  const uint8_t* date = s.bWarrantyInSecondArea ? s.aSecondImage + area::kSecondWarrantyStartDate.offset
                                                : s.aProductImage + area::kWarrantyStartDate.offset;
  PrintHexField(s, "Warranty Start Date : [", date, area::kWarrantyStartDate.width);
  Print(s, "STRING LENGTH       : 8\n");
  Print(s, "\n\n");
  Print(s, "\nPress any key to return to Main Menu");
  pit::ui::WaitKeyPress(s.console());
}

void vReadProductInformation(Lorq707State& s) {
  s.console().Clear();
  Print(s, "Type                    EEPROM String\n");
  for (int i = 0; i < kRuleLength; ++i) Print(s, "-");
  Print(s, "\n");
  ProductText(s, "Notebook Model        : [", area::kNotebookModel);
  ProductText(s, "SKU Number            : [", area::kSkuNumber);
  ProductText(s, "CTO Localization Code : [", area::kCtoCode);
  ProductText(s, "Serial Number         : [", area::kSerialNumber);
  ProductHex(s, "GUID Number           : [", area::kGuid);
  ProductHex(s, "UUID Number           : [", area::kUuid);
  ProductHex(s, "LAN MAC Address       : [", area::kMacAddress);
  Print(s, "OS SKU                : ");
  const uint8_t sku = s.aProductImage[area::kOsSku.offset];
  Print(s, sku < sizeof kOsSkuLines / sizeof kOsSkuLines[0] ? kOsSkuLines[sku] : "Wrong setting in EEprom\n");
  ProductText(s, "Platform Revision     : [", area::kPlatformRevision);
  Print(s, "PCID                  : [");
  BuildPcidText(s);
  Print(s, "]\n");
  ProductText(s, "System Board CT Number: [", area::kCtNumber);
  Print(s, "\nPress any key to return to Main Menu");
  pit::ui::WaitKeyPress(s.console());
}

}  // namespace lorq707
