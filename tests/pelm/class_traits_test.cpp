// What PELM adds to the shared catalogue: the command-line item numbers, the traits of the
// five platform classes and the sizes of the item buffers.
#include <gtest/gtest.h>

#include "common/items.h"
#include "pelm/catalogue_texts.h"
#include "pelm/platform_class.h"

namespace pelm {
namespace {

using pit::FeatureId;
using pit::IdentityId;

TEST(ItemTexts, CommandItemNumbersAddressEveryItemOnce) {
  const char* const kTable1[] = {"Serial Number",       "Notebook Model",   "GUID Number",
                                 "UUID Number",         "SKU Number",       "CTO Localization Code",
                                 "System Board CT Number", "PCID",          "WLAN FCC ID",
                                 "Bluetooth FCC ID",    "Warranty Start Date"};
  for (int n = 1; n <= 11; ++n) {
    const IdentityTexts* item = IdentityByCommandItem(n);
    ASSERT_NE(item, nullptr) << n;
    EXPECT_STREQ(pit::Identity(item->id).name, kTable1[n - 1]);
  }
  EXPECT_EQ(IdentityByCommandItem(0), nullptr);
  EXPECT_EQ(IdentityByCommandItem(12), nullptr);

  const FeatureId kTable2[] = {
      FeatureId::kPCIDVersion,    FeatureId::kPlatformRevision, FeatureId::kKeyboardType,
      FeatureId::kChannelIDImage, FeatureId::kOSSKU,            FeatureId::kZoomdeckMode,
      FeatureId::kWallPaper,      FeatureId::kBurningSWVersion, FeatureId::kWWANUNDP,
      FeatureId::kWWANConfig,     FeatureId::kGPSConfig,        FeatureId::kLumaplexConfig,
      FeatureId::kODDConfig,      FeatureId::kWIN7Config,       FeatureId::kImageIDConfig,
      FeatureId::kEStar};
  for (int n = 1; n <= 16; ++n) {
    const FeatureTexts* item = FeatureByCommandItem(n);
    ASSERT_NE(item, nullptr) << n;
    EXPECT_EQ(item->id, kTable2[n - 1]);
  }
  EXPECT_EQ(FeatureByCommandItem(0), nullptr);
  EXPECT_EQ(FeatureByCommandItem(17), nullptr);
}

TEST(ClassTraits, PlatformClassDecidesVersionFormUuidAndOddLabels) {
  const char* const kVersions[] = {"02", "03", "04", "03", "05"};
  for (uint8_t c = 0; c < kPlatformClassCount; ++c) {
    const PlatformClassTraits& t = ClassTraits(c);
    EXPECT_STREQ(t.pcidVersion, kVersions[c]) << int(c);
    EXPECT_EQ(t.form, c == 0 ? pit::PcidForm::kDmiString : pit::PcidForm::kPcid);
    EXPECT_EQ(t.binaryUuid, c == 1 || c == 2 || c == 4);
    EXPECT_EQ(t.oddLabels, c <= 1 ? pit::OddLabels::kSixRows : pit::OddLabels::kSevenRows);
    EXPECT_EQ(t.imageIdInReservedBytes, c != 0);
    EXPECT_EQ(t.warrantyPage, c == 0 || c == 3);
    EXPECT_EQ(t.advanceMenuListed, c == 0);
    EXPECT_EQ(t.longDataFile, c != 0);
  }
  EXPECT_EQ(ClassTraits(kUnknownPlatformClass).pcidVersion, nullptr);
  EXPECT_EQ(&LayoutOfClass(0), &pit::kDmiStringLayout);
  EXPECT_EQ(&LayoutOfClass(kUnknownPlatformClass), &pit::kPcidLayout);
}

TEST(ItemBuffers, EveryIdentityBufferHoldsItsFieldAndATerminator) {
  struct Case {
    IdentityId id;
    size_t buffer;
  };
  const Case kCases[] = {
      {IdentityId::kSerialNumber, sizeof pit::ProductItems::aOldSerialNumber},
      {IdentityId::kNotebookModel, sizeof pit::ProductItems::aOldNotebookModel},
      {IdentityId::kSKUNumber, sizeof pit::ProductItems::aOldSKUNumber},
      {IdentityId::kCTOCode, sizeof pit::ProductItems::aOldCTOCode},
      {IdentityId::kCTNumber, sizeof pit::ProductItems::aOldCTNumber},
      {IdentityId::kPCID, sizeof pit::ProductItems::aOldDMIString},
      {IdentityId::kWLANID, sizeof pit::ProductItems::aOldWLANID},
  };
  const size_t kExpected[] = {11, 33, 14, 4, 20, 26, 20};
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(kCases[i].buffer, kExpected[i]) << pit::Identity(kCases[i].id).name;
    EXPECT_GT(kCases[i].buffer, pit::Identity(kCases[i].id).maxLength);
  }
}

}  // namespace
}  // namespace pelm
