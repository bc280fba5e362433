#include "nk/dmi/get_set.h"

#include "common/hex.h"
#include "common/text.h"
#include "nk/dmi/item_access.h"
#include "nk/dmi/item_writes.h"
#include "nk/dmi/labels.h"
#include "nk/dmi/messages.h"
#include "nk/dmi/pcid_rules.h"
#include "nk/dmi/pnp_bios.h"
#include "nk/dmi/startup.h"
#include "nk/nk_texts.h"

namespace nk::dmi {

namespace {

using pit::ToUpper;

// Whether argument 2 ("/" and letters) names `letters`, and not with `notFollowedBy` after
// them ("C" but not "CT").
bool Names(const char* which, const char* letters, char notFollowedBy) {
  if (which[0] != '/') return false;
  size_t i = 0;
  for (; letters[i] != '\0'; ++i)
    if (ToUpper(which[1 + i]) != letters[i]) return false;
  return notFollowedBy == '\0' || ToUpper(which[1 + i]) != notFollowedBy;
}

void SayText(DmiState& state, Text text) { SayBytes(state, text.chars, text.length); }

// ---------------------------------------------------------------------------------------
// /g

enum class GetForm : uint8_t {
  kLabelledLine,  // label, the string, "\n"
  kLabelledText,  // label, the string (no newline)
  kPcid,          // OEM string 4 after its first space
  kCto,           // "LOC#" and OEM string 2 after its first "#"
  kValueLine,     // the line of the value
  kChannelId,
  kWallpaper,
  kBurning,
  kEStar,
};

struct GetRow {
  const char* letters;
  char notFollowedBy;
  GetForm form;
  const char* label = nullptr;
  const StringItem* string = nullptr;
  const BitsItem* bits = nullptr;
  const ValueLines* lines = nullptr;
};

// In the order they are tested.
const GetRow kGetRows[] = {
    {"CT", 0, GetForm::kLabelledLine, "System Board CT Number : ", &kCtNumberItem},
    {"S", 0, GetForm::kLabelledLine, "Serial Number : ", &kSerialNumberItem},
    {"P", 0, GetForm::kLabelledLine, "Notebook Model : ", &kNotebookModelItem},
    {"K", 0, GetForm::kLabelledLine, "SKU Number : ", &kSkuNumberItem},
    {"D", 'E', GetForm::kPcid},
    {"DE", 0, GetForm::kValueLine, nullptr, nullptr, &kImageDebugItem, &kImageDebugLines},
    {"L", 0, GetForm::kCto},
    {"A", 0, GetForm::kLabelledText, "Asset Tag Number : ", &kAssetTagItem},
    {"T", 0, GetForm::kValueLine, nullptr, nullptr, &kKeyboardTypeItem, &kKeyboardTypeLines},
    {"C", 'T', GetForm::kChannelId},
    {"O", 0, GetForm::kValueLine, nullptr, nullptr, &kOsSkuItem, &kOsSkuLines},
    {"Q", 0, GetForm::kValueLine, nullptr, nullptr, &kZoomdeckItem, &kZoomdeckLines},
    {"W", 0, GetForm::kWallpaper},
    {"B", 0, GetForm::kBurning},
    {"U", 0, GetForm::kValueLine, nullptr, nullptr, &kUndpItem, &kUndpLines},
    {"I", 0, GetForm::kValueLine, nullptr, nullptr, &kAntennaItem, &kAntennaLines},
    {"G", 0, GetForm::kValueLine, nullptr, nullptr, &kGpsItem, &kGpsLines},
    {"F", 0, GetForm::kValueLine, nullptr, nullptr, &kLumaplexItem, &kLumaplexLines},
    {"V", 0, GetForm::kValueLine, nullptr, nullptr, &kOddItem, &kOddLines},
    {"7", 0, GetForm::kValueLine, nullptr, nullptr, &kWin7Item, &kWin7Lines},
    {"E", 'S', GetForm::kValueLine, nullptr, nullptr, &kImageIdItem, &kImageIdLines},
    {"ES", 0, GetForm::kEStar},
};

void Get(DmiState& state, const GetRow& row) {
  switch (row.form) {
    case GetForm::kLabelledLine:
    case GetForm::kLabelledText:
      Say(state, "%s", row.label);
      SayText(state, GetString(state, *row.string));
      if (row.form == GetForm::kLabelledLine) Say(state, "\n");
      break;
    case GetForm::kPcid:
      SayText(state, TextAfter(GetOemString(state, kPcidOemString), kPcidMark));
      break;
    case GetForm::kCto:
      Say(state, "%s", kCtoPrefix);
      SayText(state, TextAfter(GetOemString(state, kCtoOemString), kCtoMark));
      break;
    case GetForm::kValueLine:
      if (const char* line = LineOf(*row.lines, GetBits(state, *row.bits))) Say(state, "%s", line);
      break;
    case GetForm::kChannelId: {
      const uint8_t value = GetBits(state, kChannelIdItem);
      Say(state, "Channel ID Image Configuration : [%x] %s\n", value, ChannelIdName(value));
      break;
    }
    case GetForm::kWallpaper: {
      const uint8_t value = GetBits(state, kWallpaperItem);
      Say(state, "Wall Paper : [%02X]%s", value, WallpaperLabel(value, state.flags));
      break;
    }
    case GetForm::kBurning: {
      const uint8_t value = GetBits(state, kBurningItem);
      Say(state, "Data Burning SW Version : [%x%s", value, BurningLabel(value));
      break;
    }
    case GetForm::kEStar: {
      const Text pcid = GetOemString(state, kPcidOemString);
      const char c = kEStarCharacter < pcid.length ? pcid.chars[kEStarCharacter] : '\0';
      Say(state, "e-Star Logo : [");
      SayBytes(state, &c, 1);
      Say(state, "]\n");
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------
// /s

constexpr char kStringTooLong[] = "\nERROR:more than max\n";
constexpr char kDigitTooLong[] = "\nError : More than max\n";
constexpr char kDigitInvalid[] = "\nError : Invalid Parameter\n";
constexpr char kUndpInvalid[] = "\nError : Invalid Parameter1\n";
constexpr char kOutOfRange[] = "Error: The input value is out of range ";
constexpr char kUnknownLetter[] = "Error: Invalid Parameter";
constexpr char kRefused[] = "Error";

enum class SetForm : uint8_t {
  kString,     // the whole value with its zero
  kDigit,      // the item's bits = first character - "0"
  kChannelId,  // one character: its hex digit; two: the second character's code - 20h
  kWallpaper,  // one character: its hex digit; two: first's code x 16 + second's digit
  kImageId,    // bits 6-7 = first character's code x 64, in 8 bits
  kCto,        // OEM string 2 = "LOC#" and three characters
  kRevision,   // the Platform Revision where the board keeps it
  kEStar,      // OEM string 4's character 27
};

enum class ValueTest : uint8_t { kNone, kInSet, kAbove };

struct SetRow {
  const char* letters;
  char notFollowedBy;
  SetForm form;
  uint8_t maxLength = 0;  // 0: no length test
  const char* tooLong = nullptr;
  ValueTest test = ValueTest::kNone;
  const char* values = nullptr;  // kInSet: the characters taken; kAbove: the highest one
  const char* invalid = nullptr;
  const StringItem* string = nullptr;
  const BitsItem* bits = nullptr;
  BitsWrite how = BitsWrite::kChassisByLayout;
  bool wwan = false;  // an item no-WWAN boards do not have
};

constexpr uint8_t kChannelIdArgumentLength = 2;  // "/C" and nothing after it

// In the order they are tested.
const SetRow kSetRows[] = {
    {"CT", 0, SetForm::kString, 19, kStringTooLong, ValueTest::kNone, nullptr, nullptr, &kCtNumberItem},
    {"S", 0, SetForm::kString, 10, kStringTooLong, ValueTest::kNone, nullptr, nullptr, &kSerialNumberItem},
    {"P", 0, SetForm::kString, 34, kStringTooLong, ValueTest::kNone, nullptr, nullptr, &kNotebookModelItem},
    {"K", 0, SetForm::kString, 12, kStringTooLong, ValueTest::kNone, nullptr, nullptr, &kSkuNumberItem},
    {"A", 0, SetForm::kString, 20, kStringTooLong, ValueTest::kNone, nullptr, nullptr, &kAssetTagItem},
    {"T", 0, SetForm::kDigit, 2, kDigitTooLong, ValueTest::kInSet, "01", kDigitInvalid, nullptr, &kKeyboardTypeBitItem},
    {"C", 0, SetForm::kChannelId, 0, nullptr, ValueTest::kNone, nullptr, nullptr, nullptr, &kChannelIdItem,
     BitsWrite::kBiosDword},
    {"O", 0, SetForm::kDigit, 2, kDigitTooLong, ValueTest::kInSet, "012", kDigitInvalid, nullptr, &kOsSkuItem},
    {"Q", 0, SetForm::kDigit, 2, kDigitTooLong, ValueTest::kInSet, "0345", kDigitInvalid, nullptr, &kZoomdeckItem,
     BitsWrite::kBiosDword},
    {"W", 0, SetForm::kWallpaper, 0, nullptr, ValueTest::kNone, nullptr, nullptr, nullptr, &kWallpaperItem},
    {"B", 0, SetForm::kDigit, 0, nullptr, ValueTest::kNone, nullptr, nullptr, nullptr, &kBurningItem},
    {"U", 0, SetForm::kDigit, 1, kDigitTooLong, ValueTest::kAbove, "4", kUndpInvalid, nullptr, &kUndpItem,
     BitsWrite::kChassisByLayout, true},
    {"I", 0, SetForm::kDigit, 1, kDigitTooLong, ValueTest::kAbove, "1", kDigitInvalid, nullptr, &kAntennaItem,
     BitsWrite::kChassisByLayout, true},
    {"G", 0, SetForm::kDigit, 1, kDigitTooLong, ValueTest::kAbove, "1", kDigitInvalid, nullptr, &kGpsItem,
     BitsWrite::kChassisByLayout, true},
    {"F", 0, SetForm::kDigit, 2, kDigitTooLong, ValueTest::kInSet, "012", kDigitInvalid, nullptr, &kLumaplexItem,
     BitsWrite::kBiosDword},
    {"L", 0, SetForm::kCto},
    {"R", 0, SetForm::kRevision},
    {"V", 0, SetForm::kDigit, 2, kDigitTooLong, ValueTest::kInSet, "0123456", kDigitInvalid, nullptr, &kOddItem,
     BitsWrite::kBiosDword},
    {"7", 0, SetForm::kDigit, 2, kDigitTooLong, ValueTest::kInSet, "01234", kDigitInvalid, nullptr, &kWin7Item,
     BitsWrite::kBiosDword},
    {"E", 'S', SetForm::kImageId, 2, kDigitTooLong, ValueTest::kNone, nullptr, nullptr, nullptr, &kImageIdItem,
     BitsWrite::kBiosDword},
    {"ES", 0, SetForm::kEStar},
    {"DE", 0, SetForm::kDigit, 1, kDigitTooLong, ValueTest::kAbove, "1", kDigitInvalid, nullptr, &kImageDebugItem},
};

const SetRow* FindSetRow(const DmiState& state, const char* which) {
  for (const SetRow& row : kSetRows) {
    if (!Names(which, row.letters, row.notFollowedBy)) continue;
    if (row.form == SetForm::kChannelId && pit::Length(which) != kChannelIdArgumentLength) continue;
    // No-WWAN boards keep the Platform Revision where these items would stand.
    if (row.wwan && state.flags.noWwan) return nullptr;
    return &row;
  }
  return nullptr;
}

// The value's tests; the message of the first that fails, or nullptr.
const char* Refusal(const DmiState& state, const SetRow& row, const char* value, uint8_t wallpaper) {
  if (row.maxLength != 0 && pit::BoundedLength(value, size_t{row.maxLength} + 1) > row.maxLength) return row.tooLong;
  if (row.test == ValueTest::kInSet && !pit::Contains(row.values, value[0])) return row.invalid;
  if (row.test == ValueTest::kAbove && static_cast<uint8_t>(value[0]) > static_cast<uint8_t>(row.values[0]))
    return row.invalid;
  // The group 1 board takes the wallpapers 00h and 10h only.
  constexpr uint8_t kGroup1 = 1, kOtherWallpaper = 0x10;
  if (row.form == SetForm::kWallpaper && state.boardGroup == kGroup1 && wallpaper != 0 && wallpaper != kOtherWallpaper)
    return kOutOfRange;
  return nullptr;
}

uint8_t WallpaperValue(const char* value) {
  if (value[1] == '\0') return pit::HexValueOr20(value[0]);
  return static_cast<uint8_t>(static_cast<uint8_t>(value[0]) * 16 + pit::HexValueOr20(value[1]));
}

uint8_t ChannelIdValue(const char* value) {
  constexpr uint8_t kCodeOffset = 0x20;
  if (value[1] == '\0') return pit::HexValueOr20(value[0]);
  return static_cast<uint8_t>(static_cast<uint8_t>(value[1]) - kCodeOffset);
}

uint16_t Write(DmiState& state, const SetRow& row, const char* value, uint8_t wallpaper) {
  const uint8_t digit = static_cast<uint8_t>(value[0] - '0');
  switch (row.form) {
    case SetForm::kString: return WriteStringItem(state, *row.string, value, pit::Length(value));
    case SetForm::kDigit: {
      // Older-layout boards keep the Keyboard Type in both of its bits.
      const BitsItem& item = row.bits == &kKeyboardTypeBitItem && state.flags.olderLayout ? kKeyboardTypeItem : *row.bits;
      return WriteBits(state, item, digit, row.how);
    }
    case SetForm::kChannelId: return WriteBits(state, *row.bits, ChannelIdValue(value), row.how);
    case SetForm::kWallpaper: return WriteBits(state, *row.bits, wallpaper, row.how);
    case SetForm::kImageId: {
      constexpr unsigned kImageIdShift = 6;
      const uint8_t bits = static_cast<uint8_t>(static_cast<uint8_t>(value[0]) << kImageIdShift);
      return WriteBits(state, *row.bits, static_cast<uint8_t>(bits >> kImageIdShift), row.how);
    }
    case SetForm::kCto: return WriteCto(state, value);
    case SetForm::kRevision: return WriteRevision(state, value);
    case SetForm::kEStar: return WriteEStar(state, value[0]);
  }
  return kDmiSuccess;
}

void Report(DmiState& state, uint16_t status) {
  if (status == kDmiSuccess) {
    Say(state, "%s", kModifySuccess);
  } else {
    ShowStatus(state, status);
    Say(state, "%s", kRefused);
  }
}

}  // namespace

void GetByLetter(DmiState& state, const char* which) {
  for (const GetRow& row : kGetRows)
    if (Names(which, row.letters, row.notFollowedBy)) {
      Get(state, row);
      return;
    }
}

void SetByLetter(DmiState& state, const char* which, const char* value) {
  if (Names(which, "X", 0)) {
    Refresh(state);
    Report(state, GenerateAndWriteUuid(state, UuidForm::kCommandLine));
    return;
  }
  if (value[0] == '\0') {
    Say(state, "%s", kInvalidParameterLine);
    return;
  }
  const SetRow* row = FindSetRow(state, which);
  if (!row) {
    Say(state, "%s", kUnknownLetter);
    return;
  }
  const uint8_t wallpaper = WallpaperValue(value);
  if (const char* refusal = Refusal(state, *row, value, wallpaper)) {
    Say(state, "%s", refusal);
    return;
  }
  Report(state, Write(state, *row, value, wallpaper));
  RebuildPcid(state);
}

}  // namespace nk::dmi
