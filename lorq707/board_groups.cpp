#include "lorq707/board_groups.h"

#include "lorq707/bios_area.h"

namespace lorq707 {

namespace {

using G = BoardGroup;
using Flag = uint16_t Lorq707State::*;

// Flags a group sets unconditionally.
enum FlagBits : uint8_t {
  kPcid25 = 1 << 0,
  kRev4 = 1 << 1,
  kRev5 = 1 << 2,
  kHidden = 1 << 3,
  kWwan = 1 << 4,
  kUuidSerial = 1 << 5,
  kWarranty2 = 1 << 6,
};

constexpr Flag kFlagOfBit[] = {
    &Lorq707State::bPcid25,     &Lorq707State::bRev4Allowed,    &Lorq707State::bRev5Allowed,
    &Lorq707State::bAdvanceHidden, &Lorq707State::bWwanItems, &Lorq707State::bUuidFromSerial,
    &Lorq707State::bWarrantyInSecondArea,
};

// A flag set when each of `count` stored bytes from `first` is at least the character given
// for it (unsigned, byte by byte).
struct StoredBytesRule {
  Flag flag;
  uint8_t first;
  uint8_t count;
  char minimum[5];
};

constexpr uint8_t kVersion = area::kPcidVersion.offset;
constexpr uint8_t kRevision = area::kPlatformRevision.offset;

struct GroupRules {
  uint8_t flags;
  StoredBytesRule rules[2];
  int ruleCount;
  const char* ctConversionRevision;  // the first two revision characters, or nullptr
};

constexpr StoredBytesRule Pcid25(uint8_t first, uint8_t count, const char* min) {
  StoredBytesRule r{&Lorq707State::bPcid25, first, count, {}};
  for (int i = 0; i < count; ++i) r.minimum[i] = min[i];
  return r;
}
constexpr StoredBytesRule Rev4(uint8_t count, const char* min) {
  StoredBytesRule r{&Lorq707State::bRev4Allowed, kRevision, count, {}};
  for (int i = 0; i < count; ++i) r.minimum[i] = min[i];
  return r;
}

constexpr uint8_t kHidden25 = kPcid25 | kHidden;
constexpr uint8_t kFixed = kPcid25 | kRev4 | kHidden;
constexpr uint8_t kFixedRev5 = kFixed | kRev5 | kWarranty2;

// Indexed by BoardGroup.
constexpr GroupRules kGroupRules[kBoardGroupCount] = {
    /* A */ {0, {}, 0, nullptr},
    /* B */ {0, {Pcid25(kVersion, 4, "0331")}, 1, nullptr},
    /* C */ {0, {Pcid25(kRevision, 2, "12"), Rev4(2, "14")}, 2, nullptr},
    /* D */ {0, {Pcid25(kRevision, 2, "11"), Rev4(3, "11A")}, 2, nullptr},
    /* E */ {0, {Pcid25(kRevision, 2, "11"), Rev4(2, "12")}, 2, nullptr},
    /* F */ {0, {Pcid25(kRevision, 2, "11")}, 1, nullptr},
    /* G */ {kHidden25, {Rev4(2, "11")}, 1, nullptr},
    /* H */ {kHidden25, {Rev4(2, "11")}, 1, nullptr},
    /* I */ {kHidden25 | kUuidSerial, {Rev4(2, "11")}, 1, nullptr},
    /* J */ {kHidden25, {Rev4(2, "21")}, 1, nullptr},
    /* K */ {kHidden25 | kWwan, {Rev4(2, "11")}, 1, nullptr},
    /* L */ {kFixed | kWwan, {}, 0, nullptr},
    /* M */ {kFixed, {}, 0, "12"},
    /* N */ {kFixed, {}, 0, "11"},
    /* O */ {kFixed, {}, 0, nullptr},
    /* P */ {kFixed | kWwan, {}, 0, "11"},
    /* Q */ {kFixedRev5, {}, 0, "10"},
    /* R */ {kFixedRev5, {}, 0, nullptr},
    /* S */ {kFixedRev5 | kWwan, {}, 0, nullptr},
};

bool StoredBytesQualify(const Lorq707State& s, const StoredBytesRule& r) {
  for (int i = 0; i < r.count; ++i)
    if (s.aProductImage[r.first + i] < static_cast<uint8_t>(r.minimum[i])) return false;
  return true;
}

bool Matches(const BoardSignature& b, const uint8_t* signature) {
  const int length = b.prefix ? kSignatureLength - 1 : kSignatureLength;
  for (int i = 0; i < length; ++i)
    if (signature[i] != static_cast<uint8_t>(b.text[i])) return false;
  return true;
}

// Where the compacted CT number's 14 characters are read again from: the groups C, AAAA,
// RR, SS, WW and the first two of XXX without the separators, then the last two bytes.
constexpr uint8_t kSpacedCtSources[] = {0x70, 0x72, 0x73, 0x74, 0x75, 0x77, 0x78,
                                        0x7A, 0x7B, 0x7D, 0x7E, 0x80, 0x81, 0x82};
static_assert(sizeof kSpacedCtSources == area::kCtNumber.width);

// Serial Number bytes that stand for the MAC address in the UUID of bUuidFromSerial boards.
constexpr uint8_t kSerialUuidTail[] = {0x09, 0x07, 0x05, 0x04, 0x02, 0x00};
static_assert(sizeof kSerialUuidTail == area::kMacAddress.width);
static_assert(area::kSerialNumber.width + area::kMacAddress.width == kUuidLength);

}  // namespace

BoardGroup GroupOfSignature(const uint8_t signature[kSignatureLength]) {
  const BoardTable table = Boards();
  for (int i = 0; i < table.count; ++i)
    if (Matches(table.entries[i], signature)) return table.entries[i].group;
  return G::kNone;
}

BoardGroup IdentifyBoard(Lorq707State& s) {
  uint8_t signature[kSignatureLength] = {};
  s.firmware().ReadPhysical(kBoardSignatureAddress, signature, kSignatureLength);
  s.group = GroupOfSignature(signature);
  if (s.group == G::kNone) return s.group;
  const GroupRules& g = kGroupRules[static_cast<int>(s.group)];
  for (int bit = 0; bit < static_cast<int>(sizeof kFlagOfBit / sizeof kFlagOfBit[0]); ++bit)
    if (g.flags & (1 << bit)) s.*kFlagOfBit[bit] = 1;
  for (int i = 0; i < g.ruleCount; ++i)
    if (StoredBytesQualify(s, g.rules[i])) s.*(g.rules[i].flag) = 1;
  return s.group;
}

char GroupLetter(BoardGroup g) {
  return g == G::kNone ? '-' : static_cast<char>('A' + static_cast<int>(g));
}

bool NeedsCtConversion(const Lorq707State& s) {
  if (s.group == G::kNone) return false;
  const char* revision = kGroupRules[static_cast<int>(s.group)].ctConversionRevision;
  return revision != nullptr && s.aProductImage[kRevision] == static_cast<uint8_t>(revision[0]) &&
         s.aProductImage[kRevision + 1] == static_cast<uint8_t>(revision[1]);
}

void ConvertSpacedCtNumber(Lorq707State& s) {
  for (uint8_t i = 0; i < sizeof kSpacedCtSources; ++i)
    s.aProductImage[area::kCtNumber.offset + i] = ReadProductByte(s, kSpacedCtSources[i]);
  s.Product().Fill(area::kSpacedCtTail, ' ');
  WriteProductArea(s);
}

void DeriveUuid(const Lorq707State& s, uint8_t uuid[kUuidLength]) {
  const pit::ImageView image = s.Product();
  image.CopyOut(area::kSerialNumber, uuid, area::kSerialNumber.width);
  uint8_t* tail = uuid + area::kSerialNumber.width;
  if (s.bUuidFromSerial) {
    for (uint8_t i = 0; i < sizeof kSerialUuidTail; ++i)
      tail[i] = s.aProductImage[area::kSerialNumber.offset + kSerialUuidTail[i]];
  } else {
    image.CopyOut(area::kMacAddress, tail, area::kMacAddress.width);
  }
}

}  // namespace lorq707
