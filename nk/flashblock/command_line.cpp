#include "nk/flashblock/command_line.h"

#include "common/hex.h"
#include "common/text.h"
#include "nk/command_args.h"
#include "nk/flashblock/block_pcid.h"
#include "nk/flashblock/menus.h"
#include "nk/flashblock/product_block.h"
#include "nk/flashblock/uuid.h"
#include "nk/usage_pages.h"

namespace nk {

namespace {

constexpr char kSetVersionMissing[] = "\nError: Invalid Parameter  ex:tovi /SetZNVer 1.0\n";
constexpr const char* kInvalidParameter = kInvalidParameterLine;

// ---- arguments and matching

enum class Case : uint8_t { kExact, kEither };

using pit::BoundedLength;
using pit::ToUpper;

// Compares the characters of `option` with the start of `arg`; the rest of `arg` is ignored.
bool Matches(const char* arg, const char* option, Case letterCase) {
  return pit::StartsWith(arg, option, letterCase == Case::kEither);
}

void Print(pit::Platform& platform, const char* text) {
  platform.out.Write(text, pit::Length(text));
}

void PrintField(pit::Platform& platform, const NkState& state, pit::Field field) {
  platform.out.Write(reinterpret_cast<const char*>(state.Field(field)), field.width);
}

// ---- /SetZNVer and /GetVenVer

// Returns true when the override was set (the tests go on), false when the run ends.
bool SetVersionOverride(NkState& state, pit::Platform& platform, const char* text) {
  if (!StoreVersionOverride(text, state.aVersionOverride, state.bVersionOverride)) {
    Print(platform, kSetVersionMissing);
    return false;
  }
  Print(platform, kSetVersionSuccess);
  return true;
}

// ---- item options

enum class ItemOptionKind : uint8_t { kUuid, kString, kPcid };

struct ItemOption {
  const char* option;
  ItemOptionKind kind;
  pit::Field field;
  uint8_t minLength;  // a value outside minLength..maxLength is refused with failCode
  uint8_t maxLength;
  int failCode;
};

// In test order. /MODEL accepts 34 characters and keeps the first 32.
constexpr ItemOption kItemOptions[] = {
    {"/UUID", ItemOptionKind::kUuid, kUuid, 0, 0, kResultSuccess},
    {"/SN", ItemOptionKind::kString, kSerialNumber, 1, 10, kResultSerialNumberFails},
    {"/MODEL", ItemOptionKind::kString, kNotebookModel, 1, 34, kResultModelFails},
    {"/SKU", ItemOptionKind::kString, kSkuNumber, 1, 12, kResultSkuNumberFails},
    {"/PCID", ItemOptionKind::kPcid, kPcidText, 1, 25, kResultPcidInvalid},
    {"/CT", ItemOptionKind::kString, kCtNumber, 14, 14, kResultCtNumberFails},
};

int SetItem(NkState& state, pit::Platform& platform, const ItemOption& item, const char* value) {
  const size_t length = BoundedLength(value, size_t{item.maxLength} + 1);
  if (length < item.minLength || length > item.maxLength) return item.failCode;
  if (item.kind == ItemOptionKind::kPcid) {
    for (size_t i = 0; i < kPcidText.width; ++i) state.aEditLine[i] = i < length ? value[i] : '\0';
    if (!CheckPcid(state, platform, /*showMessages=*/false)) return item.failCode;
    StoreString(state, item.field, value);
    ApplyPcid(state);
  } else {
    StoreString(state, item.field, value);
  }
  CommitProductBlock(state, platform.firmware);
  return kResultSuccess;
}

int RunItemOption(NkState& state, pit::Platform& platform, const ItemOption& item,
                  const char* value) {
  int code = kResultSuccess;
  if (item.kind == ItemOptionKind::kUuid) {
    GenerateUuid(state, platform.firmware);
    CommitProductBlock(state, platform.firmware);
  } else if (value[0] == '\0') {
    PrintField(platform, state, item.field);
    return kResultReadOut;
  } else {
    code = SetItem(state, platform, item, value);
  }
  Print(platform, ResultText(code));
  return code;
}

// ---- /G and /S

enum class LetterKind : uint8_t {
  kString,     // the field's bytes
  kDigit,      // one byte, one hex digit
  kTwoDigits,  // one byte, two hex digits
  kRevision,   // three bytes, one digit each
};

struct ItemLetter {
  char letter;
  char second;  // third character of the argument that also decides; 0 when none
  LetterKind kind;
  pit::Field field;
};

// The letters of /G and /S; a two-letter entry comes before its one-letter namesake.
constexpr ItemLetter kItemLetters[] = {
    {'S', 0, LetterKind::kString, kSerialNumber},
    {'P', 0, LetterKind::kString, kNotebookModel},
    {'K', 0, LetterKind::kString, kSkuNumber},
    {'L', 0, LetterKind::kString, kCtoCode},
    {'A', 0, LetterKind::kString, kAssetTag},
    {'C', 'T', LetterKind::kString, kCtNumber},
    {'C', 0, LetterKind::kTwoDigits, kChannelId},
    {'T', 0, LetterKind::kDigit, kKeyboardType},
    {'O', 0, LetterKind::kDigit, kOsSku},
    {'Q', 0, LetterKind::kDigit, kZoomdeckMode},
    {'W', 0, LetterKind::kTwoDigits, kWallpaper},
    {'B', 0, LetterKind::kDigit, kBurningSwVersion},
    {'U', 0, LetterKind::kDigit, kWwanUndp},
    {'I', 0, LetterKind::kDigit, kWwanAntenna},
    {'G', 0, LetterKind::kDigit, kGpsAntenna},
    {'F', 0, LetterKind::kDigit, kLumaplexEdition},
    {'V', 0, LetterKind::kDigit, kOddConfig},
    {'7', 0, LetterKind::kDigit, kWin7Config},
    {'E', 'S', LetterKind::kDigit, kEStarLogo},
    {'E', 0, LetterKind::kDigit, kImageId},
    {'R', 0, LetterKind::kRevision, kPlatformRevision},
};

// The entry for argument 2 ("/" and a letter); nullptr when it names none.
const ItemLetter* FindItemLetter(const char* arg) {
  const char letter = ToUpper(arg[1]);
  if (letter == '\0') return nullptr;
  for (const ItemLetter& entry : kItemLetters)
    if (entry.letter == letter && (entry.second == 0 || ToUpper(arg[2]) == entry.second))
      return &entry;
  return nullptr;
}

int GetItem(NkState& state, pit::Platform& platform, const char* which) {
  const ItemLetter* entry = which[0] == '/' ? FindItemLetter(which) : nullptr;
  if (!entry) {
    Print(platform, kInvalidParameter);
    return 0;
  }
  const uint8_t* bytes = state.Field(entry->field);
  switch (entry->kind) {
    case LetterKind::kString:
      PrintField(platform, state, entry->field);
      break;
    case LetterKind::kDigit:
    case LetterKind::kTwoDigits:
      platform.out.Printf("%x", bytes[0]);
      break;
    case LetterKind::kRevision:
      platform.out.Printf("%x%x%x", bytes[0], bytes[1], bytes[2]);
      break;
  }
  return 0;
}

constexpr uint8_t kDigitBits = 4;

void StoreLetterValue(NkState& state, const ItemLetter& entry, const char* value) {
  uint8_t* bytes = state.Field(entry.field);
  switch (entry.kind) {
    case LetterKind::kString:
      StoreString(state, entry.field, value);
      break;
    case LetterKind::kDigit:
      bytes[0] = pit::HexValueOr20(value[0]);
      break;
    case LetterKind::kTwoDigits: {
      // One character is one digit, two are high then low; any other length keeps the byte.
      const size_t length = BoundedLength(value, 3);
      if (length == 1) bytes[0] = pit::HexValueOr20(value[0]);
      if (length == 2)
        bytes[0] = static_cast<uint8_t>((pit::HexValueOr20(value[0]) << kDigitBits) +
                                        pit::HexValueOr20(value[1]));
      break;
    }
    case LetterKind::kRevision: {
      // A position past the end of the value counts as a non-digit.
      const size_t length = BoundedLength(value, entry.field.width);
      for (size_t k = 0; k < entry.field.width; ++k)
        bytes[k] = pit::HexValueOr20(k < length ? value[k] : '\0');
      break;
    }
  }
}

int SetLetterItem(NkState& state, pit::Platform& platform, const char* which, const char* value) {
  if (which[0] != '/') {
    Print(platform, kInvalidParameter);
    return 0;
  }
  const char letter = ToUpper(which[1]);
  if (letter == 'X') {
    GenerateUuid(state, platform.firmware);
    CommitProductBlock(state, platform.firmware);
  } else if (letter == 'C' && ToUpper(which[2]) == 'W') {
    ClearWarrantyArea(state, platform.firmware);
  } else {
    const ItemLetter* entry = value[0] ? FindItemLetter(which) : nullptr;
    if (!entry) {
      Print(platform, kInvalidParameter);
      return 0;
    }
    StoreLetterValue(state, *entry, value);
    if (entry->kind != LetterKind::kString) BuildPcid(state);
    CommitProductBlock(state, platform.firmware);
  }
  Print(platform, kModifySuccess);
  return 0;
}

}  // namespace

int RunFlashBlockCommandLine(NkState& state, pit::Platform& platform, int argc, char** argv) {
  const char* option = CommandArg(argc, argv, 1);
  const char* value = CommandArg(argc, argv, 2);

  // After /SetZNVer the tests go on; nothing later matches it but /S, which is skipped
  // while the override is set, so the menus open.
  if (Matches(option, "/SetZNVer", Case::kExact) && !SetVersionOverride(state, platform, value))
    return 0;
  if (Matches(option, "/GetVenVer", Case::kExact)) {
    platform.out.Printf(kVendorVersionFormat, kNkVersion);
    return 0;
  }
  for (const ItemOption& item : kItemOptions)
    if (Matches(option, item.option, Case::kEither)) return RunItemOption(state, platform, item, value);
  if (Matches(option, "/?", Case::kExact)) {
    // The usage pages of the DMI boards, with the WWAN lines and no Wall Paper setting.
    PrintUsagePages(platform, {true, UsageWallPaper::kNone});
    return 0;
  }
  if (Matches(option, "/G", Case::kEither)) return GetItem(state, platform, value);
  if (!state.bVersionOverride && Matches(option, "/S", Case::kEither))
    return SetLetterItem(state, platform, value, CommandArg(argc, argv, 3));
  return RunBasicMenu(state, platform);
}

}  // namespace nk
