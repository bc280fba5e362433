#include "nk/dmi/pcid_rules.h"

#include "common/hex.h"
#include "common/pcid.h"
#include "common/text.h"
#include "nk/dmi/board_rules.h"
#include "nk/dmi/item_access.h"
#include "nk/dmi/messages.h"
#include "nk/dmi/pnp_bios.h"

namespace nk::dmi {

namespace {

constexpr uint8_t kOemStringWithZeros = 2;  // a revision string goes with two zero bytes
constexpr char kRepairRevision[] = "000";

// A field's first position in a text without checksum (versions 0-2): the 25-character
// layout's, two places earlier. A checksummed text has it at the layout's own place.
constexpr size_t TextPosition(pit::FeatureId item) {
  for (const pit::PcidField& f : pit::kPcidFields)
    if (f.item == item) return f.position - kChecksumFieldShift;
  return kPcidTextLengthFull;
}

constexpr uint8_t kOddFromVersion = 2;
constexpr uint8_t kWin7FromVersion = 3;
constexpr uint8_t kImageIdFromVersion = 4;
constexpr uint8_t kEStarFromVersion = 5;

// A digit's value as the field copy takes it: its code minus "0".
uint8_t DigitValue(char c) { return static_cast<uint8_t>(c - '0'); }

char DigitChar(uint8_t value) { return static_cast<char>('0' + value); }

void PutRevisionFromChassis(char* at, uint8_t byte15, uint8_t byte16) {
  at[0] = DigitChar(static_cast<uint8_t>(byte16 >> 4));
  at[1] = DigitChar(byte16 & 0x0F);
  at[2] = pit::HexDigitChar(static_cast<uint8_t>(byte15 >> 4));
}

// The bytes the rebuild reads, each structure fetched once.
struct Fields {
  uint8_t chassis[4];  // offsets 13-16
  uint8_t bios[3];     // offsets 15-17
  char revision[3];
  char eStar;
};

Fields ReadFields(DmiState& state) {
  Fields f{};
  GetStructure(state, Structure::kChassis);
  for (uint8_t i = 0; i < 4; ++i) f.chassis[i] = StructureByte(state, static_cast<uint8_t>(kChassisOemDwordOffset + i));
  GetStructure(state, Structure::kBios);
  for (uint8_t i = 0; i < 3; ++i) f.bios[i] = StructureByte(state, static_cast<uint8_t>(kBiosVendorDwordOffset + 1 + i));
  GetStructure(state, Structure::kOemStrings);
  // A revision string shorter than three characters is filled with "0".
  const Text revision = StructureString(state, kRevisionOemString);
  for (size_t i = 0; i < 3; ++i) f.revision[i] = i < revision.length ? revision.chars[i] : '0';
  const Text pcid = StructureString(state, kPcidOemString);
  f.eStar = kEStarCharacter < pcid.length ? pcid.chars[kEStarCharacter] : '0';
  return f;
}

uint8_t Bits(uint8_t byte, const BitsItem& item) { return static_cast<uint8_t>((byte >> item.shift) & item.mask); }

// --- the field copy of a stored text: which characters go to which bits

// How a field's characters become the value of its bits.
enum class From : uint8_t {
  kDigit,             // the character's code minus "0"
  kHexDigit,          // a hex digit's value; 0 for any other character
  kHexPair,           // two hex digits, the first one high
  kChannelCode,       // the low hex digit, plus 10h when the high character is "1"
  kWallpaperByCode,   // the high character's code x 16 plus the low hex digit, in 8 bits
  kWallpaperBySum,    // the low hex digit, plus 10h for a high "1" and 20h for a high "2"
};

struct CopiedField {
  pit::FeatureId item;  // where its characters stand (TextPosition)
  From from;
  BitsItem bits;
  uint8_t sinceVersion = 0;  // older texts do not carry it: the stored bits stay
  uint8_t character = 0;     // the first character taken, within the item's field
};

// One byte as the field copy writes it: its fields over the `kept` bits of the stored byte.
struct CopiedByte {
  pit::Table<CopiedField> fields;
  uint8_t kept;
};

// The bits of a byte that none of the fields names.
template <size_t N>
constexpr uint8_t OtherBits(const CopiedField (&fields)[N]) {
  uint8_t named = 0;
  for (const CopiedField& f : fields) named = static_cast<uint8_t>(named | f.bits.Bits());
  return static_cast<uint8_t>(~named);
}

// A byte's fields name one byte of one structure, no bit twice, and a place in the text.
template <size_t N>
constexpr bool FieldsOfOneByte(const CopiedField (&fields)[N], uint8_t kept) {
  uint8_t named = kept;
  for (const CopiedField& f : fields) {
    if (f.bits.structure != fields[0].bits.structure || f.bits.offset != fields[0].bits.offset) return false;
    if ((named & f.bits.Bits()) != 0 || f.bits.Bits() == 0) return false;
    if (TextPosition(f.item) + f.character >= kPcidTextLengthFull) return false;
    named = static_cast<uint8_t>(named | f.bits.Bits());
  }
  return true;
}

#define PIT_COPIED_BYTE(name, kept)                                          \
  static_assert(FieldsOfOneByte(name##Fields, kept), #name " fields overlap"); \
  constexpr CopiedByte name{pit::MakeTable(name##Fields), kept};

using pit::FeatureId;

// Type 0 offsets 15-17: ODD, Win 7 and Image ID by the text's version; Zoomdeck Mode and
// the Lumaplex edition over the stored bits 3-4; the Channel ID.
constexpr CopiedField kBios15Fields[] = {
    {FeatureId::kODDConfig, From::kDigit, kOddItem, kOddFromVersion},
    {FeatureId::kWIN7Config, From::kDigit, kWin7Item, kWin7FromVersion},
    {FeatureId::kImageIDConfig, From::kDigit, kImageIdItem, kImageIdFromVersion},
};
constexpr CopiedField kBios16Fields[] = {
    {FeatureId::kZoomdeckMode, From::kDigit, kZoomdeckItem},
    {FeatureId::kLumaplexConfig, From::kDigit, kLumaplexItem},
};
constexpr CopiedField kBios17Fields[] = {{FeatureId::kChannelIDImage, From::kChannelCode, kChannelIdItem}};
PIT_COPIED_BYTE(kBios15, 0)
PIT_COPIED_BYTE(kBios16, OtherBits(kBios16Fields))
PIT_COPIED_BYTE(kBios17, 0)

// The chassis OEM bytes 13-16: Wallpaper (by layout); the burning version over the stored
// bits 3-7; OS SKU, Keyboard Type and UNDP; antenna and GPS (bits 2-7 cleared).
constexpr CopiedField kWallpaperCurrentFields[] = {{FeatureId::kWallPaper, From::kWallpaperByCode, kWallpaperItem}};
constexpr CopiedField kWallpaperOlderFields[] = {{FeatureId::kWallPaper, From::kWallpaperBySum, kWallpaperItem}};
constexpr CopiedField kBurningFields[] = {{FeatureId::kBurningSWVersion, From::kDigit, kBurningItem}};
constexpr CopiedField kWwan15Fields[] = {
    {FeatureId::kOSSKU, From::kDigit, kOsSkuItem},
    {FeatureId::kKeyboardType, From::kDigit, kKeyboardTypeItem},
    {FeatureId::kWWANUNDP, From::kDigit, kUndpItem},
};
constexpr CopiedField kWwan16Fields[] = {
    {FeatureId::kWWANConfig, From::kDigit, kAntennaItem},
    {FeatureId::kGPSConfig, From::kDigit, kGpsItem},
};
PIT_COPIED_BYTE(kWallpaperCurrent, 0)
PIT_COPIED_BYTE(kWallpaperOlder, 0)
PIT_COPIED_BYTE(kBurning, OtherBits(kBurningFields))
PIT_COPIED_BYTE(kWwan15, 0)
PIT_COPIED_BYTE(kWwan16, 0)

// No-WWAN boards keep the Platform Revision in chassis bytes 15 (third digit, high nibble,
// over the stored bits 0-1 only) and 16 (first two digits); OS SKU and the Keyboard Type bit
// then go into byte 15 over its other bits.
constexpr uint8_t kRevisionByteKept = 0x03;
constexpr CopiedField kRevisionThirdFields[] = {
    {FeatureId::kPlatformRevision, From::kHexDigit, kRevisionThirdDigitItem, 0, 2}};
constexpr CopiedField kRevisionFirstFields[] = {
    {FeatureId::kPlatformRevision, From::kHexPair, kRevisionFirstDigitsItem}};
constexpr CopiedField kNoWwan15Fields[] = {
    {FeatureId::kOSSKU, From::kDigit, kOsSkuItem},
    {FeatureId::kKeyboardType, From::kDigit, kKeyboardTypeBitItem},
};
PIT_COPIED_BYTE(kRevisionThird, kRevisionByteKept)
PIT_COPIED_BYTE(kRevisionFirst, 0)
PIT_COPIED_BYTE(kNoWwan15, OtherBits(kNoWwan15Fields))
#undef PIT_COPIED_BYTE

// The value of one field's characters (`text` is the text without its checksum's shift).
uint8_t CopiedValue(const CopiedField& f, const char* text) {
  const char* c = text + TextPosition(f.item) + f.character;
  switch (f.from) {
    case From::kDigit: return DigitValue(c[0]);
    case From::kHexDigit: return HexDigitOrZero(c[0]);
    case From::kHexPair: return static_cast<uint8_t>(HexDigitOrZero(c[0]) << 4 | HexDigitOrZero(c[1]));
    case From::kChannelCode: return static_cast<uint8_t>(HexDigitOrZero(c[1]) + (c[0] == '1' ? 0x10 : 0));
    case From::kWallpaperByCode: return static_cast<uint8_t>(static_cast<uint8_t>(c[0]) * 16 + HexDigitOrZero(c[1]));
    case From::kWallpaperBySum:
      return static_cast<uint8_t>(HexDigitOrZero(c[1]) + (c[0] == '1' ? 0x10 : c[0] == '2' ? 0x20 : 0));
  }
  return 0;
}

// The byte the copy writes over `stored`: a field the version's text does not carry keeps
// its stored bits.
uint8_t CopiedByteOf(const CopiedByte& b, uint8_t stored, const char* text, uint8_t version) {
  uint8_t byte = static_cast<uint8_t>(stored & b.kept);
  for (const CopiedField& f : b.fields) {
    const uint8_t value = version >= f.sinceVersion ? CopiedValue(f, text) : Bits(stored, f.bits);
    byte = static_cast<uint8_t>(byte | (value & f.bits.mask) << f.bits.shift);
  }
  return byte;
}

// The text after "KTW1 " as the fields give it; returns its length.
size_t BuildText(DmiState& state, char* text) {
  const Fields f = ReadFields(state);
  const uint8_t version = state.bPcidVersion;
  const auto chassis = [&f](const BitsItem& item) { return Bits(f.chassis[item.offset - kChassisOemDwordOffset], item); };
  const auto bios = [&f](const BitsItem& item) { return Bits(f.bios[item.offset - kBiosVendorDwordOffset - 1], item); };
  size_t n = 0;
  text[n++] = '0';
  text[n++] = DigitChar(version);
  if (version >= kChecksumFromVersion) {
    text[n++] = '0';
    text[n++] = '0';
  }
  if (state.flags.noWwan)
    PutRevisionFromChassis(text + n, f.chassis[2], f.chassis[3]);
  else
    pit::CopyBytes(text + n, f.revision, 3);
  n += 3;
  text[n++] = DigitChar(chassis(kKeyboardTypeItem));
  pit::PutHexByte(text + n, bios(kChannelIdItem));
  n += 2;
  text[n++] = DigitChar(chassis(kOsSkuItem));
  text[n++] = DigitChar(bios(kZoomdeckItem));
  pit::PutHexByte(text + n, chassis(kWallpaperItem));
  n += 2;
  text[n++] = DigitChar(chassis(kBurningItem));
  if (state.flags.noWwan) {
    pit::FillBytes(text + n, '0', 3);
  } else {
    text[n] = DigitChar(chassis(kUndpItem));
    text[n + 1] = DigitChar(chassis(kAntennaItem));
    text[n + 2] = chassis(kGpsItem) ? '1' : '0';
  }
  n += 3;
  text[n++] = DigitChar(bios(kLumaplexItem));
  if (version >= kOddFromVersion) text[n++] = DigitChar(bios(kOddItem));
  if (version >= kChecksumFromVersion) {
    text[n++] = DigitChar(bios(kWin7Item));
    text[n++] = version >= kImageIdFromVersion ? DigitChar(bios(kImageIdItem)) : '0';
    text[n++] = version >= kEStarFromVersion ? f.eStar : '0';
    text[n++] = '0';
    text[n++] = '0';
    pit::PutHexByte(text + kChecksumFieldShift, pit::PcidChecksum(text));
  }
  return n;
}

// "KTW1 " + the first `length` characters of `text`, with its zero: OEM string 4's data.
uint16_t PcidStringData(const char* text, size_t length, uint8_t* data) {
  for (uint8_t i = 0; i < kPcidPrefixLength; ++i) data[i] = static_cast<uint8_t>(kPcidStringPrefix[i]);
  for (size_t i = 0; i < length; ++i) data[kPcidPrefixLength + i] = static_cast<uint8_t>(text[i]);
  data[kPcidPrefixLength + length] = 0;
  return static_cast<uint16_t>(kPcidPrefixLength + length + 1);
}

// The PCID's first `length` characters as the type 1 Version string.
uint16_t CopyToVersionString(DmiState& state, const char* text, size_t length) {
  return WriteStringItem(state, kVersionItem, text, length);
}

// OEM string 5 = the three revision characters and two zero bytes.
uint16_t WriteRevisionString(DmiState& state, const char* revision) {
  uint8_t data[3 + kOemStringWithZeros] = {};
  for (size_t i = 0; i < 3 && revision[i] != '\0'; ++i) data[i] = static_cast<uint8_t>(revision[i]);
  return WriteOemString(state, kRevisionOemString, data, sizeof data);
}

}  // namespace

uint8_t HexDigitOrZero(char c) {
  const uint8_t v = pit::HexValueOr20(c);
  return v == pit::kNotDigitValue ? 0 : v;
}

size_t PcidTextLength(uint8_t version) {
  if (version <= 1) return kPcidTextLengthV1;
  if (version == 2) return kPcidTextLengthV2;
  return kPcidTextLengthFull;
}

size_t PcidTextLengthOf(const char* text) {
  if (text[0] == '\0') return kPcidTextLengthFull;
  if (text[1] == '1') return kPcidTextLengthV1;
  if (text[1] == '2') return kPcidTextLengthV2;
  return kPcidTextLengthFull;
}

void Refresh(DmiState& state) {
  WalkStructures(state);
  DiscoverPnp(state);
  WalkStructures(state);
}

RebuildResult RebuildPcidUnreported(DmiState& state) {
  RebuildResult result;
  WalkStructures(state);
  DiscoverPnp(state);
  ChoosePcidVersion(state);
  WalkStructures(state);
  if (state.endProgram) return result;
  const bool older = state.flags.olderLayout;
  if (older) {
    SetOemStringCount(state, kPcidOemString);
    WalkStructures(state);
  }

  char text[kPcidTextLengthFull + 1] = {};
  const size_t length = BuildText(state, text);
  uint8_t data[kPcidPrefixLength + kPcidTextLengthFull + 1];
  const uint16_t dataLength = PcidStringData(text, length, data);
  const uint8_t field = older ? kOemStringFieldBase : static_cast<uint8_t>(kOemStringFieldBase + kPcidOemString);
  uint16_t status = WriteStringData(state, Structure::kOemStrings, field, data, dataLength, kPcidWriteChangeValue);
  if (older) SetOemStringCount(state, kOemStringCount);
  result.status = status;
  if (status != kDmiSuccess) return result;

  result.status = CopyToVersionString(state, text, length);
  result.versionCopy = result.status != kDmiSuccess;
  WalkStructures(state);
  DiscoverPnp(state);
  ChoosePcidVersion(state);
  return result;
}

uint16_t RebuildPcid(DmiState& state) {
  const RebuildResult result = RebuildPcidUnreported(state);
  if (result.status != kDmiSuccess) {
    ShowStatus(state, result.status);
    if (result.versionCopy) WaitKey(state);
  }
  return result.status;
}

PcidCheck CheckNewPcid(DmiState& state, const char* typed, bool testEStar) {
  // The text as the checks read it: 25 characters, zero-filled after its end.
  char text[kPcidTextLengthFull + 1] = {};
  pit::CopyText(text, typed, kPcidTextLengthFull);
  PcidCheck check;
  const uint8_t versionBefore = state.bPcidVersion;
  if (!PlatformRevisionRule(state, text)) {
    check.verdict = PcidVerdict::kVersionNotApplicable;
    return check;
  }
  const size_t length = PcidTextLengthOf(text);
  const uint8_t version = state.bPcidVersion;
  size_t base = 0;
  bool valid = static_cast<uint8_t>(text[length - 1]) >= static_cast<uint8_t>('0');
  if (valid && version >= kChecksumFromVersion) {
    char digits[2];
    pit::PutHexByte(digits, pit::PcidChecksum(text));
    valid = text[pit::kPcidChecksumPos] == digits[0] && text[pit::kPcidChecksumPos + 1] == digits[1];
    base = kChecksumFieldShift;
  }
  if (!valid) {
    check.verdict = PcidVerdict::kInvalid;
  } else {
    const PcidRangeOptions options{true, state.flags.sevenOddValues ? '6' : '5', testEStar};
    check.failedCheck = FailedPcidRangeCheck(text, base, version, options);
    check.verdict = check.failedCheck ? PcidVerdict::kOutOfRange : PcidVerdict::kAccepted;
  }
  if (check.verdict != PcidVerdict::kAccepted) state.bPcidVersion = versionBefore;
  return check;
}

bool StorePcidText(DmiState& state, const char* typed, RefusalReport report) {
  char text[kPcidTextLengthFull + 1] = {};
  pit::CopyText(text, typed, kPcidTextLengthFull);
  const size_t length = PcidTextLengthOf(text);
  const uint8_t version = state.bPcidVersion;
  const bool older = state.flags.olderLayout;
  uint16_t status = kDmiSuccess;
  const bool shown = report == RefusalReport::kAlways || !older;
  const auto refused = [&state, shown](uint16_t s) {
    if (s == kDmiSuccess) return false;
    if (shown) {
      ShowStatus(state, s);
      WaitKey(state);
    }
    return true;
  };

  uint8_t data[kPcidPrefixLength + kPcidTextLengthFull + 1];
  const uint16_t dataLength = PcidStringData(text, length, data);
  // On older-layout boards only the count protocol reaches OEM string 4.
  status = WriteOemString(state, kPcidOemString, data, dataLength);
  if (status != kDmiSuccess) {
    if (report == RefusalReport::kAlways) refused(status);
    return false;
  }

  // The fields as a text without checksum: a checksummed one has them two places later.
  const char* fields = text + (version >= kChecksumFromVersion ? kChecksumFieldShift : 0);
  const auto copied = [fields, version](const CopiedByte& byte, uint8_t was) {
    return CopiedByteOf(byte, was, fields, version);
  };

  // Platform Revision.
  if (state.flags.noWwan) {
    GetStructure(state, Structure::kChassis);
    const uint8_t old15 = StructureByte(state, kRevisionThirdDigitItem.offset);
    status = WriteByte(state, Structure::kChassis, kRevisionThirdDigitItem.offset, copied(kRevisionThird, old15));
    if (status == kDmiSuccess)
      status = WriteByte(state, Structure::kChassis, kRevisionFirstDigitsItem.offset, copied(kRevisionFirst, 0));
    if (refused(status)) return false;
  } else if (!older) {
    if (refused(WriteRevisionString(state, fields + TextPosition(FeatureId::kPlatformRevision)))) return false;
  }

  // The type 0 double word at 14: byte 14 kept; fields the version's text does not carry
  // keep their bits.
  GetStructure(state, Structure::kBios);
  const uint32_t biosDword = DwordOf(state, kBiosVendorDwordOffset);
  const uint32_t newBios = (biosDword & 0xFFu) | uint32_t{copied(kBios15, static_cast<uint8_t>(biosDword >> 8))} << 8 |
                           uint32_t{copied(kBios16, static_cast<uint8_t>(biosDword >> 16))} << 16 |
                           uint32_t{copied(kBios17, static_cast<uint8_t>(biosDword >> 24))} << 24;
  if (refused(WriteDword(state, Structure::kBios, kBiosVendorDwordOffset, newBios))) return false;

  // The chassis OEM bytes.
  GetStructure(state, Structure::kChassis);
  const uint32_t chassisDword = DwordOf(state, kChassisOemDwordOffset);
  const auto stored = [chassisDword](const BitsItem& item) {
    return static_cast<uint8_t>(chassisDword >> 8 * (item.offset - kChassisOemDwordOffset));
  };
  const uint8_t burning = copied(kBurning, stored(kBurningItem));
  const uint8_t wwan15 = copied(kWwan15, stored(kOsSkuItem));
  const uint8_t wwan16 = copied(kWwan16, stored(kAntennaItem));
  if (older) {
    const uint8_t wall = copied(kWallpaperOlder, stored(kWallpaperItem));
    const uint32_t dword = uint32_t{wall} | uint32_t{burning} << 8 | uint32_t{wwan15} << 16 | uint32_t{wwan16} << 24;
    status = WriteDword(state, Structure::kChassis, kChassisOemDwordOffset, dword);
    if (status == kDmiSuccess) {
      // Count 5, OEM string 5, count 5: the count protocol of the revision string.
      status = WriteRevisionString(state, fields + TextPosition(FeatureId::kPlatformRevision));
    }
    if (refused(status)) return false;
  } else {
    status = WriteByte(state, Structure::kChassis, kWallpaperItem.offset,
                       copied(kWallpaperCurrent, stored(kWallpaperItem)));
    if (status == kDmiSuccess) status = WriteByte(state, Structure::kChassis, kBurningItem.offset, burning);
    if (status == kDmiSuccess) {
      if (state.flags.noWwan) {
        // Byte 15 as it now stands: the revision's third digit just written stays.
        GetStructure(state, Structure::kChassis);
        const uint8_t now15 = StructureByte(state, kOsSkuItem.offset);
        status = WriteByte(state, Structure::kChassis, kOsSkuItem.offset, copied(kNoWwan15, now15));
      } else {
        status = WriteByte(state, Structure::kChassis, kOsSkuItem.offset, wwan15);
        if (status == kDmiSuccess) status = WriteByte(state, Structure::kChassis, kAntennaItem.offset, wwan16);
      }
    }
    if (refused(status)) return false;
  }

  return !refused(CopyToVersionString(state, text, length));
}

void RepairOemStrings(DmiState& state) {
  constexpr int kPasses = 2;
  uint8_t data[sizeof kRepairRevision + 1] = {};
  for (size_t i = 0; i < sizeof kRepairRevision - 1; ++i) data[i] = static_cast<uint8_t>(kRepairRevision[i]);
  for (int pass = 0; pass < kPasses && !state.endProgram; ++pass) {
    SetOemStringCount(state, kOemStringCount);
    WalkStructures(state);
    if (WriteStringData(state, Structure::kOemStrings, kOemStringFieldBase, data, sizeof data) == kDmiSuccess)
      RebuildPcid(state);
    WalkStructures(state);
    SetOemStringCount(state, kOemStringCount);
  }
}

}  // namespace nk::dmi
