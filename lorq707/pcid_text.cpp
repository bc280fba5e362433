#include "lorq707/pcid_text.h"

#include "common/hex.h"
#include "lorq707/bios_area.h"
#include "lorq707/revisions.h"

namespace lorq707 {

namespace {

using pit::FeatureId;

const pit::PcidLayout& LayoutOf(bool longForm) { return longForm ? pit::kPcidLayout : kShortPcidLayout; }

// How an item of the text is kept in the area.
enum class Kept : uint8_t {
  kText,      // the characters as they are (Platform Revision)
  kDigit,     // the digit value; shown as "0"-"9", "A"-"F", "F" for larger values
  kByte,      // the byte value of two hex characters
  kKeyboard,  // 0, or 2 for "1"
  kZoomdeck,  // F6h, F7h and FDh
  kLumaplex,  // the edition code in FDh, while FDh is on
};

struct ItemBytes {
  FeatureId item;
  pit::Field field;
  Kept kept;
};

constexpr ItemBytes kItemBytes[] = {
    {FeatureId::kPlatformRevision, area::kPlatformRevision, Kept::kText},
    {FeatureId::kKeyboardType, area::kKeyboardType, Kept::kKeyboard},
    {FeatureId::kChannelIDImage, area::kChannelId, Kept::kByte},
    {FeatureId::kOSSKU, area::kOsSku, Kept::kDigit},
    {FeatureId::kZoomdeckMode, area::kZoomdeckFirst, Kept::kZoomdeck},
    {FeatureId::kWallPaper, area::kWallPaper, Kept::kByte},
    {FeatureId::kBurningSWVersion, area::kBurningSwVersion, Kept::kDigit},
    {FeatureId::kWWANUNDP, area::kWwanCarrier, Kept::kDigit},
    {FeatureId::kWWANConfig, area::kWwanAntenna, Kept::kDigit},
    {FeatureId::kGPSConfig, area::kGpsAntenna, Kept::kDigit},
    {FeatureId::kLumaplexConfig, area::kLumaplexConfig, Kept::kLumaplex},
    {FeatureId::kODDConfig, area::kOddConfig, Kept::kDigit},
    {FeatureId::kWIN7Config, area::kWin7Config, Kept::kDigit},
    {FeatureId::kImageIDConfig, area::kImageId, Kept::kDigit},
    {FeatureId::kEStar, area::kEStar, Kept::kDigit},
};

const ItemBytes* BytesOf(FeatureId item) {
  for (const ItemBytes& b : kItemBytes)
    if (b.item == item) return &b;
  return nullptr;
}

uint8_t DigitValue(char c) { return pit::WrappingDigitValue(c); }
uint8_t PairValue(const char* two) { return pit::WrappingByteValue(two[0], two[1]); }

char LumaplexDigit(uint8_t fd) {
  if (fd == kLumaplexEdition1) return '1';
  if (fd == kLumaplexEdition2) return '2';
  return '0';
}

// Zoomdeck Mode bytes from a stored digit. Modes 4 and 5 set FDh to 01h for versions "01"
// and "03" (and the command line), and only its bit 0 for "04" and "05".
void StoreZoomdeck(uint8_t* a, char digit, bool keepEdition) {
  uint8_t first = 0, second = 0, fd = kLumaplexOff;
  const uint8_t withEdition =
      keepEdition ? static_cast<uint8_t>(a[area::kLumaplexConfig.offset] | 0x01) : kLumaplexEdition0;
  switch (DigitValue(digit)) {
    case 1: first = 1; break;
    case 3: first = 1; second = 1; break;
    case 4: fd = withEdition; break;
    case 5: first = 1; fd = withEdition; break;
    default: break;  // 0 and every undefined digit
  }
  a[area::kZoomdeckFirst.offset] = first;
  a[area::kZoomdeckSecond.offset] = second;
  a[area::kLumaplexConfig.offset] = fd;
}

// The Lumaplex edition digit counts only while the Zoomdeck Mode left FDh on.
void StoreLumaplex(uint8_t* a, char digit) {
  if (a[area::kLumaplexConfig.offset] == kLumaplexOff) return;
  constexpr uint8_t kEditions[] = {kLumaplexEdition0, kLumaplexEdition1, kLumaplexEdition2};
  const uint8_t d = DigitValue(digit);
  if (d < sizeof kEditions) a[area::kLumaplexConfig.offset] = kEditions[d];
}

// Image ID and e-Star Logo exist from versions "04" and "05" on: before that the text shows
// "0" and storing leaves the bytes alone.
bool ItemInVersion(FeatureId item, const char* version) {
  const bool zero = version[0] == '0';
  const auto second = static_cast<uint8_t>(version[1]);
  if (item == FeatureId::kImageIDConfig) return !(zero && second <= '3');
  if (item == FeatureId::kEStar) return !(zero && second <= '4');
  return true;
}

void BuildItem(const Lorq707State& s, const ItemBytes& b, bool longForm, char* at) {
  const uint8_t v = s.aProductImage[b.field.offset];
  switch (b.kept) {
    case Kept::kText: s.Product().CopyOut(b.field, at, b.field.width); break;
    case Kept::kDigit: *at = pit::DigitOrF(v); break;
    case Kept::kByte: pit::PutHexByte(at, v); break;
    case Kept::kKeyboard: *at = v == kKeyboardJapanese ? '1' : pit::DigitOrF(v); break;
    case Kept::kZoomdeck: *at = ZoomdeckDigit(s, longForm); break;
    case Kept::kLumaplex: *at = LumaplexDigit(v); break;
  }
}

void StoreItem(Lorq707State& s, const ItemBytes& b, const char* at, bool keepEdition) {
  uint8_t* a = s.aProductImage;
  switch (b.kept) {
    case Kept::kText: s.Product().CopyIn(b.field, at, b.field.width, ' '); break;
    case Kept::kDigit: a[b.field.offset] = DigitValue(*at); break;
    case Kept::kByte: a[b.field.offset] = PairValue(at); break;
    case Kept::kKeyboard: a[b.field.offset] = *at == '1' ? kKeyboardJapanese : kKeyboardNonJapanese; break;
    case Kept::kZoomdeck: StoreZoomdeck(a, *at, keepEdition); break;
    case Kept::kLumaplex: StoreLumaplex(a, *at); break;
  }
}

// Every item of the form from the text, in position order (the Zoomdeck Mode before the
// Lumaplex edition); `keepEdition` as for StoreZoomdeck; Image ID and e-Star Logo as the
// version `itemsOf` has them.
void StoreText(Lorq707State& s, bool longForm, bool keepEdition, const char* itemsOf) {
  const char* t = s.aEditBuffer;
  s.Product().CopyIn(area::kPcidVersion, t, area::kPcidVersion.width, ' ');
  for (const pit::PcidField& f : LayoutOf(longForm).fields)
    if (ItemInVersion(f.item, itemsOf)) StoreItem(s, *BytesOf(f.item), t + f.position, keepEdition);
  if (longForm) s.aProductImage[area::kPcidChecksum.offset] = PairValue(t + pit::kPcidChecksumPos);
}

// --- checks

enum class Check : uint8_t {
  kRevision,    // RevisionAllowed
  kRevision5,   // Rev5Allowed
  kRange,       // character from `low` to `high`
  kAtMost,      // character code at most `high`
  kChecksum,    // PcidChecksum equals the value of positions 2-3
  kPairBelow,   // byte value of the pair below `high`
  kWallPaper,   // byte value 00h, or 0Ch to `high`
};

struct PcidCheck {
  Check kind;
  FeatureId item = FeatureId::kPCIDVersion;
  uint8_t low = 0;
  uint8_t high = 0;
};

constexpr uint8_t kWallPaperFirstCode = 0x0C;

constexpr PcidCheck kChecks01[] = {
    {Check::kRevision},
    {Check::kPairBelow, FeatureId::kChannelIDImage, 0, 0x11},
    {Check::kWallPaper, FeatureId::kWallPaper, 0, 0x18},
};
constexpr PcidCheck kChecks03[] = {
    {Check::kRevision},
    {Check::kRange, FeatureId::kODDConfig, '0', '6'},
    {Check::kAtMost, FeatureId::kImageIDConfig, 0, '0'},
    {Check::kRange, FeatureId::kWIN7Config, '0', '4'},
    {Check::kChecksum},
    {Check::kPairBelow, FeatureId::kChannelIDImage, 0, 0x12},
    {Check::kWallPaper, FeatureId::kWallPaper, 0, 0x1F},
};
constexpr PcidCheck kChecks04[] = {
    {Check::kRevision},
    {Check::kRange, FeatureId::kODDConfig, '0', '6'},
    {Check::kAtMost, FeatureId::kImageIDConfig, 0, '2'},
    {Check::kRange, FeatureId::kWIN7Config, '0', '4'},
    {Check::kChecksum},
    {Check::kPairBelow, FeatureId::kChannelIDImage, 0, 0x20},
    {Check::kWallPaper, FeatureId::kWallPaper, 0, 0x4C},
};
constexpr PcidCheck kChecks05[] = {
    {Check::kRevision5},
    {Check::kRange, FeatureId::kODDConfig, '0', '6'},
    {Check::kRange, FeatureId::kEStar, '0', '1'},
    {Check::kAtMost, FeatureId::kImageIDConfig, 0, '2'},
    {Check::kRange, FeatureId::kWIN7Config, '0', '4'},
    {Check::kChecksum},
    {Check::kPairBelow, FeatureId::kChannelIDImage, 0, 0x20},
    {Check::kWallPaper, FeatureId::kWallPaper, 0, 0x4C},
};
// The command line's own checks, in their order.
constexpr PcidCheck kOptionChecks[] = {
    {Check::kRange, FeatureId::kODDConfig, '0', '6'},
    {Check::kRange, FeatureId::kImageIDConfig, '0', '2'},
    {Check::kRange, FeatureId::kWIN7Config, '0', '4'},
    {Check::kPairBelow, FeatureId::kChannelIDImage, 0, 0x20},
    {Check::kPairBelow, FeatureId::kWallPaper, 0, 0x4D},
};

bool Passes(const Lorq707State& s, const PcidCheck& c, bool longForm) {
  const char* at = s.aEditBuffer + PcidPosition(longForm, c.item);
  const auto ch = static_cast<uint8_t>(*at);
  switch (c.kind) {
    case Check::kRevision: return RevisionAllowed(s);
    case Check::kRevision5: return Rev5Allowed(s);
    case Check::kRange: return ch >= c.low && ch <= c.high;
    case Check::kAtMost: return ch <= c.high;
    case Check::kChecksum: return PcidChecksum(s) == PairValue(s.aEditBuffer + pit::kPcidChecksumPos);
    case Check::kPairBelow: return PairValue(at) < c.high;
    case Check::kWallPaper: {
      const uint8_t v = PairValue(at);
      return v == 0 || (v >= kWallPaperFirstCode && v <= c.high);
    }
  }
  return false;
}

template <size_t N>
bool AllPass(const Lorq707State& s, const PcidCheck (&checks)[N], bool longForm) {
  for (const PcidCheck& c : checks)
    if (!Passes(s, c, longForm)) return false;
  return true;
}

}  // namespace

int PcidPosition(bool longForm, FeatureId item) {
  if (item == FeatureId::kPCIDVersion) return pit::kPcidVersionPos;
  const pit::PcidField* f = pit::FindPcidField(LayoutOf(longForm), item);
  return f != nullptr ? f->position : static_cast<int>(pit::kPcidVersionPos);
}

uint8_t PcidChecksum(const Lorq707State& s) { return pit::PcidChecksum(s.aEditBuffer); }

char ZoomdeckDigit(const Lorq707State& s, bool longForm) {
  const uint8_t first = s.aProductImage[area::kZoomdeckFirst.offset];
  const uint8_t second = s.aProductImage[area::kZoomdeckSecond.offset];
  const bool edition = s.aProductImage[area::kLumaplexConfig.offset] != kLumaplexOff;
  if (first == 0 && second == 0) return edition ? '4' : '0';
  if (first == 1 && second == 0) return edition ? '5' : (longForm ? '1' : '0');
  if (first == 1 && second == 1 && !edition) return '3';
  return '0';
}

void BuildPcidText(Lorq707State& s) {
  char* t = s.aEditBuffer;
  const bool longForm = s.bPcid25 != 0;
  const pit::PcidLayout& layout = LayoutOf(longForm);
  s.Product().CopyOut(area::kPcidVersion, t, area::kPcidVersion.width);
  for (const pit::PcidField& f : layout.fields) {
    if (ItemInVersion(f.item, t))
      BuildItem(s, *BytesOf(f.item), longForm, t + f.position);
    else
      t[f.position] = '0';
  }
  if (longForm) {
    t[pit::kPcidFixedPos] = t[pit::kPcidFixedPos + 1] = pit::kPcidFixedChar;
    uint8_t& stored = s.aProductImage[area::kPcidChecksum.offset];
    const uint8_t checksum = PcidChecksum(s);
    if (checksum != stored) {
      stored = checksum;
      WriteProductArea(s);
    }
    pit::PutHexByte(t + pit::kPcidChecksumPos, stored);
  } else {
    for (size_t i = kShortPcidLength; i < kPcidFieldLength; ++i) t[i] = ' ';
  }
  s.Text().Write(t, kPcidFieldLength);
}

PcidVersion VersionOf(const char* t) {
  if (t[0] != '0') return PcidVersion::kOther;
  switch (t[1]) {
    case '1': return PcidVersion::k01;
    case '3': return PcidVersion::k03;
    case '4': return PcidVersion::k04;
    case '5': return PcidVersion::k05;
    default: return PcidVersion::kOther;
  }
}

bool PcidTextValid(const Lorq707State& s) {
  switch (VersionOf(s.aEditBuffer)) {
    case PcidVersion::k01: return AllPass(s, kChecks01, false);
    case PcidVersion::k03: return AllPass(s, kChecks03, true);
    case PcidVersion::k04: return AllPass(s, kChecks04, true);
    case PcidVersion::k05: return AllPass(s, kChecks05, true);
    case PcidVersion::kOther: break;
  }
  return false;
}

void StorePcidText(Lorq707State& s) {
  const PcidVersion version = VersionOf(s.aEditBuffer);
  const bool longForm = version != PcidVersion::k01;
  StoreText(s, longForm, version == PcidVersion::k04 || version == PcidVersion::k05, s.aEditBuffer);
  WriteProductArea(s);
  s.bPcid25 = longForm ? 1 : 0;
}

bool ApplyPcidOption(Lorq707State& s) {
  if (!AllPass(s, kOptionChecks, true)) return false;
  // Stored as a version "05" text whatever its version says, Image ID and e-Star included;
  // Zoomdeck modes 4 and 5 set FDh to 01h.
  StoreText(s, true, false, "05");
  WriteProductArea(s);
  return true;
}

}  // namespace lorq707
