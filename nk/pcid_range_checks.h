// The range checks of a typed PCID both engines of nk make, in their order: the character at
// position base + n of the text (base 2 where the text carries a checksum) against its
// item's limit, each check from the PCID version that carries the item. The engines differ
// in three checks, which the options choose.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/catalogue.h"

namespace nk {

enum class PcidRangeRule : uint8_t {
  kAbove,      // the character is above `limit`
  kZoomdeck,   // the character is none of "0", "3", "4", "5"
  kWallpaperCode,  // high digit above "4", or "4" with the low digit above "9"
  kChannelIdCode,  // high digit above "1" (with the low-digit option: or "1" and the low digit
               // above "F")
};

struct PcidRangeCheck {
  pit::FeatureId item;
  uint8_t n;  // position in a text without checksum
  PcidRangeRule rule;
  char limit;
  uint8_t fromVersion;
  const char* message;  // the flash-block engine's message on its PCID screen
};

struct PcidRangeOptions {
  bool channelLowDigit;  // the Channel ID's low digit is tested too (up to 1Fh)
  char oddLimit;         // highest ODD character accepted
  bool eStar;            // the e-Star Logo is tested (version 5 on)
};

// The first check the text fails; nullptr when it passes them all. Reads text[base + n] (and
// the character after it for the two-digit items) for every check of the version, so the text
// must hold base + 21 characters (zero-filled).
const PcidRangeCheck* FailedPcidRangeCheck(const char* text, size_t base, uint8_t version,
                                          const PcidRangeOptions& options);

}  // namespace nk
