// The PCID as lorq707 keeps it: never as text, but built from the item bytes whenever it is
// shown, and taken apart into them when a typed or given text is accepted. Long form: the
// shared 25-character layout, versions "03"-"05", its checksum kept in byte 97h; short form:
// 17 characters of version "01", no checksum, shown in a field of 25 with spaces after it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/pcid.h"
#include "lorq707/lorq707_state.h"

namespace lorq707 {

inline constexpr size_t kPcidFieldLength = 25;
inline constexpr size_t kShortPcidLength = 17;

// The 17-character form: each field two positions before its place in the long form (no
// checksum), nothing after the Lumaplex edition.
inline constexpr pit::PcidField kShortPcidFields[] = {
    {pit::FeatureId::kPlatformRevision, 2, 3},  {pit::FeatureId::kKeyboardType, 5, 1},
    {pit::FeatureId::kChannelIDImage, 6, 2},    {pit::FeatureId::kOSSKU, 8, 1},
    {pit::FeatureId::kZoomdeckMode, 9, 1},      {pit::FeatureId::kWallPaper, 10, 2},
    {pit::FeatureId::kBurningSWVersion, 12, 1}, {pit::FeatureId::kWWANUNDP, 13, 1},
    {pit::FeatureId::kWWANConfig, 14, 1},       {pit::FeatureId::kGPSConfig, 15, 1},
    {pit::FeatureId::kLumaplexConfig, 16, 1},
};
inline constexpr pit::PcidLayout kShortPcidLayout{kShortPcidLength, pit::kNoChecksum,
                                                  pit::MakeTable(kShortPcidFields), pit::kPlatformRevisions};
static_assert(pit::FieldsFitLayout(kShortPcidFields, sizeof kShortPcidFields / sizeof kShortPcidFields[0],
                                   kShortPcidLength, pit::kPcidVersionPos + 2));
static_assert(pit::kPcidLength == kPcidFieldLength);

// Where an item stands in the text of a form; the long form when `longForm`.
int PcidPosition(bool longForm, pit::FeatureId item);

// Checksum byte of the long-form text in aEditBuffer: two's complement of the 8-bit sum of
// positions 0, 1 and 4 to 24.
uint8_t PcidChecksum(const Lorq707State& s);

// The stored items as PCID text in aEditBuffer (25 characters; bPcid25 picks the form),
// byte 97h brought up to date (and the area written when it changed, long form only), the
// text written at the current position of the text output.
void BuildPcidText(Lorq707State& s);

// The Zoomdeck Mode digit of the stored bytes F6h, F7h, FDh; in the short form 1,0,00h
// counts as "0".
char ZoomdeckDigit(const Lorq707State& s, bool longForm);

// Versions of the texts the editor and the command line store.
enum class PcidVersion : uint8_t { k01, k03, k04, k05, kOther };
PcidVersion VersionOf(const char* text);

// The editor's checks for the version of the text in aEditBuffer, in the order of that
// version; false at the first failure (and for any other version).
bool PcidTextValid(const Lorq707State& s);

// Stores the validated text of aEditBuffer into the item bytes, writes the area and sets
// bPcid25 by the version.
void StorePcidText(Lorq707State& s);

// The command line's form: a 25-character text in aEditBuffer, checked on ODD, Image ID,
// Win 7, Channel ID and Wall Paper only, stored as a version "05" text with the given
// checksum byte. False when rejected (nothing changed).
bool ApplyPcidOption(Lorq707State& s);

}  // namespace lorq707
