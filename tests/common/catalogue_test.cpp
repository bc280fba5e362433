#include "common/catalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace pit {
namespace {

TEST(Catalogue, PelmItemNumbersAddressEveryItemOnce) {
  const char* const kTable1[] = {"Serial Number",       "Notebook Model",   "GUID Number",
                                 "UUID Number",         "SKU Number",       "CTO Localization Code",
                                 "System Board CT Number", "PCID",          "WLAN FCC ID",
                                 "Bluetooth FCC ID",    "Warranty Start Date"};
  for (int n = 1; n <= 11; ++n) {
    const IdentityItem* item = IdentityByPelmItem(n);
    ASSERT_NE(item, nullptr) << n;
    EXPECT_STREQ(item->name, kTable1[n - 1]);
  }
  EXPECT_EQ(IdentityByPelmItem(0), nullptr);
  EXPECT_EQ(IdentityByPelmItem(12), nullptr);

  const FeatureId kTable2[] = {
      FeatureId::kPCIDVersion,    FeatureId::kPlatformRevision, FeatureId::kKeyboardType,
      FeatureId::kChannelIDImage, FeatureId::kOSSKU,            FeatureId::kZoomdeckMode,
      FeatureId::kWallPaper,      FeatureId::kBurningSWVersion, FeatureId::kWWANUNDP,
      FeatureId::kWWANConfig,     FeatureId::kGPSConfig,        FeatureId::kLumaplexConfig,
      FeatureId::kODDConfig,      FeatureId::kWIN7Config,       FeatureId::kImageIDConfig,
      FeatureId::kEStar};
  for (int n = 1; n <= 16; ++n) {
    const FeatureItem* item = FeatureByPelmItem(n);
    ASSERT_NE(item, nullptr) << n;
    EXPECT_EQ(item->id, kTable2[n - 1]);
  }
  EXPECT_EQ(FeatureByPelmItem(0), nullptr);
  EXPECT_EQ(FeatureByPelmItem(17), nullptr);
}

TEST(Catalogue, TwoCharacterCodesByFormAndValue) {
  struct Case {
    FeatureId item;
    const char* code;
    PcidForm form;
    bool accepted;
  };
  const Case kCases[] = {
      {FeatureId::kChannelIDImage, "1F", PcidForm::kPcid, true},
      {FeatureId::kChannelIDImage, "20", PcidForm::kPcid, false},
      {FeatureId::kChannelIDImage, "0G", PcidForm::kPcid, true},  // "0G" counts as 16
      {FeatureId::kChannelIDImage, "11", PcidForm::kDmiString, true},
      {FeatureId::kChannelIDImage, "12", PcidForm::kDmiString, false},
      {FeatureId::kWallPaper, "00", PcidForm::kPcid, true},
      {FeatureId::kWallPaper, "0B", PcidForm::kPcid, false},
      {FeatureId::kWallPaper, "0C", PcidForm::kPcid, true},
      {FeatureId::kWallPaper, "49", PcidForm::kPcid, true},
      {FeatureId::kWallPaper, "4A", PcidForm::kPcid, false},
      {FeatureId::kWallPaper, "39", PcidForm::kDmiString, true},
      {FeatureId::kWallPaper, "3A", PcidForm::kDmiString, false},
      {FeatureId::kWallPaper, "G0", PcidForm::kPcid, false},  // 256, not 00
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(CodeAccepted(Feature(c.item), c.code[0], c.code[1], c.form), c.accepted)
        << Feature(c.item).name << " " << c.code;
  }
}

TEST(Catalogue, OneCharacterValuesAndRevisions) {
  const FeatureItem& zoomdeck = Feature(FeatureId::kZoomdeckMode);
  EXPECT_TRUE(CharacterAccepted(zoomdeck, '0'));
  EXPECT_FALSE(CharacterAccepted(zoomdeck, '1'));
  EXPECT_FALSE(CharacterAccepted(zoomdeck, '2'));
  EXPECT_TRUE(CharacterAccepted(zoomdeck, '5'));
  EXPECT_FALSE(CharacterAccepted(zoomdeck, '\0'));
  EXPECT_TRUE(CharacterAccepted(Feature(FeatureId::kODDConfig), '6'));
  EXPECT_FALSE(CharacterAccepted(Feature(FeatureId::kODDConfig), '7'));

  EXPECT_TRUE(PlatformRevisionAccepted("210", PcidForm::kPcid));
  EXPECT_FALSE(PlatformRevisionAccepted("210", PcidForm::kDmiString));
  EXPECT_TRUE(PlatformRevisionAccepted("11B", PcidForm::kDmiString));
  EXPECT_FALSE(PlatformRevisionAccepted("11b", PcidForm::kPcid));
  EXPECT_FALSE(PlatformRevisionAccepted("10", PcidForm::kPcid));
}

TEST(Catalogue, PlatformClassDecidesVersionFormAndUuid) {
  const char* const kVersions[] = {"02", "03", "04", "03", "05"};
  for (uint8_t c = 0; c < kPlatformClassCount; ++c) {
    EXPECT_STREQ(PcidVersionForClass(c), kVersions[c]) << int(c);
    EXPECT_EQ(PcidFormForClass(c), c == 0 ? PcidForm::kDmiString : PcidForm::kPcid);
    EXPECT_EQ(UuidIsBinary(c), c == 1 || c == 2 || c == 4);
  }
  EXPECT_EQ(PcidVersionForClass(kUnknownPlatformClass), nullptr);
}

TEST(Catalogue, OddLabelSetsByPlatformClass) {
  const FeatureItem& odd = Feature(FeatureId::kODDConfig);
  for (uint8_t c = 0; c < kPlatformClassCount; ++c) {
    const Table<LabelPage> pages = SelectionPages(odd, c);
    ASSERT_EQ(pages.size(), 1u);
    const bool plain = c <= 1;
    EXPECT_EQ(pages[0].labels.size(), plain ? 6u : 7u) << int(c);
    EXPECT_STREQ(pages[0].labels[0].text,
                 plain ? " [0] System with Internal ODD (DVD/BD) "
                       : " [0] System with Internal Etchlabel ODD (DVD/BD) ");
    EXPECT_STREQ(pages[0].labels[5].text, " [5] System bundled with external non-Etchlabel BD ");
    EXPECT_EQ(FindSelectionLabel(odd, "6", c) == nullptr, plain);
  }
}

// Every label names an accepted value, its text shows that code, and every accepted code
// of the paged lists has exactly one label, in ascending order.
TEST(Catalogue, SelectionLabelsMatchTheValueSets) {
  for (const FeatureItem& item : kFeatureItems) {
    for (const LabelPage& page : item.pages) {
      for (const SelectionLabel& label : page.labels) {
        const std::string code = label.code;
        if (item.form == StorageForm::kOneCharacter) {
          ASSERT_EQ(code.size(), 1u);
          EXPECT_TRUE(CharacterAccepted(item, code[0])) << item.name << " " << code;
          EXPECT_NE(std::strstr(label.text, ("[" + code + "]").c_str()), nullptr) << label.text;
        } else if (item.form == StorageForm::kTwoCharacterCode) {
          ASSERT_EQ(code.size(), 2u);
          EXPECT_TRUE(CodeAccepted(item, code[0], code[1], PcidForm::kPcid)) << code;
          // Wall Paper rows start with a space, Channel ID rows with the bracket.
          const size_t at = item.id == FeatureId::kWallPaper ? 1 : 0;
          EXPECT_EQ(std::string(label.text).find("[" + code + "]"), at) << label.text;
        } else {
          EXPECT_TRUE(PlatformRevisionAccepted(label.code, PcidForm::kPcid)) << code;
        }
      }
    }
  }
  for (FeatureId id : {FeatureId::kChannelIDImage, FeatureId::kWallPaper}) {
    const FeatureItem& item = Feature(id);
    std::string listed, expected;
    for (const LabelPage& page : item.pages) {
      EXPECT_NE(page.pageEnd, nullptr);
      for (const SelectionLabel& label : page.labels) listed += std::string(label.code) + " ";
    }
    for (int v = 0; v <= 0xFF; ++v) {
      char code[3];
      std::snprintf(code, sizeof code, "%02X", v);
      if (CodeAccepted(item, code[0], code[1], PcidForm::kPcid)) {
        expected += std::string(code) + " ";
      }
    }
    EXPECT_EQ(listed, expected) << item.name;
  }
}

TEST(Catalogue, PagesSplitAsTheScreensShowThem) {
  const Table<LabelPage> channel = Feature(FeatureId::kChannelIDImage).pages;
  ASSERT_EQ(channel.size(), 2u);
  EXPECT_STREQ(channel[0].labels[channel[0].labels.size() - 1].code, "1B");
  EXPECT_STREQ(channel[0].pageEnd, " <PgDn> Next page");
  EXPECT_STREQ(channel[1].pageEnd, " <PgUp> Previous page");

  const Table<LabelPage> wall = Feature(FeatureId::kWallPaper).pages;
  ASSERT_EQ(wall.size(), 3u);
  EXPECT_STREQ(wall[0].labels[0].text, " [00] Default");
  EXPECT_STREQ(wall[0].labels[1].code, "0C");
  EXPECT_STREQ(wall[1].labels[0].code, "27");
  EXPECT_STREQ(wall[2].labels[0].code, "43");
  for (const LabelPage& page : wall) EXPECT_STREQ(page.pageEnd, " <PgDn> Next page");
}

TEST(Catalogue, IdentityLengths) {
  struct Case {
    IdentityId id;
    int min, max, commandMax, buffer;
  };
  constexpr Case kCases[] = {
      {IdentityId::kSerialNumber, 10, 10, 10, 11}, {IdentityId::kNotebookModel, 0, 32, 32, 33},
      {IdentityId::kSKUNumber, 0, 13, 12, 14},     {IdentityId::kCTOCode, 3, 3, 3, 4},
      {IdentityId::kCTNumber, 0, 14, 14, 20},      {IdentityId::kPCID, 25, 25, 25, 26},
      {IdentityId::kWLANID, 0, 18, 18, 20},        {IdentityId::kAssetTag, 0, 20, 20, 0},
  };
  for (const Case& c : kCases) {
    const IdentityItem& item = Identity(c.id);
    EXPECT_EQ(item.minLength, c.min) << item.name;
    EXPECT_EQ(item.maxLength, c.max) << item.name;
    EXPECT_EQ(item.commandMaxLength, c.commandMax) << item.name;
    EXPECT_EQ(item.bufferSize, c.buffer) << item.name;
  }
  EXPECT_EQ(kNotebookModelExamples.size(), 4u);
  for (const char* name : kNotebookModelExamples) {
    EXPECT_LE(std::strlen(name) - 1, kNotebookModelLength) << name;  // after the indent
  }
}

}  // namespace
}  // namespace pit
