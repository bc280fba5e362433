#include "nk/dmi/screens.h"

#include "common/hex.h"
#include "common/text.h"
#include "common/ui/keys.h"
#include "nk/dmi/eeprom_file.h"
#include "nk/dmi/item_access.h"
#include "nk/dmi/item_writes.h"
#include "nk/dmi/labels.h"
#include "nk/dmi/messages.h"
#include "nk/dmi/pcid_rules.h"
#include "nk/dmi/pnp_bios.h"
#include "nk/dmi/startup.h"
#include "nk/menu_input.h"

namespace nk::dmi {

namespace {

using nk::Print;

constexpr int kPcidMessageColumn = 22;
constexpr char kCtFormatLine[] = "Format: CAAAARRSSWWXXX\n";

// A refused write: its status text, then a key.
void Refused(MenuSession& s, uint16_t status) {
  if (status == kDmiSuccess) return;
  ShowStatus(s.state, status);
  WaitKey(s.state);
}

// Copies `text` into the edit line, the rest of it zero; returns its length.
size_t ToEditLine(MenuSession& s, Text text) {
  char* line = s.state.aEditLine;
  const size_t n = text.length < kEditLineSize ? text.length : kEditLineSize - 1;
  for (size_t i = 0; i < kEditLineSize; ++i) line[i] = i < n ? text.chars[i] : '\0';
  return n;
}

void PrintText(MenuSession& s, Text text) { s.console().StdWrite(text.chars, text.length); }

// ---- string screens

// Where each string screen's text lives, by StringScreenIndex (the CTO Localization Code is
// OEM string 2 after its "#").
constexpr const StringItem* kStringItems[] = {&kSerialNumberItem, &kNotebookModelItem, &kSkuNumberItem, nullptr,
                                              &kCtNumberItem};

// ---- one-digit screens

struct DigitTarget {
  const BitsItem* item;  // what the screen shows and writes; nullptr: the e-Star Logo
  BitsWrite how;
};

// By DigitScreenIndex.
constexpr DigitTarget kDigitTargets[] = {
    {&kKeyboardTypeItem, BitsWrite::kChassisByLayout}, {&kOsSkuItem, BitsWrite::kChassisByLayout},
    {&kZoomdeckItem, BitsWrite::kBiosDword},           {&kBurningItem, BitsWrite::kChassisByLayout},
    {&kUndpItem, BitsWrite::kChassisByLayout},         {&kAntennaItem, BitsWrite::kChassisByLayout},
    {&kGpsItem, BitsWrite::kChassisByLayout},          {&kLumaplexItem, BitsWrite::kBiosDword},
    {&kOddItem, BitsWrite::kBiosDword},                {&kWin7Item, BitsWrite::kBiosDword},
    {&kImageIdItem, BitsWrite::kBiosDword},            {nullptr, BitsWrite::kByte},
};

constexpr char kZoomdeckValues[] = "0345";
constexpr char kOddFirstLineSeven[] = "Selection:\n  [0] System with Internal Etchlabel ODD (DVD/BD)\n";
constexpr char kOddFirstLineSix[] = "Selection:\n  [0] System with internal ODD (DVD/BD)\n";
constexpr char kOddKeysSeven[] = "0123456";
constexpr char kOddKeysSix[] = "012345";

char EStarOf(MenuSession& s) {
  const Text pcid = GetOemString(s.state, kPcidOemString);
  return kEStarCharacter < pcid.length ? pcid.chars[kEStarCharacter] : '\0';
}

// ---- Channel ID and Wallpaper

constexpr uint8_t kChannelIdLimit = 0x1F;
constexpr uint8_t kCurrentWallpaperLimit = 0x49;
constexpr uint8_t kGroup1 = 1;
constexpr uint8_t kGroup1Wallpapers[] = {0x00, 0x10};

uint8_t CodeOf(const ChoiceField& field) {
  return static_cast<uint8_t>(pit::HexValueOr20(field.ed.value[0]) * 16 + pit::HexValueOr20(field.ed.value[1]));
}

bool CodeAccepted(const MenuSession& s, PagedScreenIndex index, uint8_t code) {
  if (index == kChannelIdScreen) return code <= kChannelIdLimit;
  if (s.state.boardGroup == kGroup1) {
    for (const uint8_t w : kGroup1Wallpapers)
      if (w == code) return true;
    return false;
  }
  return !s.state.flags.currentLayout || code <= kCurrentWallpaperLimit;
}

// The group 1 board's wallpaper screen lists its two wallpapers on one page.
void PrintGroup1Wallpapers(MenuSession& s) {
  for (const uint8_t w : kGroup1Wallpapers) s.console().StdPrintf(" [%02X]%s", w, WallpaperLabel(w, s.state.flags));
  Print(s.console(), "\n");
  PrintClosingLines(s.console());
}

}  // namespace

void RunStringScreen(MenuSession& s, StringScreenIndex index) {
  pit::Console& con = s.console();
  const StringScreenText& t = kStringScreens[index];
  const StringItem* item = kStringItems[index];
  const Text stored = item ? GetString(s.state, *item) : TextAfter(GetOemString(s.state, kCtoOemString), kCtoMark);
  const size_t length = ToEditLine(s, stored);
  DrawStringScreen(con, t, s.state.aEditLine, length, index == kCtScreen ? kCtFormatLine : nullptr);
  if (EditString(con, s.state.aEditLine, kEditLineSize, t.max, BracketColumn(t.label), kFirstRow) !=
      EditAnswer::kAccepted) {
    s.escapePressed = true;
    return;
  }
  const char* text = s.state.aEditLine;
  if (item) {
    Refused(s, WriteStringItem(s.state, *item, text, pit::Length(text)));
    return;
  }
  Refused(s, WriteCto(s.state, text));
  RebuildPcid(s.state);
}

void RunDigitScreen(MenuSession& s, DigitScreenIndex index) {
  pit::Console& con = s.console();
  const DigitScreenText& t = kDigitScreens[index];
  const DigitTarget& target = kDigitTargets[index];
  const bool eStar = target.item == nullptr;
  const uint8_t value = eStar ? 0 : GetBits(s.state, *target.item);
  char stored[2] = {eStar ? EStarOf(s) : pit::DigitOrSpace(value), '\0'};

  con.Clear();
  Print(con, t.label);
  if (eStar) {
    con.StdWrite(stored, 1);
    Print(con, "]\n\n");
  } else {
    if (index != kZoomdeckScreen || pit::Contains(kZoomdeckValues, stored[0])) con.StdPrintf("%x", value);
    Print(con, "]\n\n");
  }
  const char* allowed = t.allowed;
  if (index == kOddScreen) {
    const bool seven = s.state.flags.sevenOddValues;
    Print(con, seven ? kOddFirstLineSeven : kOddFirstLineSix);
    PrintSelectionLines(con, pit::Feature(t.item), false, seven ? pit::OddLabels::kSevenRows : pit::OddLabels::kSixRows, 1);
    Print(con, "\n");
    PrintClosingLines(con);
    allowed = seven ? kOddKeysSeven : kOddKeysSix;
  } else {
    DrawDigitScreenBody(con, t);
  }

  ChoiceField field = CharacterField(stored, 1, allowed, BracketColumn(t.label), kFirstRow);
  if (ReadCharacterChoice(con, field) != ChoiceAnswer::kAccepted) {
    s.escapePressed = true;
    return;
  }
  const char c = field.ed.value[0];
  uint16_t status = kDmiSuccess;
  if (eStar) {
    status = WriteEStar(s.state, c);
  } else {
    // The Keyboard Type goes into bit 3 alone on current-layout boards, as /s writes it.
    const BitsItem& item =
        index == kKeyboardScreen && !s.state.flags.olderLayout ? kKeyboardTypeBitItem : *target.item;
    status = WriteBits(s.state, item, static_cast<uint8_t>(c - '0'), target.how);
  }
  Refused(s, status);
  RebuildPcid(s.state);
}

void RunPagedScreen(MenuSession& s, PagedScreenIndex index) {
  pit::Console& con = s.console();
  const PagedScreenText& t = kPagedScreens[index];
  const bool channel = index == kChannelIdScreen;
  const BitsItem& item = channel ? kChannelIdItem : kWallpaperItem;
  char stored[3] = {};
  pit::PutHexByte(stored, GetBits(s.state, item));
  const int listRow = DrawPagedScreenHead(con, t, stored);
  const int column = BracketColumn(t.label);
  ChoiceField field = CharacterField(stored, 2, kRevisionDigits, column, kFirstRow);
  const bool twoWallpapers = !channel && s.state.boardGroup == kGroup1;
  pit::ui::PagedList pages = CodePages();
  for (;;) {
    con.SetCursor(1, listRow);
    if (twoWallpapers)
      PrintGroup1Wallpapers(s);
    else
      PrintCodePage(con, t, t.pages[pages.page()]);
    const ChoiceAnswer answer = ReadCharacterChoice(con, field, twoWallpapers ? nullptr : &pages);
    if (answer == ChoiceAnswer::kEscape) {
      s.escapePressed = true;
      return;
    }
    if (answer == ChoiceAnswer::kAccepted) break;
  }
  const uint8_t code = CodeOf(field);
  if (!CodeAccepted(s, index, code)) {
    con.SetCursor(column, kFirstRow);
    Print(con, kOutOfRangeMessage);
    WaitKey(s.state);
    return;
  }
  Refused(s, WriteBits(s.state, item, code, channel ? BitsWrite::kBiosDword : BitsWrite::kChassisByLayout));
  RebuildPcid(s.state);
}

void RunRevisionScreen(MenuSession& s) {
  pit::Console& con = s.console();
  char stored[kRevisionWidth + 1] = {' ', ' ', ' ', '\0'};
  con.Clear();
  if (s.state.flags.noWwan) {
    GetStructure(s.state, Structure::kChassis);
    const uint8_t b15 = StructureByte(s.state, kRevisionThirdDigitItem.offset);
    const uint8_t b16 = StructureByte(s.state, kRevisionFirstDigitsItem.offset);
    con.StdPrintf("%s%02X%0X]\n", kRevisionLabel, b16, b15 >> 4);
    stored[0] = pit::HexDigitChar(static_cast<uint8_t>(b16 >> 4));
    stored[1] = pit::HexDigitChar(b16);
    stored[2] = pit::HexDigitChar(static_cast<uint8_t>(b15 >> 4));
  } else {
    const Text revision = GetOemString(s.state, kRevisionOemString);
    Print(con, kRevisionLabel);
    PrintText(s, revision);
    Print(con, "]\n");
    for (size_t i = 0; i < kRevisionWidth && i < revision.length; ++i) stored[i] = revision.chars[i];
  }
  DrawRevisionScreenBody(con);
  ChoiceField field = CharacterField(stored, kRevisionWidth, kRevisionDigits, BracketColumn(kRevisionLabel), kFirstRow);
  if (ReadCharacterChoice(con, field) != ChoiceAnswer::kAccepted) {
    s.escapePressed = true;
    return;
  }
  Refused(s, WriteRevision(s.state, field.ed.value));
  RebuildPcid(s.state);
}

void RunUuidScreen(MenuSession& s) {
  pit::Console& con = s.console();
  for (;;) {
    GetStructure(s.state, Structure::kSystem);
    uint8_t uuid[kUuidBytes];
    for (uint8_t i = 0; i < kUuidBytes; ++i) uuid[i] = StructureByte(s.state, static_cast<uint8_t>(kUuidOffset + i));
    DrawUuidScreen(con, uuid);
    const char k = pit::ui::ReadKey(con).Char();
    if (k == pit::key::kEsc) break;
    if (k != '1') continue;
    con.SetCursor(kUuidChoiceColumn, kUuidChoiceRow);
    con.PutChar('1');
    if (pit::ui::ReadKey(con).Is(pit::key::kEnter)) Refused(s, GenerateAndWriteUuid(s.state, UuidForm::kMenu));
  }
  s.escapePressed = true;
}

void RunPcidScreen(MenuSession& s) {
  pit::Console& con = s.console();
  const size_t length = ToEditLine(s, TextAfter(GetOemString(s.state, kPcidOemString), kPcidMark));
  DrawPcidScreen(con, s.state.aEditLine, length, static_cast<int>(PcidTextLengthOf(s.state.aEditLine)));
  if (EditString(con, s.state.aEditLine, kEditLineSize, kPcidTextLengthFull, BracketColumn(kPcidLabel), kFirstRow,
                 true) != EditAnswer::kAccepted) {
    s.escapePressed = true;
    return;
  }
  const PcidCheck check = CheckNewPcid(s.state, s.state.aEditLine, true);
  const char* message = nullptr;
  switch (check.verdict) {
    case PcidVerdict::kAccepted: break;
    case PcidVerdict::kVersionNotApplicable: message = kVersionNotApplicableMessage; break;
    case PcidVerdict::kInvalid: message = kPcidInvalidMessage; break;
    case PcidVerdict::kOutOfRange:
      message = check.failedCheck->item == pit::FeatureId::kEStar ? kEStarRangeMessage : check.failedCheck->message;
      break;
  }
  if (message) {
    con.SetCursor(kPcidMessageColumn, kFirstRow);
    Print(con, message);
    WaitKey(s.state);
    return;
  }
  StorePcidText(s.state, s.state.aEditLine, RefusalReport::kAlways);
  RebuildPcid(s.state);
}

void RunReadOut(MenuSession& s) {
  pit::Console& con = s.console();
  DmiState& state = s.state;
  DrawReadOutHeader(con);
  Print(con, "Notebook Model        : [");
  PrintText(s, GetString(state, kNotebookModelItem));
  Print(con, "]\nSKU Number            : [");
  PrintText(s, GetString(state, kSkuNumberItem));
  Print(con, "]\nCTO Localization Code : [");
  PrintText(s, TextAfter(GetOemString(state, kCtoOemString), kCtoMark));
  Print(con, "]\nSerial Number         : [");
  PrintText(s, GetString(state, kSerialNumberItem));
  Print(con, "]\nUUID Number           : [");
  GetStructure(state, Structure::kSystem);
  for (uint8_t i = 0; i < kUuidBytes; ++i) con.StdPrintf("%02X", StructureByte(state, static_cast<uint8_t>(kUuidOffset + i)));
  Print(con, "]\n");
  // The OS SKU line for the values that have a label.
  const char code[2] = {pit::DigitOrSpace(GetBits(state, kOsSkuItem)), '\0'};
  if (const pit::SelectionLabel* label = pit::FindSelectionLabel(pit::Feature(pit::FeatureId::kOSSKU), code))
    con.StdPrintf("OS SKU                :%s\n", label->text);
  if (state.flags.noWwan) {
    GetStructure(state, Structure::kChassis);
    con.StdPrintf("Platform Revision     : [%02X%0X]\n", StructureByte(state, kRevisionFirstDigitsItem.offset),
                  StructureByte(state, kRevisionThirdDigitItem.offset) >> 4);
  } else {
    Print(con, "Platform Revision     : [");
    PrintText(s, GetOemString(state, kRevisionOemString));
    Print(con, "]\n");
  }
  Print(con, "PCID                  : [");
  PrintText(s, TextAfter(GetOemString(state, kPcidOemString), kPcidMark));
  Print(con, "]\nSystem Board CT Number: [");
  PrintText(s, GetString(state, kCtNumberItem));
  Print(con, "]\n\n\n\n\n\n\n");
  FinishReadOut(con);
}

void RunSaveScreen(MenuSession& s) {
  DrawSaveScreen(s.console());
  if (!EditFileName(s.console(), s.state.aEditLine, kEditLineSize)) {
    s.escapePressed = true;
    return;
  }
  SaveEepromFile(s.state, s.state.aEditLine);
}

void RunProgramScreen(MenuSession& s) {
  DrawProgramScreen(s.console());
  if (!EditFileName(s.console(), s.state.aEditLine, kEditLineSize)) {
    s.escapePressed = true;
    return;
  }
  ProgramEepromFile(s.state, s.state.aEditLine);
}

}  // namespace nk::dmi
