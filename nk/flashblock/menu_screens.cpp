#include "nk/flashblock/menu_screens.h"

#include "common/catalogue.h"
#include "common/hex.h"
#include "common/text.h"
#include "common/ui/keys.h"
#include "common/ui/label_list.h"
#include "nk/flashblock/block_pcid.h"
#include "nk/flashblock/menu_input.h"
#include "nk/flashblock/product_block.h"
#include "nk/flashblock/save_file.h"
#include "nk/flashblock/uuid.h"

namespace nk {

namespace {

constexpr int kFirstRow = 1;
constexpr char kHexDigits[] = "0123456789ABCDEFabcdef";

using pit::Length;

// Column just inside the bracket that ends `label` ("Serial Number : [" -> 18).
int BracketColumn(const char* label) { return static_cast<int>(Length(label)) + 1; }

void Print(MenuRun& run, const char* text) { run.console().StdWrite(text, Length(text)); }

void PrintLines(MenuRun& run, pit::TextLines lines) {
  for (const char* line : lines) {
    Print(run, line);
    Print(run, "\n");
  }
}

// The characters of a string field up to its first zero byte.
size_t FieldTextLength(const uint8_t* field, size_t width) {
  size_t n = 0;
  while (n < width && field[n] != 0) ++n;
  return n;
}

void PrintFieldText(MenuRun& run, pit::Field field) {
  const uint8_t* bytes = run.state.Field(field);
  run.console().StdWrite(reinterpret_cast<const char*>(bytes), FieldTextLength(bytes, field.width));
}

// The whole field, zero bytes included (they show as blanks).
void PrintFieldBytes(MenuRun& run, pit::Field field) {
  run.console().StdWrite(reinterpret_cast<const char*>(run.state.Field(field)), field.width);
}

void CopyToEditLine(MenuRun& run, const char* text, size_t length) {
  char* line = run.state.aEditLine;
  for (size_t i = 0; i < kEditLineSize; ++i) line[i] = i < length ? text[i] : 0;
}

void Commit(MenuRun& run) { CommitProductBlock(run.state, run.platform.firmware); }

// A digit item's new value is stored, the PCID follows it, the block is committed.
void CommitDigitItem(MenuRun& run) {
  BuildPcid(run.state);
  Commit(run);
}

void PrintClosingLines(MenuRun& run) {
  Print(run, kSaveToEepromLine);
  Print(run, kReturnToMenuLine);
}

void PrintSelectionLines(MenuRun& run, const pit::FeatureItem& item, bool notes) {
  if (item.heading) {
    Print(run, item.heading);
    Print(run, "\n");
  }
  for (const pit::LabelPage& page : pit::SelectionPages(item))
    for (const pit::SelectionLabel& label : page.labels) {
      Print(run, label.text);
      Print(run, "\n");
    }
  if (notes) PrintLines(run, item.notes);
}

// ---------------------------------------------------------------------------------------
// String screens

struct StringScreen {
  const char* label;       // row 1 up to the bracket
  pit::Field field;
  int max;                 // editor limit
  const char* lengthLine;  // printf format; %d is the limit
  pit::IdentityId info;    // catalogue lines shown below ...
  size_t infoSkip;         // ... from this line on (the length lines are the screen's own)
  bool showInfo;
};

// The Notebook Model's catalogue lines: its length line, then the example heading and
// the four example names.
constexpr size_t kModelLengthLines = 1;
// The SKU Number's: three length lines, then the examples.
constexpr size_t kSkuLengthLines = 3;
// The CT Number's: length line and format line, then the six explanation lines.
constexpr size_t kCtLengthLines = 2;

constexpr StringScreen kStringScreens[] = {
    {"Serial Number : [", kSerialNumber, kSerialNumber.width, "STRING LENGTH : 10\n\n",
     pit::IdentityId::kSerialNumber, 0, false},
    {"Notebook Model       : [", kNotebookModel, kNotebookModel.width,
     "STRING LENGTH (Max.) : %d\n\n", pit::IdentityId::kNotebookModel, kModelLengthLines, true},
    {"SKU Number           : [", kSkuNumber, kSkuNumber.width,
     "STRING LENGTH (Max.)  : 11 (1C09 prior) or\n"
     "                        12 (1C09 new platforms or later new platforms)\n\n",
     pit::IdentityId::kSKUNumber, kSkuLengthLines, true},
    {"CTO Localization Code : [", kCtoCode, kCtoCode.width, "STRING LENGTH         : 3\n\n",
     pit::IdentityId::kCTOCode, 0, true},
    {"System Board CT Number : [", kCtNumber, kCtNumber.width,
     "STRING LENGTH : 14\n\nFormat: C AAAA RR SS WW XXX\n", pit::IdentityId::kCTNumber,
     kCtLengthLines, true},
};

void RunStringScreen(MenuRun& run, const StringScreen& s) {
  pit::Console& con = run.console();
  con.Clear();
  Print(run, s.label);
  PrintFieldText(run, s.field);
  Print(run, "]\n");
  con.StdPrintf(s.lengthLine, s.max);
  if (s.showInfo) {
    const pit::TextLines info = pit::Identity(s.info).infoLines;
    if (info.size() > s.infoSkip) PrintLines(run, {info.rows + s.infoSkip, info.size() - s.infoSkip});
    Print(run, "\n");
  }
  PrintClosingLines(run);

  const uint8_t* bytes = run.state.Field(s.field);
  CopyToEditLine(run, reinterpret_cast<const char*>(bytes), FieldTextLength(bytes, s.field.width));
  if (EditString(con, run.state.aEditLine, kEditLineSize, s.max, BracketColumn(s.label), kFirstRow) !=
      EditAnswer::kAccepted) {
    run.escapePressed = true;
    return;
  }
  StoreString(run.state, s.field, run.state.aEditLine);
  Commit(run);
}

// ---------------------------------------------------------------------------------------
// One-digit screens

struct DigitScreen {
  const char* label;   // row 1 up to the bracket
  const char* format;  // the value in the bracket
  pit::FeatureId item;
  pit::Field field;
  const char* allowed;
  bool notes;          // the catalogue's note lines follow the labels
};

constexpr DigitScreen kDigitScreens[] = {
    {"Keyboard Type : [", "%X", pit::FeatureId::kKeyboardType, kKeyboardType, "01", false},
    {"OS SKU : [", "%X", pit::FeatureId::kOSSKU, kOsSku, "012", false},
    {"Zoomdeck Mode : [", "%X", pit::FeatureId::kZoomdeckMode, kZoomdeckMode, "0345", true},
    {"Data Burning SW Version : [", "%x", pit::FeatureId::kBurningSWVersion, kBurningSwVersion,
     "012", false},
    {"WWAN Preferred Carrier for UNDP : [", "%x", pit::FeatureId::kWWANUNDP, kWwanUndp, "01234",
     false},
    {"WWAN Internal Antenna Configuration : [", "%x", pit::FeatureId::kWWANConfig, kWwanAntenna,
     "01", false},
    {"GPS Capable Antenna Configuration : [", "%x", pit::FeatureId::kGPSConfig, kGpsAntenna, "01",
     false},
    {"Lumaplex Edition Configuration : [", "%x", pit::FeatureId::kLumaplexConfig,
     kLumaplexEdition, "012", true},
    {"ODD Configuration : [", "%x", pit::FeatureId::kODDConfig, kOddConfig, "0123456", false},
    {"Win7 Configuration : [", "%x", pit::FeatureId::kWIN7Config, kWin7Config, "01234", false},
    {"Image ID : [", "%x", pit::FeatureId::kImageIDConfig, kImageId, "0123", false},
    {"e-Star Logo : [", "%x", pit::FeatureId::kEStar, kEStarLogo, "01", false},
};

// The item's digits as stored, as a choice field shows them (a value above 15 as a space).
struct DigitText {
  char text[pit::ui::kMaxChoiceWidth + 1] = {};
};
DigitText DigitsOf(const uint8_t* bytes, int width) {
  DigitText d;
  for (int i = 0; i < width; ++i) d.text[i] = pit::DigitOrSpace(bytes[i]);
  return d;
}

bool Unchanged(const ChoiceField& field, const DigitText& stored) {
  for (size_t i = 0; i < field.ed.width; ++i)
    if (field.ed.value[i] != stored.text[i]) return false;
  return true;
}

void RunDigitScreen(MenuRun& run, const DigitScreen& s) {
  pit::Console& con = run.console();
  uint8_t* value = run.state.Field(s.field);
  con.Clear();
  Print(run, s.label);
  con.StdPrintf(s.format, *value);
  Print(run, "]\n\n");
  PrintSelectionLines(run, pit::Feature(s.item), s.notes);
  Print(run, "\n");
  PrintClosingLines(run);

  const DigitText stored = DigitsOf(value, 1);
  ChoiceField field = CharacterField(stored.text, 1, s.allowed, BracketColumn(s.label), kFirstRow);
  if (ReadCharacterChoice(con, field) != ChoiceAnswer::kAccepted) {
    run.escapePressed = true;
    return;
  }
  // Enter alone keeps the stored byte as it is.
  if (!Unchanged(field, stored)) *value = pit::HexValueOr20(field.ed.value[0]);
  CommitDigitItem(run);
}

// ---------------------------------------------------------------------------------------
// Platform Revision

constexpr char kRevisionLabel[] = "Platform Revision   : [";

void RunRevisionScreen(MenuRun& run) {
  pit::Console& con = run.console();
  uint8_t* revision = run.state.Field(kPlatformRevision);
  con.Clear();
  con.StdPrintf("%s%X%X%X]\n", kRevisionLabel, revision[0], revision[1], revision[2]);
  Print(run, "STRING LENGTH  : 3\n\n");
  PrintSelectionLines(run, pit::Feature(pit::FeatureId::kPlatformRevision), false);
  Print(run, "\n");
  PrintClosingLines(run);

  const DigitText stored = DigitsOf(revision, kPlatformRevision.width);
  ChoiceField field = CharacterField(stored.text, kPlatformRevision.width, kHexDigits,
                                     BracketColumn(kRevisionLabel), kFirstRow);
  if (ReadCharacterChoice(con, field) != ChoiceAnswer::kAccepted) {
    run.escapePressed = true;
    return;
  }
  if (!Unchanged(field, stored))
    for (int i = 0; i < kPlatformRevision.width; ++i) revision[i] = pit::HexValueOr20(field.ed.value[i]);
  CommitDigitItem(run);
}

// ---------------------------------------------------------------------------------------
// Paged screens: Channel ID and Wallpaper

struct CodeSpan {
  uint8_t first;
  uint8_t last;
};

struct CodePage {
  CodeSpan spans[2];
  uint8_t spanCount;
  const char* saveLine;  // names the key that turns to the other page
};

struct PagedScreen {
  const char* label;    // row 1 up to the bracket
  const char* afterValue;
  const char* heading;
  pit::FeatureId item;
  pit::Field field;
  CodePage pages[2];
  int linesPerPage;     // every page prints as many lines, so a page change overwrites all
};

constexpr char kNextPageSaveLine[] = "Save to EEPROM    : <Enter>                 <PgDn> Next page\t\n";
constexpr char kPreviousPageSaveLine[] =
    "Save to EEPROM    : <Enter>                 <PgUp> Previous page  \n";
// Each list line: two label columns, 77 characters in all.
constexpr uint8_t kLabelColumnWidth = 38;
constexpr int kListLineWidth = 2 * kLabelColumnWidth + 1;
static_assert(kListLineWidth == 77);

constexpr int kChannelIdLinesPerPage = 17;
constexpr int kWallpaperLinesPerPage = 19;  // 00h and 0Ch-30h in two columns
constexpr int kMaxCodesPerPage = 2 * kWallpaperLinesPerPage;

constexpr PagedScreen kPagedScreens[] = {
    {"Channel ID Image Configuration : [", "]\n\n", "\nSelection:\n",
     pit::FeatureId::kChannelIDImage, kChannelId,
     {{{{0x00, 0x1B}}, 1, kNextPageSaveLine}, {{{0x1C, 0x1F}}, 1, kPreviousPageSaveLine}},
     kChannelIdLinesPerPage},
    {"Wall Paper :  [", "]\n", "Selection:\n", pit::FeatureId::kWallPaper, kWallpaper,
     {{{{0x00, 0x00}, {0x0C, 0x30}}, 2, kNextPageSaveLine},
      {{{0x31, 0x42}}, 1, kPreviousPageSaveLine}},
     kWallpaperLinesPerPage},
};

constexpr bool PagesFitTheirLines() {
  for (const PagedScreen& s : kPagedScreens)
    for (const CodePage& p : s.pages) {
      int codes = 0;
      for (uint8_t i = 0; i < p.spanCount; ++i) codes += p.spans[i].last - p.spans[i].first + 1;
      if (codes > 2 * s.linesPerPage || codes > kMaxCodesPerPage) return false;
    }
  return true;
}
static_assert(PagesFitTheirLines(), "a page lists more codes than its two columns hold");

const char* LabelOf(const pit::FeatureItem& item, uint8_t code) {
  char text[3];
  pit::PutHexByte(text, code);
  text[2] = 0;
  const pit::SelectionLabel* label = pit::FindSelectionLabel(item, text);
  return label ? label->text : "";
}

void PrintPage(MenuRun& run, const PagedScreen& s, const CodePage& page) {
  const char* labels[kMaxCodesPerPage];
  size_t count = 0;
  const pit::FeatureItem& item = pit::Feature(s.item);
  for (uint8_t i = 0; i < page.spanCount; ++i)
    for (int c = page.spans[i].first; c <= page.spans[i].last && count < kMaxCodesPerPage; ++c)
      labels[count++] = LabelOf(item, static_cast<uint8_t>(c));
  // Left column first, then the right one; every line as long, so a page change overwrites.
  const pit::ui::TwoColumns layout{static_cast<uint8_t>(s.linesPerPage), kLabelColumnWidth, true};
  pit::ui::PrintTwoColumns(run.console(), labels, count, (count + 1) / 2, layout);
  Print(run, page.saveLine);
  Print(run, kReturnToMenuLine);
}

void RunPagedScreen(MenuRun& run, const PagedScreen& s) {
  pit::Console& con = run.console();
  uint8_t* value = run.state.Field(s.field);
  con.Clear();
  Print(run, s.label);
  con.StdPrintf("%02X", *value);
  Print(run, s.afterValue);
  Print(run, s.heading);
  int column = 0, listRow = 0;
  con.GetCursor(column, listRow);

  // Channel ID and Wallpaper take the codes the catalogue accepts, digit by digit as they
  // are typed; a stored code outside them is still kept by Enter alone.
  DigitText stored;
  pit::PutHexByte(stored.text, *value);
  ChoiceField field = CodeField(stored.text, pit::Feature(s.item), BracketColumn(s.label), kFirstRow);

  // Page 1 turns to page 2 with PgDn (or "Q"), page 2 back with PgUp (or "I").
  pit::ui::PagedList pages(2, pit::ui::PageKeys::kValues, pit::ui::PageEnds::kStop);
  for (;;) {
    con.SetCursor(1, listRow);
    PrintPage(run, s, s.pages[pages.page()]);
    const ChoiceAnswer answer = ReadCharacterChoice(con, field, &pages);
    if (answer == ChoiceAnswer::kEscape) {
      run.escapePressed = true;
      return;
    }
    if (answer == ChoiceAnswer::kAccepted) break;
  }
  if (!Unchanged(field, stored))
    *value = static_cast<uint8_t>(pit::HexValueOr20(field.ed.value[0]) * 16 +
                                  pit::HexValueOr20(field.ed.value[1]));
  CommitDigitItem(run);
}

// ---------------------------------------------------------------------------------------
// UUID

constexpr int kUuidChoiceColumn = 11;  // right after "Selection:" on row 4
constexpr int kUuidChoiceRow = 4;
constexpr int kUuidTextLength = 2 * kUuid.width;

void DrawUuidScreen(MenuRun& run) {
  pit::Console& con = run.console();
  con.Clear();
  Print(run, "UUID Number   : [");
  const uint8_t* uuid = run.state.Field(kUuid);
  for (int i = 0; i < kUuid.width; ++i) con.StdPrintf("%02X", uuid[i]);
  Print(run, "]\n");
  con.StdPrintf("STRING LENGTH : %d\n\n", kUuidTextLength);
  Print(run, "Selection:\n  [1] Generate UUID\n\n");
  PrintClosingLines(run);
  con.SetCursor(kUuidChoiceColumn, kUuidChoiceRow);
}

// A plain key's character; 0 for an extended key.
char ReadPlainKey(pit::Console& console) { return pit::ui::ReadKey(console).Char(); }

// Left only by ESC, and every way out commits the block (changed or not).
void RunUuidScreen(MenuRun& run) {
  pit::Console& con = run.console();
  for (;;) {
    DrawUuidScreen(run);
    const char k = ReadPlainKey(con);
    if (k == pit::key::kEsc) break;
    if (k != '1') continue;
    con.SetCursor(kUuidChoiceColumn, kUuidChoiceRow);
    con.PutChar('1');
    if (ReadPlainKey(con) == pit::key::kEnter) GenerateUuid(run.state, run.platform.firmware);
  }
  run.escapePressed = true;
  Commit(run);
}

// ---------------------------------------------------------------------------------------
// PCID

constexpr char kPcidLabel[] = "EEPROM DMI String : [";
// Shown length by the stored text's second character.
constexpr int kPcidShownLengthV0 = 19;
constexpr int kPcidShownLengthV1 = 20;
constexpr int kPcidShownLengthFull = 25;

void RunPcidScreen(MenuRun& run) {
  pit::Console& con = run.console();
  char* pcid = reinterpret_cast<char*>(run.state.Field(kPcidText));
  const int shown = pcid[1] == '0' ? kPcidShownLengthV0
                    : pcid[1] == '1' ? kPcidShownLengthV1
                                     : kPcidShownLengthFull;
  const size_t length = FieldTextLength(run.state.Field(kPcidText), kPcidText.width);
  con.Clear();
  Print(run, kPcidLabel);
  con.StdWrite(pcid, length);
  Print(run, "]\n");
  con.StdPrintf("STRING LENGTH         : %d\n\n", shown);
  PrintClosingLines(run);
  CopyToEditLine(run, pcid, length);

  if (EditString(con, run.state.aEditLine, kEditLineSize, kPcidText.width, BracketColumn(kPcidLabel),
                 kFirstRow, true) != EditAnswer::kAccepted) {
    run.escapePressed = true;
    return;
  }
  if (!CheckPcid(run.state, run.platform, true)) return;  // its message and key are done
  for (int i = 0; i < shown; ++i) pcid[i] = run.state.aEditLine[i];
  ApplyPcid(run.state);
  Commit(run);
}

// ---------------------------------------------------------------------------------------
// Read Product Information

constexpr char kRule[] =
    "-------------------------------------------------------------------------------";
static_assert(sizeof kRule - 1 == 79);

void RunReadOut(MenuRun& run) {
  pit::Console& con = run.console();
  con.Clear();
  Print(run, "Type                     EEPROM Strings\n");
  Print(run, kRule);
  Print(run, "\n");
  Print(run, "Notebook Model        : [");
  PrintFieldText(run, kNotebookModel);
  Print(run, "]\nSKU Number            : [");
  PrintFieldText(run, kSkuNumber);
  Print(run, "]\nCTO Localization Code : [LOC#");
  PrintFieldBytes(run, kCtoCode);
  Print(run, "]\nSerial Number         : [");
  PrintFieldBytes(run, kSerialNumber);
  Print(run, "]\nUUID Number           : [");
  const uint8_t* uuid = run.state.Field(kUuid);
  for (int i = 0; i < kUuid.width; ++i) con.StdPrintf("%X", uuid[i]);
  Print(run, "]\n");
  // The OS SKU line for the values that have a label.
  const uint8_t osSku = *run.state.Field(kOsSku);
  const char code[2] = {pit::DigitOrSpace(osSku), 0};
  if (const pit::SelectionLabel* label =
          pit::FindSelectionLabel(pit::Feature(pit::FeatureId::kOSSKU), code))
    con.StdPrintf("OS SKU                :%s\n", label->text);
  const uint8_t* revision = run.state.Field(kPlatformRevision);
  con.StdPrintf("Platform Revision     : [%X%X%X]\n", revision[0], revision[1], revision[2]);
  Print(run, "PCID                  : [");
  PrintFieldBytes(run, kPcidText);
  Print(run, "]\nSystem Board CT Number: [");
  PrintFieldBytes(run, kCtNumber);
  Print(run, "]\n\n\n\n\n\n\n");
  Print(run, "Press any key to return to Main Menu\n");
  pit::ui::WaitKeyPress(con);
}

// ---------------------------------------------------------------------------------------
// Save and program

constexpr int kFileNameColumn = 13;  // inside "File Name: ["
constexpr int kFileNameRow = 2;
constexpr int kFileNameMax = 15;
constexpr int kProgramErrorColumn = 22;
constexpr int kProgramErrorRow = 3;

bool EditFileName(MenuRun& run) {
  CopyToEditLine(run, kDefaultSaveFileName, sizeof kDefaultSaveFileName - 1);
  if (EditString(run.console(), run.state.aEditLine, kEditLineSize, kFileNameMax, kFileNameColumn,
                 kFileNameRow) == EditAnswer::kAccepted)
    return true;
  run.escapePressed = true;
  return false;
}

void RunSaveScreen(MenuRun& run) {
  run.console().Clear();
  Print(run, "Save EEPROM to file\n");
  Print(run, "File Name: [EEPROM.DAT]\n\n");
  Print(run, "Note: The file will be stored in the current working directory.\n\n\n");
  Print(run, "Save to File         : <Enter>\nReturn to Main Menu  : <ESC>");
  if (!EditFileName(run)) return;
  if (SaveBlockFile(run.state, run.platform, run.state.aEditLine) == SaveResult::kCannotOpenFile) {
    run.endProgram = true;
    run.exitStatus = kExitCannotOpenFile;
  }
}

void RunProgramScreen(MenuRun& run) {
  run.console().Clear();
  Print(run, "Program EEPROM from file\n");
  Print(run, "File Name: [EEPROM.DAT]\n\n");
  Print(run, "Note: The file will be stored in the current working directory.\n\n");
  Print(run, "Save to EEPROM         : <Enter>\nReturn to Main Menu    : <ESC>");
  if (!EditFileName(run)) return;
  const ProgramResult result = ProgramBlockFile(run.state, run.platform, run.state.aEditLine);
  if (const char* message = ProgramResultMessage(result)) {
    run.console().SetCursor(kProgramErrorColumn, kProgramErrorRow);
    Print(run, message);
    pit::ui::WaitKeyPress(run.console());
  }
}

}  // namespace

void RunScreen(MenuRun& run, ScreenKind kind, uint8_t index) {
  switch (kind) {
    case ScreenKind::kString: RunStringScreen(run, kStringScreens[index]); break;
    case ScreenKind::kDigit: RunDigitScreen(run, kDigitScreens[index]); break;
    case ScreenKind::kPaged: RunPagedScreen(run, kPagedScreens[index]); break;
    case ScreenKind::kRevision: RunRevisionScreen(run); break;
    case ScreenKind::kUuidScreen: RunUuidScreen(run); break;
    case ScreenKind::kPcidScreen: RunPcidScreen(run); break;
    case ScreenKind::kReadOut: RunReadOut(run); break;
    case ScreenKind::kSave: RunSaveScreen(run); break;
    case ScreenKind::kProgram: RunProgramScreen(run); break;
  }
}

}  // namespace nk
