// The layout of nk's menus and item screens, shared by both engines: the banner, the item
// screens' texts (titles, help lines, cursor columns, closing lines), the code pages of the
// Channel ID and Wallpaper screens, and the UUID, PCID, read-out, save and program screens'
// fixed parts. What a screen shows as the value and where it stores it is the engine's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/catalogue.h"
#include "common/console.h"
#include "common/ui/label_list.h"

namespace nk {

inline constexpr int kFirstRow = 1;

// Column just inside the bracket that ends `label` ("Serial Number : [" -> 18).
int BracketColumn(const char* label);
void Print(pit::Console& console, const char* text);
void PrintLines(pit::Console& console, pit::TextLines lines);

// Clears the screen, then the banner with `version` and the menu's title.
void DrawBanner(pit::Console& console, const char* version, const char* title);

// The item screens' common closing lines.
inline constexpr char kSaveToEepromLine[] = "Save to EEPROM    : <Enter>\n";
inline constexpr char kReturnToMenuLine[] = "Return to Main Menu : <ESC>";
void PrintClosingLines(pit::Console& console);

// The catalogue's selection lines of `item` (its heading, the labels, the notes when asked),
// from the label at `firstLabel` on.
void PrintSelectionLines(pit::Console& console, const pit::FeatureItem& item, bool notes,
                         pit::OddLabels odd = pit::OddLabels::kSevenRows, size_t firstLabel = 0);

// ---- string screens

enum StringScreenIndex : uint8_t { kSerialScreen, kModelScreen, kSkuScreen, kCtoScreen, kCtScreen };

struct StringScreenText {
  const char* label;       // row 1 up to the bracket
  int max;                 // editor limit
  const char* lengthLine;  // printf format; %d is the limit
  const char* formatLine;  // a line after the length line, or nullptr
  pit::IdentityId info;    // catalogue lines shown below ...
  size_t infoSkip;         // ... from this line on (the length lines are the screen's own)
  bool showInfo;
};
extern const StringScreenText kStringScreens[];

// The CT Number's format line as the flash-block engine shows it.
inline constexpr char kSpacedCtFormatLine[] = "Format: C AAAA RR SS WW XXX\n";

// Clears the screen and draws it with `value` (length characters) in the bracket; the
// format line is the screen's or `formatLine` in its place.
void DrawStringScreen(pit::Console& console, const StringScreenText& s, const char* value, size_t length,
                      const char* formatLine = nullptr);

// ---- one-digit screens

enum DigitScreenIndex : uint8_t {
  kKeyboardScreen, kOsSkuScreen, kZoomdeckScreen, kBurningScreen, kUndpScreen, kAntennaScreen,
  kGpsScreen, kLumaplexScreen, kOddScreen, kWin7Screen, kImageIdScreen, kEStarScreen,
};

struct DigitScreenText {
  const char* label;   // row 1 up to the bracket
  const char* format;  // the value in the bracket
  pit::FeatureId item;
  const char* allowed;
  bool notes;          // the catalogue's note lines follow the labels
};
extern const DigitScreenText kDigitScreens[];

// The screen's lines below row 1: the selection lines, a blank line and the closing lines.
void DrawDigitScreenBody(pit::Console& console, const DigitScreenText& s,
                         pit::OddLabels odd = pit::OddLabels::kSevenRows);

// ---- Platform Revision

inline constexpr char kRevisionLabel[] = "Platform Revision   : [";
inline constexpr char kRevisionDigits[] = "0123456789ABCDEFabcdef";
inline constexpr int kRevisionWidth = 3;
void DrawRevisionScreenBody(pit::Console& console);

// ---- Channel ID and Wallpaper

enum PagedScreenIndex : uint8_t { kChannelIdScreen, kWallpaperScreen };

struct CodeSpan {
  uint8_t first;
  uint8_t last;
};

struct CodePage {
  CodeSpan spans[2];
  uint8_t spanCount;
  const char* saveLine;  // names the key that turns to the other page
};

struct PagedScreenText {
  const char* label;  // row 1 up to the bracket
  const char* afterValue;
  const char* heading;
  pit::FeatureId item;
  CodePage pages[2];
  int linesPerPage;   // every page prints as many lines, so a page change overwrites all
};
extern const PagedScreenText kPagedScreens[];

// Clears the screen, draws row 1 with the two value characters and the heading; returns
// the row where the pages start.
int DrawPagedScreenHead(pit::Console& console, const PagedScreenText& s, const char value[2]);
// One page of the catalogue's labels in two columns, then the save and return lines.
void PrintCodePage(pit::Console& console, const PagedScreenText& s, const CodePage& page);
// The page turner of these screens: PgDn (or "Q") on page 1, PgUp (or "I") on page 2.
pit::ui::PagedList CodePages();

// ---- UUID

inline constexpr int kUuidChoiceColumn = 11;  // right after "Selection:" on row 4
inline constexpr int kUuidChoiceRow = 4;
inline constexpr size_t kUuidBytes = 16;
// Clears the screen and draws it with the 16 bytes; the cursor at the choice.
void DrawUuidScreen(pit::Console& console, const uint8_t* uuid);

// ---- PCID

inline constexpr char kPcidLabel[] = "EEPROM DMI String : [";
// Clears the screen and draws it with the stored text and the length shown.
void DrawPcidScreen(pit::Console& console, const char* text, size_t length, int shownLength);

// ---- Read Product Information

void DrawReadOutHeader(pit::Console& console);
// The closing lines and the key that returns to the menu.
void FinishReadOut(pit::Console& console);

// ---- Save and program

inline constexpr int kFileNameColumn = 13;  // inside "File Name: ["
inline constexpr int kFileNameRow = 2;
inline constexpr int kFileNameMax = 15;
inline constexpr int kFileMessageRow = 3;
inline constexpr int kProgramErrorColumn = 22;
void DrawSaveScreen(pit::Console& console);
void DrawProgramScreen(pit::Console& console);
// The file name's editor, starting with kDefaultSaveFileName in `editLine`; false on ESC.
bool EditFileName(pit::Console& console, char* editLine, size_t capacity);

}  // namespace nk
