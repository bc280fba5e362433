// What PELM adds to the item catalogue: each item's menu entry, the label line of its item
// screen (also the read line of the items without a screen) and its number on the command
// line (/T:1 /I:n for the identity strings, /T:2 /I:n for the feature items).
#pragma once

#include <cstdint>

#include "common/catalogue.h"

namespace pelm {

struct IdentityTexts {
  pit::IdentityId id;
  const char* menuEntry;    // Basic Menu entry; nullptr when PELM has none
  const char* screenLabel;  // item screen label, or the command-line read line; may be null
  uint8_t commandItem;      // /T:1 /I:n; 0 when none
};

struct FeatureTexts {
  pit::FeatureId id;
  const char* menuEntry;    // Advance Menu entry; nullptr when none
  const char* screenLabel;  // item screen label; nullptr when PELM has no screen
  uint8_t commandItem;      // /T:2 /I:n; 0 when none
};

const IdentityTexts& TextsOf(pit::IdentityId id);
const FeatureTexts& TextsOf(pit::FeatureId id);

// The items of /T:1 /I:n and /T:2 /I:n; nullptr for a number no item has.
const IdentityTexts* IdentityByCommandItem(int n);
const FeatureTexts* FeatureByCommandItem(int n);

}  // namespace pelm
