/*
 * Answers whether the board accepts a PCID version by looking up its group's row in a rule table
 * and evaluating one rule of that row. The rules draw on flags, on the revision typed in
 * aEditBuffer or on the one stored in the product image, so the buffer has to be filled before a
 * version is checked. AdjustPcidVersion does this itself with the stored revision, then brings the
 * stored version into line with the answer.
 */
#include "lorq707/revisions.h"

#include "lorq707/bios_area.h"

namespace lorq707 {

namespace {

using G = BoardGroup;

enum class Rule : uint8_t {
  kShortForm,     // bPcid25 is 0
  kLongForm,      // bPcid25 is 1
  kRev4Flag,      // bRev4Allowed
  kRev5Flag,      // bRev5Allowed
  kAtLeast,       // P at least the minimum
  kBelow,         // P below the minimum
  kAlways,
  kNever,
  kStoredAtLeast, // S (bytes 89h-...) at least the minimum
};

// The minimum stays null for the flag and constant rules; Passes reads it only for the three
// comparing rules.
struct Test {
  Rule rule;
  const char* minimum = nullptr;  // two characters, or three for group L's "11A"
};

// v01 to v05 each judge one PCID version. rev4Features holds only constant rules or rules on the
// stored revision, so its answer does not depend on aEditBuffer.
struct GroupRevisions {
  Test v01, v03, v04, v05, rev4Features;
};

constexpr Test kShort{Rule::kShortForm}, kLong{Rule::kLongForm}, kRev4{Rule::kRev4Flag},
    kRev5{Rule::kRev5Flag}, kAlways{Rule::kAlways}, kNever{Rule::kNever};
constexpr Test AtLeast(const char* m) { return {Rule::kAtLeast, m}; }
constexpr Test Below(const char* m) { return {Rule::kBelow, m}; }
constexpr Test Stored(const char* m) { return {Rule::kStoredAtLeast, m}; }

// Indexed by BoardGroup.
constexpr GroupRevisions kRevisionRules[kBoardGroupCount] = {
    /* A */ {kShort, kLong, kRev4, kRev5, kAlways},
    /* B */ {Below("31"), AtLeast("31"), kRev4, kRev5, kNever},
    /* C */ {Below("12"), AtLeast("12"), AtLeast("14"), kRev5, Stored("14")},
    /* D */ {Below("12"), AtLeast("11"), AtLeast("11"), kRev5, Stored("11")},
    /* E */ {Below("11"), AtLeast("11"), AtLeast("12"), kRev5, Stored("12")},
    /* F */ {Below("11"), AtLeast("11"), kRev4, kRev5, kNever},
    /* G */ {kShort, kLong, AtLeast("11"), kRev5, Stored("11")},
    /* H */ {kShort, kLong, kRev4, kRev5, kAlways},
    /* I */ {kShort, kLong, AtLeast("11"), kRev5, Stored("11")},
    /* J */ {kShort, kLong, AtLeast("21"), kRev5, Stored("21")},
    /* K */ {kShort, kLong, AtLeast("11"), kRev5, Stored("11")},
    /* L */ {kShort, kLong, kRev4, AtLeast("11A"), kAlways},
    /* M */ {kShort, kLong, kRev4, AtLeast("12"), kAlways},
    /* N */ {kShort, kLong, kRev4, AtLeast("11"), kAlways},
    /* O */ {kShort, kLong, kRev4, kRev5, kAlways},
    /* P */ {kShort, kLong, kRev4, AtLeast("11"), kAlways},
    /* Q */ {kShort, kLong, kRev4, kRev5, kAlways},
    /* R */ {kShort, kLong, kRev4, kRev5, kAlways},
    /* S */ {kShort, kLong, kRev4, kRev5, kAlways},
};

// Where the typed revision stands: after the version in the short form, after the version
// and the checksum in the long one.
constexpr int kShortRevisionPos = 2;
// In a text beginning "05A711B", A7 is the checksum and the revision "11B" starts at position 4.
constexpr int kLongRevisionPos = 4;

// A minimum of "11" has its closing zero at m[2] and gives 2, so the third revision character is
// ignored; "11A" gives 3.
int MinimumLength(const char* m) { return m[2] != '\0' ? 3 : 2; }

bool Passes(const Lorq707State& s, const Test& t, bool shortVersion) {
  const char* typed = s.aEditBuffer + (shortVersion ? kShortRevisionPos : kLongRevisionPos);
  const char* stored = reinterpret_cast<const char*>(s.aProductImage + area::kPlatformRevision.offset);
  switch (t.rule) {
    case Rule::kShortForm: return s.bPcid25 == 0;
    case Rule::kLongForm: return s.bPcid25 == 1;
    case Rule::kRev4Flag: return s.bRev4Allowed != 0;
    case Rule::kRev5Flag: return s.bRev5Allowed != 0;
    case Rule::kAtLeast: return RevisionAtLeast(typed, t.minimum, MinimumLength(t.minimum));
    // The exact opposite of kAtLeast: typed "11C" against "12" differs at the second character,
    // '1' is below '2', so this passes.
    case Rule::kBelow: return !RevisionAtLeast(typed, t.minimum, MinimumLength(t.minimum));
    case Rule::kAlways: return true;
    case Rule::kNever: return false;
    case Rule::kStoredAtLeast: return RevisionAtLeast(stored, t.minimum, MinimumLength(t.minimum));
  }
  return false;
}

const GroupRevisions* RulesOf(const Lorq707State& s) {
  // kNone has the value 19, one past the last row, so it must not be used as an index.
  return s.group == G::kNone ? nullptr : &kRevisionRules[static_cast<int>(s.group)];
}

bool VersionIs(const char* text, char first, char second) {
  return text[0] == first && text[1] == second;
}

// Changes the image only; the caller has to write the area.
void SetStoredVersion(Lorq707State& s, char first, char second) {
  s.aProductImage[area::kPcidVersion.offset] = static_cast<uint8_t>(first);
  s.aProductImage[area::kPcidVersion.offset + 1] = static_cast<uint8_t>(second);
}

}  // namespace

bool RevisionAtLeast(const char* revision, const char* minimum, int length) {
  for (int i = 0; i < length; ++i) {
    const auto r = static_cast<uint8_t>(revision[i]);
    const auto m = static_cast<uint8_t>(minimum[i]);
    // Compared as unsigned codes: "11B" against "11A" is decided by the third character and gives
    // true. Texts equal over the whole length count as at least the minimum.
    if (r != m) return r > m;
  }
  return true;
}

bool RevisionAllowed(const Lorq707State& s) {
  const GroupRevisions* g = RulesOf(s);
  if (g == nullptr) return false;
  const char* v = s.aEditBuffer;
  if (VersionIs(v, '0', '1')) return Passes(s, g->v01, true);
  if (VersionIs(v, '0', '3')) return Passes(s, g->v03, false);
  if (VersionIs(v, '0', '4')) return Passes(s, g->v04, false);
  return false;
}

bool Rev5Allowed(const Lorq707State& s) {
  const GroupRevisions* g = RulesOf(s);
  return g != nullptr && Passes(s, g->v05, false);
}

bool Rev4FeaturesPresent(const Lorq707State& s) {
  const GroupRevisions* g = RulesOf(s);
  return g != nullptr && Passes(s, g->rev4Features, false);
}

void AdjustPcidVersion(Lorq707State& s) {
  // Must come first: where a group has a minimum for version 05, Rev5Allowed reads the revision
  // from these positions and would otherwise judge whatever the buffer held.
  s.Product().CopyOut(area::kPlatformRevision, s.aEditBuffer + kLongRevisionPos,
                      area::kPlatformRevision.width);
  const char* stored = reinterpret_cast<const char*>(s.aProductImage + area::kPcidVersion.offset);
  if (!Rev5Allowed(s)) {
    // Only "05" is lowered; a stored "01", "03" or "04" stays and nothing is written.
    if (VersionIs(stored, '0', '5')) {
      SetStoredVersion(s, '0', '4');
      WriteProductArea(s);
    }
    return;
  }
  SetStoredVersion(s, '0', '5');
  WriteProductArea(s);
}

}  // namespace lorq707
