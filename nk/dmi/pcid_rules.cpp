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

// Positions of the fields in a text without checksum (versions 0-2); a checksummed text has
// them two places later.
namespace pos {
constexpr size_t kRevision = 2;
constexpr size_t kKeyboard = 5;
constexpr size_t kChannel = 6;
constexpr size_t kOsSku = 8;
constexpr size_t kZoomdeck = 9;
constexpr size_t kWallpaper = 10;
constexpr size_t kBurning = 12;
constexpr size_t kUndp = 13;
constexpr size_t kAntenna = 14;
constexpr size_t kGps = 15;
constexpr size_t kLumaplex = 16;
constexpr size_t kOdd = 17;
constexpr size_t kWin7 = 18;
constexpr size_t kImageId = 19;
}  // namespace pos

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
    check.failedTest = FailedPcidRangeTest(text, base, version, options);
    check.verdict = check.failedTest ? PcidVerdict::kOutOfRange : PcidVerdict::kAccepted;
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

  const size_t base = version >= kChecksumFromVersion ? kChecksumFieldShift : 0;
  const auto at = [&text, base](size_t p) { return text[base + p]; };
  const char* revision = text + base + pos::kRevision;

  // Platform Revision.
  if (state.flags.noWwan) {
    GetStructure(state, Structure::kChassis);
    const uint8_t old15 = StructureByte(state, kRevisionThirdDigitItem.offset);
    status = WriteByte(state, Structure::kChassis, kRevisionThirdDigitItem.offset,
                       static_cast<uint8_t>((old15 & 0x03) | HexDigitOrZero(revision[2]) << kRevisionThirdDigitItem.shift));
    if (status == kDmiSuccess)
      status = WriteByte(state, Structure::kChassis, kRevisionFirstDigitsItem.offset,
                         static_cast<uint8_t>(HexDigitOrZero(revision[0]) << 4 | HexDigitOrZero(revision[1])));
    if (refused(status)) return false;
  } else if (!older) {
    char three[4] = {revision[0], revision[1], revision[2], '\0'};
    if (refused(WriteRevisionString(state, three))) return false;
  }

  // The type 0 double word at 14; fields the version's text does not carry keep their bits.
  GetStructure(state, Structure::kBios);
  const uint32_t biosDword = DwordOf(state, kBiosVendorDwordOffset);
  const uint8_t b15 = static_cast<uint8_t>(biosDword >> 8);
  const uint8_t b16 = static_cast<uint8_t>(biosDword >> 16);
  uint8_t odd = version >= kOddFromVersion ? DigitValue(at(pos::kOdd)) : Bits(b15, kOddItem);
  uint8_t win7 = version >= kWin7FromVersion ? DigitValue(at(pos::kWin7)) : Bits(b15, kWin7Item);
  uint8_t image = version >= kImageIdFromVersion ? DigitValue(at(pos::kImageId)) : Bits(b15, kImageIdItem);
  const uint8_t new15 = static_cast<uint8_t>((odd & kOddItem.mask) | (win7 & kWin7Item.mask) << kWin7Item.shift |
                                             (image & kImageIdItem.mask) << kImageIdItem.shift);
  const uint8_t kept16 = static_cast<uint8_t>(b16 & 0x18);  // bits 3-4 belong to no item here
  const uint8_t new16 = static_cast<uint8_t>((DigitValue(at(pos::kZoomdeck)) & kZoomdeckItem.mask) |
                                             (DigitValue(at(pos::kLumaplex)) & kLumaplexItem.mask) << kLumaplexItem.shift |
                                             kept16);
  const uint8_t new17 = static_cast<uint8_t>(HexDigitOrZero(at(pos::kChannel + 1)) + (at(pos::kChannel) == '1' ? 0x10 : 0));
  const uint32_t newBios = (biosDword & 0xFFu) | uint32_t{new15} << 8 | uint32_t{new16} << 16 | uint32_t{new17} << 24;
  if (refused(WriteDword(state, Structure::kBios, kBiosVendorDwordOffset, newBios))) return false;

  // The chassis OEM bytes.
  GetStructure(state, Structure::kChassis);
  const uint32_t chassisDword = DwordOf(state, kChassisOemDwordOffset);
  const uint8_t c14 = static_cast<uint8_t>(chassisDword >> 8);
  const char wallHigh = at(pos::kWallpaper);
  const uint8_t wallLow = HexDigitOrZero(at(pos::kWallpaper + 1));
  const uint8_t burning = static_cast<uint8_t>((DigitValue(at(pos::kBurning)) & kBurningItem.mask) | (c14 & 0xF8));
  const uint8_t osSku = DigitValue(at(pos::kOsSku)) & kOsSkuItem.mask;
  const uint8_t keyboard = DigitValue(at(pos::kKeyboard));
  const uint8_t wwan15 = static_cast<uint8_t>(osSku | (keyboard & kKeyboardTypeItem.mask) << kKeyboardTypeItem.shift |
                                              (DigitValue(at(pos::kUndp)) & kUndpItem.mask) << kUndpItem.shift);
  const uint8_t wwan16 = static_cast<uint8_t>((DigitValue(at(pos::kAntenna)) & 1) | (DigitValue(at(pos::kGps)) & 1) << 1);
  if (older) {
    const uint8_t wall = static_cast<uint8_t>(wallLow + (wallHigh == '1' ? 0x10 : wallHigh == '2' ? 0x20 : 0));
    const uint32_t dword = uint32_t{wall} | uint32_t{burning} << 8 | uint32_t{wwan15} << 16 | uint32_t{wwan16} << 24;
    status = WriteDword(state, Structure::kChassis, kChassisOemDwordOffset, dword);
    if (status == kDmiSuccess) {
      // Count 5, OEM string 5, count 5: the count protocol of the revision string.
      char three[4] = {revision[0], revision[1], revision[2], '\0'};
      status = WriteRevisionString(state, three);
    }
    if (refused(status)) return false;
  } else {
    const uint8_t wall = static_cast<uint8_t>(static_cast<uint8_t>(wallHigh) * 16 + wallLow);
    status = WriteByte(state, Structure::kChassis, kWallpaperItem.offset, wall);
    if (status == kDmiSuccess) status = WriteByte(state, Structure::kChassis, kBurningItem.offset, burning);
    if (status == kDmiSuccess) {
      if (state.flags.noWwan) {
        // No-WWAN boards keep the revision's third digit in the high nibble of byte 15 and
        // its first two digits in byte 16: only OS SKU and the Keyboard Type bit change.
        GetStructure(state, Structure::kChassis);
        const uint8_t now15 = StructureByte(state, kOsSkuItem.offset);
        status = WriteByte(state, Structure::kChassis, kOsSkuItem.offset,
                           static_cast<uint8_t>((now15 & 0xF0) | osSku | (keyboard & 1) << kKeyboardTypeItem.shift));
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
