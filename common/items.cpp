#include "common/items.h"

#include "common/hex.h"

namespace pit {

namespace {

using CharMember = char ProductItems::*;
using TextMember = char (ProductItems::*)[kTextFormSize];
using CodeTextMember = char (ProductItems::*)[kCodeTextFormSize];

// The one- and two-character feature items; the second character member is null for
// one-character items, and exactly one of the two text-form members is set.
struct FeatureMembers {
  FeatureId id;
  CharMember oldHigh;
  CharMember oldLow;
  CharMember newHigh;
  CharMember newLow;
  TextMember text;
  CodeTextMember codeText;
};

constexpr FeatureMembers kFeatureMembers[] = {
    {FeatureId::kKeyboardType, &ProductItems::bOldKeyboardType, nullptr,
     &ProductItems::bNewKeyboardType, nullptr, &ProductItems::aKeyboardType, nullptr},
    {FeatureId::kChannelIDImage, &ProductItems::bOldChannelIDImage,
     &ProductItems::bOldChannelIDImage2, &ProductItems::bNewChannelIDImage,
     &ProductItems::bNewChannelIDImage2, nullptr, &ProductItems::aChannelIDImage},
    {FeatureId::kOSSKU, &ProductItems::bOldOSSKU, nullptr, &ProductItems::bNewOSSKU, nullptr,
     &ProductItems::aOSSKU, nullptr},
    {FeatureId::kZoomdeckMode, &ProductItems::bOldZoomdeckMode, nullptr,
     &ProductItems::bNewZoomdeckMode, nullptr, &ProductItems::aZoomdeckMode, nullptr},
    {FeatureId::kWallPaper, &ProductItems::bOldWallPaper, &ProductItems::bOldWallPaper2,
     &ProductItems::bNewWallPaper, &ProductItems::bNewWallPaper2, nullptr,
     &ProductItems::aWallPaper},
    {FeatureId::kBurningSWVersion, &ProductItems::bOldBurningSWVersion, nullptr,
     &ProductItems::bNewBurningSWVersion, nullptr, &ProductItems::aBurningSWVersion, nullptr},
    {FeatureId::kWWANUNDP, &ProductItems::bOldWWANUNDP, nullptr, &ProductItems::bNewWWANUNDP,
     nullptr, &ProductItems::aWWANUNDP, nullptr},
    {FeatureId::kWWANConfig, &ProductItems::bOldWWANConfig, nullptr,
     &ProductItems::bNewWWANConfig, nullptr, &ProductItems::aWWANConfig, nullptr},
    {FeatureId::kGPSConfig, &ProductItems::bOldGPSConfig, nullptr,
     &ProductItems::bNewGPSConfig, nullptr, &ProductItems::aGPSConfig, nullptr},
    {FeatureId::kLumaplexConfig, &ProductItems::bOldLumaplexConfig, nullptr,
     &ProductItems::bNewLumaplexConfig, nullptr, &ProductItems::aLumaplexConfig, nullptr},
    {FeatureId::kODDConfig, &ProductItems::bOldODDConfig, nullptr,
     &ProductItems::bNewODDConfig, nullptr, &ProductItems::aODDConfig, nullptr},
    {FeatureId::kWIN7Config, &ProductItems::bOldWIN7Config, nullptr,
     &ProductItems::bNewWIN7Config, nullptr, &ProductItems::aWIN7Config, nullptr},
    {FeatureId::kImageIDConfig, &ProductItems::bOldImageIDConfig, nullptr,
     &ProductItems::bNewImageIDConfig, nullptr, &ProductItems::aImageIDConfig, nullptr},
    {FeatureId::kEStar, &ProductItems::bOldEStar, nullptr, &ProductItems::bNewEStar, nullptr,
     &ProductItems::aEStar, nullptr},
};

void Fill(ProductItems& items, const FeatureMembers& m, FeatureFields& fields) {
  fields.width = m.oldLow != nullptr ? 2 : 1;
  fields.oldValue[0] = &(items.*m.oldHigh);
  fields.newValue[0] = &(items.*m.newHigh);
  if (m.oldLow != nullptr) {
    fields.oldValue[1] = &(items.*m.oldLow);
    fields.newValue[1] = &(items.*m.newLow);
  }
  fields.textForm = m.text != nullptr ? items.*m.text : items.*m.codeText;
}

}  // namespace

bool FeatureFieldsOf(ProductItems& items, FeatureId id, FeatureFields& fields) {
  fields = FeatureFields{};
  if (id == FeatureId::kPlatformRevision) {
    fields.width = kPlatformRevisionLength;
    for (size_t i = 0; i < kPlatformRevisionLength; ++i) {
      fields.oldValue[i] = &items.aOldPlatformRevision[i];
      fields.newValue[i] = &items.aNewPlatformRevision[i];
    }
    return true;
  }
  for (const FeatureMembers& m : kFeatureMembers) {
    if (m.id == id) {
      Fill(items, m, fields);
      return true;
    }
  }
  return false;
}

void vCopyOldFeaturesToNew(ProductItems& items) {
  for (const FeatureMembers& m : kFeatureMembers) {
    FeatureFields fields;
    Fill(items, m, fields);
    for (uint8_t i = 0; i < fields.width; ++i) *fields.newValue[i] = *fields.oldValue[i];
  }
}

void vFillTextForms(ProductItems& items) {
  for (const FeatureMembers& m : kFeatureMembers) {
    FeatureFields fields;
    Fill(items, m, fields);
    for (uint8_t i = 0; i < fields.width; ++i) fields.textForm[i] = *fields.oldValue[i];
    fields.textForm[fields.width] = '\0';
  }
}

void displayTamskUUID(ProductItems& items, const char* uuid) {
  for (size_t i = 0; i < kUUIDBinaryLength; ++i) {
    PutHexByte(&items.aTempUUIDNumber[2 * i], static_cast<uint8_t>(uuid[i]));
  }
  items.aTempUUIDNumber[kUUIDFieldLength] = '\0';
}

}  // namespace pit
