#include "lorq707/ui/selection_screens.h"

#include "common/catalogue.h"
#include "common/channel_ids.h"
#include "common/hex.h"
#include "common/ui/choice_editor.h"
#include "common/ui/keys.h"
#include "common/ui/label_list.h"
#include "lorq707/bios_area.h"
#include "lorq707/item_store.h"
#include "lorq707/revisions.h"
#include "lorq707/ui/editors.h"
#include "lorq707/ui/screen_text.h"

namespace lorq707 {

namespace {

using pit::ui::EditResult;
using pit::ui::Key;

constexpr char kNoDefinition[] = "No definition for this system\n\n";
constexpr const char* kSaveAndReturn[] = {"\n\n", "Save to EEPROM      : <Enter>\n", "Return to Main Menu : <ESC>\n"};

// --- the one-key screens

struct OneKeyScreen {
  pit::Field field;
  const char* valueFormat;  // "...: [%u]\n\n"
  uint8_t shownMax;         // stored values up to this one have a value line
  const char* otherValue;   // the line of any other stored value
  pit::TextLines choices;
  const char* prompt;       // nullptr: the prompt row stays empty
  int row, column;          // where the keys are awaited
  const char* keys;         // the keys, each storing its digit value
  const char* offValue = nullptr;  // the line of a value the item counts as switched off
};

// What a value-line function returns for a value with no line of its own, and for the
// switched-off value (the Lumaplex edition 00h).
constexpr int kOtherValue = -1;
constexpr int kOffValue = -2;

// A one-key screen's keys: one position that every listed key types over.
constexpr pit::ui::ChoiceRules OneKeyRules(const char* keys) {
  return {{pit::ui::CharacterOfSet, keys}, '\0', false, true, false, pit::ui::ChoiceBackspace::kIgnored};
}

// Shared by every one-key screen: draw, then keys until Enter or Esc. `shown` gives the
// value that the value line shows for a stored byte, or kOtherValue / kOffValue.
void RunOneKey(Lorq707State& s, const OneKeyScreen& screen, int (*shown)(const Lorq707State& s, uint8_t stored),
               void (*store)(Lorq707State& s, char key)) {
  pit::Console& con = s.console();
  con.Clear();
  con.SetCursor(1, 2);
  const int value = shown(s, s.aProductImage[screen.field.offset]);
  if (value >= 0 && value <= screen.shownMax)
    con.StdPrintf(screen.valueFormat, static_cast<unsigned>(value));
  else if (value == kOffValue && screen.offValue != nullptr)
    Print(s, screen.offValue);
  else
    Print(s, screen.otherValue);
  PrintLines(s, screen.choices);
  if (screen.prompt != nullptr) Print(s, screen.prompt);
  PrintLines(s, pit::MakeTable(kSaveAndReturn));
  pit::ui::ChoiceEditor ed;
  pit::ui::StartChoiceEditor(ed, 1, nullptr, OneKeyRules(screen.keys));
  for (Key key;;) {
    switch (ChoiceRound(s, ed, screen.column, screen.row, key)) {
      case EditResult::kEsc:
        return;
      case EditResult::kEnter:
        WriteProductArea(s);
        return;
      case EditResult::kContinue:
        if (ed.typedAt == pit::ui::kNothingTyped) break;
        store(s, ed.value[0]);
        con.PutChar(ed.value[0]);
        break;
    }
  }
}

int AsStored(const Lorq707State&, uint8_t v) { return v; }

template <const OneKeyScreen& screen>
void StoreDigit(Lorq707State& s, char key) {
  s.aProductImage[screen.field.offset] = static_cast<uint8_t>(key - '0');
}

template <const OneKeyScreen& screen>
void RunDigitScreen(Lorq707State& s) {
  RunOneKey(s, screen, AsStored, StoreDigit<screen>);
}

constexpr const char* kKeyboardChoices[] = {"   Selections:\n", "         [0] Non-Japanse Keyboard\n",
                                            "         [1] Japanse Keyboard\n"};
constexpr OneKeyScreen kKeyboardScreen{area::kKeyboardType, "Keyboard Type: [%u]\n\n", 1,
                                       "Keyboard Type is undefined\n\n", pit::MakeTable(kKeyboardChoices),
                                       "Set keyboard Type:[0/1] ", 7, 25, "01"};

// The Japanese keyboard is stored as 2 and shown as 1; a stored 1 is undefined.
int KeyboardShown(const Lorq707State&, uint8_t v) {
  if (v == kKeyboardJapanese) return 1;
  return v == kKeyboardNonJapanese ? 0 : kOtherValue;
}
void StoreKeyboard(Lorq707State& s, char key) {
  s.aProductImage[area::kKeyboardType.offset] = key == '1' ? kKeyboardJapanese : kKeyboardNonJapanese;
}

constexpr const char* kOsSkuChoices[] = {"    Selection:\n",
                                         "          [0] System is shipped with Non-Windows Vista OS\n",
                                         "          [1] System is shipped with Windows Vista OS\n",
                                         "          [2] System is shipped with Windows 7 OS\n"};
constexpr OneKeyScreen kOsSkuScreen{area::kOsSku, "OS SKU: [%u]\n\n", 2, kNoDefinition,
                                    pit::MakeTable(kOsSkuChoices), "Set System OS SKU configuration:[0-2] ", 8,
                                    39, "012"};

constexpr const char* kBurningChoices[] = {
    "   Selections:\n",
    "         [0] Free Version\n",
    "         [1] Main Stream Version\n",
    "         [2] High-End Version\n",
    "\n",
    "Description:\n",
    "  0 = Free Version (Essential; system supports Combo ODD)\n",
    "  1 = Main Stream Version (Deluxe; system supports DVD writer device)\n",
    "  2 = High-End Version (Premium; system supports HD DVD/BD device)\n",
    "\n"};
constexpr OneKeyScreen kBurningScreen{area::kBurningSwVersion, "Data Burning SW Version: [%u]\n\n", 2,
                                      "Data Burning SW Version: [0]\n\n", pit::MakeTable(kBurningChoices),
                                      "Set Data Burning SW Version:[0/1/2] ", 14, 37, "012"};

constexpr const char* kWwanCarrierChoices[] = {"   Selections:\n",
                                               "         [0] No Carrier Preference\n",
                                               "         [1] Carrier Group 1 (Verizon)\n",
                                               "         [2] Carrier Group 2 (AT&T)\n",
                                               "         [3] Carrier Group 3 (Sprint)\n",
                                               "         [4] Carrier Group 4 (Verizon, Sprint and AT&T)\n"};
constexpr OneKeyScreen kWwanCarrierScreen{area::kWwanCarrier, "WWAN Preferred Carrier for UNDP: [%u]\n\n", 4,
                                          kNoDefinition, pit::MakeTable(kWwanCarrierChoices),
                                          "WWAN Preferred Carrier for UNDP:[0-4] ", 10, 39, "01234"};

constexpr const char* kWwanAntennaChoices[] = {"   Selections:\n",
                                               "         [0] WWAN Internal Antenna does not exist on the platform\n",
                                               "         [1] WWAN Internal Antenna is on the platform\n"};
constexpr OneKeyScreen kWwanAntennaScreen{area::kWwanAntenna, "WWAN Internal Antenna Configuration: [%u]\n\n", 1,
                                          kNoDefinition, pit::MakeTable(kWwanAntennaChoices),
                                          "WWAN Internal Antenna Configuration:[0/1] ", 7, 43, "01"};

constexpr const char* kGpsChoices[] = {"   Selections:\n",
                                       "         [0] GPS Capable Antenna does not exist on the platform\n",
                                       "         [1] GPS Capable Antenna is on the platform\n"};
constexpr OneKeyScreen kGpsScreen{area::kGpsAntenna, "GPS Capable Antenna Configuration: [%u]\n\n", 1,
                                  kNoDefinition, pit::MakeTable(kGpsChoices), nullptr, 7, 43, "01"};

constexpr const char* kImageIdChoices[] = {"   Selections:\n", "         [0] Standard Image\n",
                                           "         [1] SMB Image\n", "         [2] WiMax Image\n",
                                           "         [3] Beats\n"};
constexpr OneKeyScreen kImageIdScreen{area::kImageId, "Image ID: [%u]\n\n", 3, kNoDefinition,
                                      pit::MakeTable(kImageIdChoices), "Set Image ID:[0-3] ", 9, 20, "0123"};

constexpr const char* kEStarChoices[] = {"   Selections:\n", "         [0] No e-Star Logo\n",
                                         "         [1] Has e-Star logo in MFU of Start menu\n"};
constexpr OneKeyScreen kEStarScreen{area::kEStar, "e-Star Logo: [%u]\n\n", 1, kNoDefinition,
                                    pit::MakeTable(kEStarChoices), "Set e-Star Logo:[0-1] ", 7, 23, "01"};

constexpr const char* kWin7Choices[] = {"   Selections:\n",        "         [0] Starter\n",
                                        "         [1] Home Basic\n", "         [2] Home Premium\n",
                                        "         [3] Professional\n", "         [4] Ultimate\n"};
constexpr OneKeyScreen kWin7Screen{area::kWin7Config, "Win 7 Configuration: [%u]\n\n", 4, kNoDefinition,
                                   pit::MakeTable(kWin7Choices), "Set Win 7 Configuration:[0-4] ", 10, 31, "01234"};

// ODD: seven values while the board has the version-04 items, six (plain wording) otherwise.
constexpr const char* kOddSevenChoices[] = {"   Selections:\n",
                                            "         [0] System with Internal Etchlabel ODD (DVD/BD)\n",
                                            "         [1] System bundled with external Etchlabel DVD\n",
                                            "         [2] System bundled with external Etchlabel BD\n",
                                            "         [3] System without ODD\n",
                                            "         [4] System bundled with external non-Etchlabel DVD\n",
                                            "         [5] System bundled with external non-Etchlabel BD\n",
                                            "         [6] System with internal non-Etchlabel ODD (DVD/BD)\n"};
constexpr const char* kOddSixChoices[] = {"   Selections:\n",
                                          "         [0] System with Internal ODD (DVD/BD)\n",
                                          "         [1] System bundled with external Etchlabel DVD\n",
                                          "         [2] System bundled with external Etchlabel BD\n",
                                          "         [3] System without ODD\n",
                                          "         [4] System bundled with external non-Etchlabel DVD\n",
                                          "         [5] System bundled with external non-Etchlabel BD\n"};
constexpr OneKeyScreen kOddSevenScreen{area::kOddConfig, "ODD Configuration: [%u]\n\n", 6, kNoDefinition,
                                       pit::MakeTable(kOddSevenChoices), "Set ODD Configuration:[0-6] ", 12, 29,
                                       "0123456"};
constexpr OneKeyScreen kOddSixScreen{area::kOddConfig, "ODD Configuration: [%u]\n\n", 5, kNoDefinition,
                                     pit::MakeTable(kOddSixChoices), "Set ODD Configuration:[0-5] ", 11, 29,
                                     "012345"};

// --- Zoomdeck Mode and Lumaplex Edition

constexpr const char* kZoomdeckChoices[] = {
    "   Selections:\n",
    "         [0] Install MVSO\n",
    "         [3] Install MVSO and ZD4W\n",
    "         [4] Lumaplex without Instant On\n",
    "         [5] Lumaplex with Instant On\n\n",
    "Note:\n",
    "Value 1 and 2 are not available for the platforms after 1C07.\n",
    "If the value is 4 and 5, it is necessary to Set Option 9, Lumaplex Edition\n",
    "Configuration.\n",
    "Lumaplex is support from 3C08 platforms.\n\n"};
constexpr char kZoomdeckPrompt[] = "Set ZoomDeck Mode:[0/3/4/5] ";
constexpr int kZoomdeckRow = 16;

// The mode shown: 0, 3, 4 or 5, or -1 for an undefined combination (mode 1 included).
int ZoomdeckShown(const Lorq707State& s, uint8_t) {
  const uint8_t first = s.aProductImage[area::kZoomdeckFirst.offset];
  const uint8_t second = s.aProductImage[area::kZoomdeckSecond.offset];
  const bool edition = s.aProductImage[area::kLumaplexConfig.offset] != kLumaplexOff;
  if (first == 0 && second == 0) return edition ? 4 : 0;
  if (first == 1 && second == 1 && !edition) return 3;
  if (first == 1 && second == 0 && edition) return 5;
  return kOtherValue;
}

constexpr OneKeyScreen kZoomdeckScreen{area::kZoomdeckFirst, "ZoomDeck Mode: [%u]\n\n", 5,
                                       "ZoomDeck Mode is undefined\n\n", pit::MakeTable(kZoomdeckChoices),
                                       kZoomdeckPrompt, kZoomdeckRow, sizeof kZoomdeckPrompt, "0345"};

// Modes 4 and 5 leave FDh as it is: they take effect with a Lumaplex edition only.
void SetZoomdeckMode(Lorq707State& s, char key) {
  const uint8_t first = key == '3' || key == '5' ? 1 : 0;
  const uint8_t second = key == '3' ? 1 : 0;
  SetZoomdeck(s, {first, second, key == '0' || key == '3' ? kLumaplexOff : kKeepLumaplex});
}

constexpr const char* kLumaplexChoices[] = {
    "   Selections:\n",
    "         [0] Lumaplex\n",
    "         [1] Lumaplex Premium\n",
    "         [2] Lumaplex Life\n\n",
    "Note:\n",
    "Lumaplex is supported from 3C08 platforms. This option is meaningful\n",
    "when Zoomdeck Mode, Option 3, is set to 4 or 5. If ZoomDeck mode is\n",
    "set to 0 or 3, the Lumaplex Edition Configuration is ignored.\n",
    "\n"};
constexpr char kLumaplexPrompt[] = "Set Lumaplex :[0/1/2] ";
constexpr int kLumaplexRow = 14;
constexpr uint8_t kEditionCodes[] = {kLumaplexEdition0, kLumaplexEdition1, kLumaplexEdition2};

int LumaplexShown(const Lorq707State&, uint8_t v) {
  if (v == kLumaplexOff) return kOffValue;
  for (uint8_t i = 0; i < sizeof kEditionCodes; ++i)
    if (v == kEditionCodes[i]) return i;
  return kOtherValue;
}

constexpr OneKeyScreen kLumaplexScreen{area::kLumaplexConfig, "Lumaplex Edition Configuration: [%u]\n\n", 2,
                                       "Lumaplex Edition Configuration is no define\n\n",
                                       pit::MakeTable(kLumaplexChoices), kLumaplexPrompt, kLumaplexRow,
                                       sizeof kLumaplexPrompt, "012",
                                       "Lumaplex Edition Configuration has been disabled\n\n"};

void StoreLumaplex(Lorq707State& s, char key) {
  s.aProductImage[area::kLumaplexConfig.offset] = kEditionCodes[key - '0'];
}

// --- two-key code screens: Channel ID and Wall Paper

constexpr int kCodePromptRow = 23;

// A code of two keys: the first one of `highDigits` fixes the high digit and cannot be
// changed on the screen; then every low hex digit that makes an allowed code with it stores
// the code at once, the last one kept.
struct CodeEntry {
  pit::Field field;
  int highColumn;                        // where the first key is awaited and echoed
  const char* highDigits;
  bool (*allowed)(uint8_t high, uint8_t low);
};

constexpr size_t kCodeKeys = 2;

// Both keys as typed: the high one of the entry's digits, the low one a hex digit it allows.
bool CodeKey(const char* value, size_t position, char& c, const void* context) {
  const CodeEntry& e = *static_cast<const CodeEntry*>(context);
  if (position == 0) return pit::Contains(e.highDigits, c);
  const uint8_t low = HexCharValue(c);
  return IsHexDigitValue(low) && e.allowed(HexCharValue(value[0]), low);
}

void StartCodeEntry(pit::ui::ChoiceEditor& ed, const CodeEntry& e) {
  const pit::ui::ChoiceRules rules{{CodeKey, &e}, '\0', false, true, false, pit::ui::ChoiceBackspace::kIgnored};
  pit::ui::StartChoiceEditor(ed, kCodeKeys, nullptr, rules);
}

enum class CodeAnswer : uint8_t { kDone, kPageKey };

// Reads the code's keys until Enter (once the high digit is there) or Esc. `pageKey`, when
// given, sees each key before the high digit; true ends the reading with kPageKey.
CodeAnswer ReadCode(Lorq707State& s, const CodeEntry& e, bool (*pageKey)(const Key& k) = nullptr) {
  pit::Console& con = s.console();
  pit::ui::ChoiceEditor ed;
  StartCodeEntry(ed, e);
  for (Key key;;) {
    con.SetCursor(e.highColumn + static_cast<int>(ed.cursor), kCodePromptRow);
    key = pit::ui::ReadKey(con);
    if (ed.cursor == 0 && pageKey != nullptr && pageKey(key)) return CodeAnswer::kPageKey;
    switch (pit::ui::ChoiceEditorKey(ed, key)) {
      case EditResult::kEsc:
        return CodeAnswer::kDone;
      case EditResult::kEnter:
        if (ed.cursor == 0) break;
        WriteProductArea(s);
        return CodeAnswer::kDone;
      case EditResult::kContinue:
        if (ed.typedAt == pit::ui::kNothingTyped) break;
        if (ed.typedAt == 1)
          s.aProductImage[e.field.offset] =
              static_cast<uint8_t>(HexCharValue(ed.value[0]) << 4 | HexCharValue(ed.value[1]));
        con.PutChar(ed.value[ed.typedAt]);
        break;
    }
  }
}

constexpr size_t kListRows = 19;  // the rows of a two-column list
constexpr pit::ui::TwoColumns kChannelColumns{kListRows, 40, false};  // the second column at 42
constexpr uint8_t kChannelMax = 0x1F;
constexpr int kChannelHighColumn = 44;

bool ChannelLowAllowed(uint8_t, uint8_t) { return true; }
constexpr CodeEntry kChannelEntry{area::kChannelId, kChannelHighColumn, "01", ChannelLowAllowed};

// Wall Paper: 00h, 0Ch-0Fh, 10h-3Fh, 40h-4Ch.
constexpr uint8_t kWallPaperMax = 0x4C;
bool WallPaperAllowed(uint8_t high, uint8_t low) {
  const uint8_t code = static_cast<uint8_t>(high << 4 | low);
  if (high == 0) return low == 0 || low >= 0x0C;
  return code <= kWallPaperMax;
}
constexpr int kWallPaperHighColumn = 25;
constexpr CodeEntry kWallPaperEntry{area::kWallPaper, kWallPaperHighColumn, "01234", WallPaperAllowed};
constexpr pit::ui::TwoColumns kWallPaperColumns{kListRows, 36, false};  // the second column at 38

struct WallPaperPage {
  uint8_t leftCodes[kListRows];  // one column
  size_t leftCount;
  uint8_t rightFirst, rightLast;
  const char* prompt;
  const char* saveLine;
};
constexpr WallPaperPage kWallPaperPages[] = {
    {{0x00, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C,
      0x1D},
     kListRows, 0x1E, 0x30, "Set Wall Paper: [00-30] ", "Save to EEPROM      : <Enter>        <PgDn> Next page\n"},
    {{0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42,
      0x43},
     kListRows, 0x44, 0x4C, "Set Wall Paper: [00-4C] ", "Save to EEPROM      : <Enter>        <PgUp> Previous page\n"},
};

// The design's name of a Wall Paper code, from the catalogue (the text after its code).
const char* WallPaperName(uint8_t code) {
  char text[3];
  pit::PutHexByte(text, code);
  text[2] = '\0';
  const pit::SelectionLabel* label = pit::FindWallPaperDesign(text);
  constexpr size_t kCodePrefix = 6;  // " [0C] "
  return label != nullptr ? label->text + kCodePrefix : "";
}

constexpr size_t kCodeLineSize = 48;
using CodeLineText = char[kCodeLineSize];

// indent, "[" code "] " and the name, cut to the line's size.
void CodeLine(CodeLineText& line, const char* indent, uint8_t code, const char* name) {
  size_t n = 0;
  auto put = [&](char c) {
    if (n + 1 < kCodeLineSize) line[n++] = c;
  };
  for (const char* p = indent; *p != '\0'; ++p) put(*p);
  char hex[2];
  pit::PutHexByte(hex, code);
  put('[');
  put(hex[0]);
  put(hex[1]);
  put(']');
  put(' ');
  for (const char* p = name; *p != '\0'; ++p) put(*p);
  line[n] = '\0';
}

constexpr char kLeftIndent[] = "     ";

// The lines of a two-column list of codes, those of the left column indented.
struct CodeLines {
  CodeLineText lines[2 * kListRows];
  const char* texts[2 * kListRows];
  size_t count = 0;
  void Add(uint8_t code, const char* name, bool left) {
    CodeLine(lines[count], left ? kLeftIndent : "", code, name);
    texts[count] = lines[count];
    ++count;
  }
};

void DrawWallPaperPage(Lorq707State& s, const WallPaperPage& page) {
  pit::Console& con = s.console();
  con.Clear();
  con.SetCursor(1, 2);
  const uint8_t stored = s.aProductImage[area::kWallPaper.offset];
  if (stored <= kWallPaperMax)
    con.StdPrintf("Wall Paper is: [%02X]\n", stored);
  else
    Print(s, "No definition for this system\n");
  Print(s, "    Selection:\n");
  CodeLines list;
  for (size_t i = 0; i < page.leftCount; ++i) list.Add(page.leftCodes[i], WallPaperName(page.leftCodes[i]), true);
  for (unsigned c = page.rightFirst; c <= page.rightLast; ++c)
    list.Add(static_cast<uint8_t>(c), WallPaperName(static_cast<uint8_t>(c)), false);
  pit::ui::PrintTwoColumns(con, list.texts, list.count, page.leftCount, kWallPaperColumns);
  Print(s, page.prompt);
  Print(s, "\n");
  Print(s, page.saveLine);
  Print(s, "Return to Main Menu : <ESC>");
}

// The page keys are compared by their value alone: the scan codes of PgDn and PgUp (51h,
// 49h) are also the letters "Q" and "I".
bool NextPageKey(const Key& k) { return k.code == pit::ui::kNextPageValue; }
bool PreviousPageKey(const Key& k) { return k.code == pit::ui::kPreviousPageValue; }

}  // namespace

void vKeyboardTypeScreen(Lorq707State& s) { RunOneKey(s, kKeyboardScreen, KeyboardShown, StoreKeyboard); }
void vOsSkuScreen(Lorq707State& s) { RunDigitScreen<kOsSkuScreen>(s); }
void vBurningSwVersionScreen(Lorq707State& s) { RunDigitScreen<kBurningScreen>(s); }
void vWwanCarrierScreen(Lorq707State& s) { RunDigitScreen<kWwanCarrierScreen>(s); }
void vWwanAntennaScreen(Lorq707State& s) { RunDigitScreen<kWwanAntennaScreen>(s); }
void vGpsAntennaScreen(Lorq707State& s) { RunDigitScreen<kGpsScreen>(s); }
void vImageIdScreen(Lorq707State& s) { RunDigitScreen<kImageIdScreen>(s); }
void vEStarScreen(Lorq707State& s) { RunDigitScreen<kEStarScreen>(s); }
void vWin7ConfigScreen(Lorq707State& s) { RunDigitScreen<kWin7Screen>(s); }

void vOddConfigScreen(Lorq707State& s) {
  if (Rev4FeaturesPresent(s))
    RunDigitScreen<kOddSevenScreen>(s);
  else
    RunDigitScreen<kOddSixScreen>(s);
}

void vZoomdeckModeScreen(Lorq707State& s) { RunOneKey(s, kZoomdeckScreen, ZoomdeckShown, SetZoomdeckMode); }

void vLumaplexScreen(Lorq707State& s) { RunOneKey(s, kLumaplexScreen, LumaplexShown, StoreLumaplex); }

void vChannelIdScreen(Lorq707State& s) {
  pit::Console& con = s.console();
  con.Clear();
  con.SetCursor(1, 2);
  const uint8_t stored = s.aProductImage[area::kChannelId.offset];
  if (stored <= kChannelMax)
    con.StdPrintf("Channel ID Image Configuration: [%02X]\n", stored);
  else
    Print(s, "No definition for this system\n");
  Print(s, "    Selection:\n");
  CodeLines list;
  for (uint8_t code = 0; code <= kChannelMax; ++code)
    list.Add(code, pit::ChannelIdNameOf(code, pit::ChannelSpelling::kTwoColumns), code < kListRows);
  pit::ui::PrintTwoColumns(con, list.texts, list.count, kListRows, kChannelColumns);
  Print(s, "Set Channel ID Image configuration:[00-1F] ");
  Print(s, "\n");
  Print(s, "Save to EEPROM      : <Enter>\n");
  Print(s, "Return to Main Menu : <ESC>");
  ReadCode(s, kChannelEntry);
}

void vWallPaperScreen(Lorq707State& s) {
  size_t page = 0;
  for (;;) {
    DrawWallPaperPage(s, kWallPaperPages[page]);
    if (ReadCode(s, kWallPaperEntry, page == 0 ? NextPageKey : PreviousPageKey) == CodeAnswer::kDone) return;
    page = 1 - page;
  }
}

}  // namespace lorq707
