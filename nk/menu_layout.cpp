#include "nk/menu_layout.h"

#include "common/hex.h"
#include "common/text.h"
#include "common/ui/keys.h"
#include "nk/menu_input.h"
#include "nk/nk_texts.h"

namespace nk {

namespace {

constexpr int kBannerRuleColumn = 64;
constexpr int kBannerRuleRow = 3;

// The notice of ownership and confidentiality under the banner.
constexpr char kNoticeLines[] =
    "This utility and its data are the property of the notebook's manufacturer.\n"
    "Confidential: for authorized factory and service use only.\n";

constexpr char kNextPageSaveLine[] = "Save to EEPROM    : <Enter>                 <PgDn> Next page\t\n";
constexpr char kPreviousPageSaveLine[] = "Save to EEPROM    : <Enter>                 <PgUp> Previous page  \n";
// Each list line: two label columns, 77 characters in all.
constexpr uint8_t kLabelColumnWidth = 38;
constexpr int kListLineWidth = 2 * kLabelColumnWidth + 1;
static_assert(kListLineWidth == 77);

constexpr int kChannelIdLinesPerPage = 17;
constexpr int kWallpaperLinesPerPage = 19;  // 00h and 0Ch-30h in two columns
constexpr int kMaxCodesPerPage = 2 * kWallpaperLinesPerPage;

// The Notebook Model's catalogue lines: its length line, then the example heading and the
// four example names.
constexpr size_t kModelLengthLines = 1;
// The SKU Number's: three length lines, then the examples.
constexpr size_t kSkuLengthLines = 3;
// The CT Number's: length line and format line, then the six explanation lines.
constexpr size_t kCtLengthLines = 2;

constexpr char kRule[] = "-------------------------------------------------------------------------------";
static_assert(sizeof kRule - 1 == 79);

const char* LabelOf(const pit::FeatureItem& item, uint8_t code) {
  char text[3];
  pit::PutHexByte(text, code);
  text[2] = 0;
  const pit::SelectionLabel* label = pit::FindSelectionLabel(item, text);
  return label ? label->text : "";
}

}  // namespace

constexpr StringScreenText kStringScreens[] = {
    {"Serial Number : [", 10, "STRING LENGTH : 10\n\n", nullptr, pit::IdentityId::kSerialNumber, 0, false},
    {"Notebook Model       : [", 32, "STRING LENGTH (Max.) : %d\n\n", nullptr, pit::IdentityId::kNotebookModel,
     kModelLengthLines, true},
    {"SKU Number           : [", 12,
     "STRING LENGTH (Max.)  : 11 (1C09 prior) or\n"
     "                        12 (1C09 new platforms or later new platforms)\n\n",
     nullptr, pit::IdentityId::kSKUNumber, kSkuLengthLines, true},
    {"CTO Localization Code : [", 3, "STRING LENGTH         : 3\n\n", nullptr, pit::IdentityId::kCTOCode, 0, true},
    {"System Board CT Number : [", 14, "STRING LENGTH : 14\n\n", kSpacedCtFormatLine, pit::IdentityId::kCTNumber,
     kCtLengthLines, true},
};

constexpr DigitScreenText kDigitScreens[] = {
    {"Keyboard Type : [", "%X", pit::FeatureId::kKeyboardType, "01", false},
    {"OS SKU : [", "%X", pit::FeatureId::kOSSKU, "012", false},
    {"Zoomdeck Mode : [", "%X", pit::FeatureId::kZoomdeckMode, "0345", true},
    {"Data Burning SW Version : [", "%x", pit::FeatureId::kBurningSWVersion, "012", false},
    {"WWAN Preferred Carrier for UNDP : [", "%x", pit::FeatureId::kWWANUNDP, "01234", false},
    {"WWAN Internal Antenna Configuration : [", "%x", pit::FeatureId::kWWANConfig, "01", false},
    {"GPS Capable Antenna Configuration : [", "%x", pit::FeatureId::kGPSConfig, "01", false},
    {"Lumaplex Edition Configuration : [", "%x", pit::FeatureId::kLumaplexConfig, "012", true},
    {"ODD Configuration : [", "%x", pit::FeatureId::kODDConfig, "0123456", false},
    {"Win7 Configuration : [", "%x", pit::FeatureId::kWIN7Config, "01234", false},
    {"Image ID : [", "%x", pit::FeatureId::kImageIDConfig, "0123", false},
    {"e-Star Logo : [", "%x", pit::FeatureId::kEStar, "01", false},
};

constexpr PagedScreenText kPagedScreens[] = {
    {"Channel ID Image Configuration : [", "]\n\n", "\nSelection:\n", pit::FeatureId::kChannelIDImage,
     {{{{0x00, 0x1B}}, 1, kNextPageSaveLine}, {{{0x1C, 0x1F}}, 1, kPreviousPageSaveLine}},
     kChannelIdLinesPerPage},
    {"Wall Paper :  [", "]\n", "Selection:\n", pit::FeatureId::kWallPaper,
     {{{{0x00, 0x00}, {0x0C, 0x30}}, 2, kNextPageSaveLine}, {{{0x31, 0x42}}, 1, kPreviousPageSaveLine}},
     kWallpaperLinesPerPage},
};

namespace {
constexpr bool PagesFitTheirLines() {
  for (const PagedScreenText& s : kPagedScreens)
    for (const CodePage& p : s.pages) {
      int codes = 0;
      for (uint8_t i = 0; i < p.spanCount; ++i) codes += p.spans[i].last - p.spans[i].first + 1;
      if (codes > 2 * s.linesPerPage || codes > kMaxCodesPerPage) return false;
    }
  return true;
}
}  // namespace

int BracketColumn(const char* label) { return static_cast<int>(pit::Length(label)) + 1; }

void Print(pit::Console& console, const char* text) { console.StdWrite(text, pit::Length(text)); }

void PrintLines(pit::Console& console, pit::TextLines lines) {
  for (const char* line : lines) {
    Print(console, line);
    Print(console, "\n");
  }
}

void DrawBanner(pit::Console& console, const char* version, const char* title) {
  console.Clear();
  console.StdPrintf("\n******************");
  console.StdPrintf("===============           EEPROM Utility Version %s", version);
  console.SetCursor(kBannerRuleColumn, kBannerRuleRow);
  console.StdPrintf("=================");
  Print(console, kNoticeLines);
  Print(console, title);
}

void PrintClosingLines(pit::Console& console) {
  Print(console, kSaveToEepromLine);
  Print(console, kReturnToMenuLine);
}

void PrintSelectionLines(pit::Console& console, const pit::FeatureItem& item, bool notes, pit::OddLabels odd,
                         size_t firstLabel) {
  if (item.heading && firstLabel == 0) {
    Print(console, item.heading);
    Print(console, "\n");
  }
  size_t n = 0;
  for (const pit::LabelPage& page : pit::SelectionPages(item, odd))
    for (const pit::SelectionLabel& label : page.labels) {
      if (n++ < firstLabel) continue;
      Print(console, label.text);
      Print(console, "\n");
    }
  if (notes) PrintLines(console, item.notes);
}

void DrawStringScreen(pit::Console& console, const StringScreenText& s, const char* value, size_t length,
                      const char* formatLine) {
  console.Clear();
  Print(console, s.label);
  console.StdWrite(value, length);
  Print(console, "]\n");
  console.StdPrintf(s.lengthLine, s.max);
  if (formatLine != nullptr || s.formatLine != nullptr) Print(console, formatLine ? formatLine : s.formatLine);
  if (s.showInfo) {
    const pit::TextLines info = pit::Identity(s.info).infoLines;
    if (info.size() > s.infoSkip) PrintLines(console, {info.rows + s.infoSkip, info.size() - s.infoSkip});
    Print(console, "\n");
  }
  PrintClosingLines(console);
}

void DrawDigitScreenBody(pit::Console& console, const DigitScreenText& s, pit::OddLabels odd) {
  PrintSelectionLines(console, pit::Feature(s.item), s.notes, odd);
  Print(console, "\n");
  PrintClosingLines(console);
}

void DrawRevisionScreenBody(pit::Console& console) {
  Print(console, "STRING LENGTH  : 3\n\n");
  PrintSelectionLines(console, pit::Feature(pit::FeatureId::kPlatformRevision), false);
  Print(console, "\n");
  PrintClosingLines(console);
}

int DrawPagedScreenHead(pit::Console& console, const PagedScreenText& s, const char value[2]) {
  console.Clear();
  Print(console, s.label);
  console.StdWrite(value, 2);
  Print(console, s.afterValue);
  Print(console, s.heading);
  int column = 0, row = 0;
  console.GetCursor(column, row);
  return row;
}

void PrintCodePage(pit::Console& console, const PagedScreenText& s, const CodePage& page) {
  static_assert(PagesFitTheirLines(), "a page lists more codes than its two columns hold");
  const char* labels[kMaxCodesPerPage];
  size_t count = 0;
  const pit::FeatureItem& item = pit::Feature(s.item);
  for (uint8_t i = 0; i < page.spanCount; ++i)
    for (int c = page.spans[i].first; c <= page.spans[i].last && count < kMaxCodesPerPage; ++c)
      labels[count++] = LabelOf(item, static_cast<uint8_t>(c));
  // Left column first, then the right one; every line as long, so a page change overwrites.
  const pit::ui::TwoColumns layout{static_cast<uint8_t>(s.linesPerPage), kLabelColumnWidth, true};
  pit::ui::PrintTwoColumns(console, labels, count, (count + 1) / 2, layout);
  Print(console, page.saveLine);
  Print(console, kReturnToMenuLine);
}

pit::ui::PagedList CodePages() { return pit::ui::PagedList(2, pit::ui::PageKeys::kValues, pit::ui::PageEnds::kStop); }

void DrawUuidScreen(pit::Console& console, const uint8_t* uuid) {
  console.Clear();
  Print(console, "UUID Number   : [");
  for (size_t i = 0; i < kUuidBytes; ++i) console.StdPrintf("%02X", uuid[i]);
  Print(console, "]\n");
  console.StdPrintf("STRING LENGTH : %d\n\n", static_cast<int>(2 * kUuidBytes));
  Print(console, "Selection:\n  [1] Generate UUID\n\n");
  PrintClosingLines(console);
  console.SetCursor(kUuidChoiceColumn, kUuidChoiceRow);
}

void DrawPcidScreen(pit::Console& console, const char* text, size_t length, int shownLength) {
  console.Clear();
  Print(console, kPcidLabel);
  console.StdWrite(text, length);
  Print(console, "]\n");
  console.StdPrintf("STRING LENGTH         : %d\n\n", shownLength);
  PrintClosingLines(console);
}

void DrawReadOutHeader(pit::Console& console) {
  console.Clear();
  Print(console, "Type                     EEPROM Strings\n");
  Print(console, kRule);
  Print(console, "\n");
}

void FinishReadOut(pit::Console& console) {
  Print(console, "Press any key to return to Main Menu\n");
  pit::ui::WaitKeyPress(console);
}

void DrawSaveScreen(pit::Console& console) {
  console.Clear();
  Print(console, "Save EEPROM to file\n");
  Print(console, "File Name: [EEPROM.DAT]\n\n");
  Print(console, "Note: The file will be stored in the current working directory.\n\n\n");
  Print(console, "Save to File         : <Enter>\nReturn to Main Menu  : <ESC>");
}

void DrawProgramScreen(pit::Console& console) {
  console.Clear();
  Print(console, "Program EEPROM from file\n");
  Print(console, "File Name: [EEPROM.DAT]\n\n");
  Print(console, "Note: The file will be stored in the current working directory.\n\n");
  Print(console, "Save to EEPROM         : <Enter>\nReturn to Main Menu    : <ESC>");
}

bool EditFileName(pit::Console& console, char* editLine, size_t capacity) {
  for (size_t i = 0; i < capacity; ++i) editLine[i] = i < sizeof kDefaultSaveFileName ? kDefaultSaveFileName[i] : '\0';
  return EditString(console, editLine, capacity, kFileNameMax, kFileNameColumn, kFileNameRow) == EditAnswer::kAccepted;
}

}  // namespace nk
