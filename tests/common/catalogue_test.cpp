#include "common/catalogue.h"

#include "common/pcid.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace pit {
namespace {

// The selection list's Channel ID labels, formatted from the tool-neutral table: most end
// with a blank, the Orange and Cycle Specific ones do not.
TEST(Catalogue, ChannelIdLabelsOfTheSelectionList) {
  const struct {
    const char* code;
    const char* text;
  } kCases[] = {
      {"00", "[00] Generic BTO/CTO "},
      {"05", "[05] Carphone Warehouse (UK) "},
      {"07", "[07] Telefonica (Spain(LA/Brazil)) "},
      {"09", "[09] Orange (France, UK, Spain, NL,BG)"},
      {"15", "[15] Rossignol "},
      {"16", "[16] Cycle Specific Channel ID#1"},
      {"1B", "[1B] Cycle Specific Channel ID#6"},
      {"1C", "[1C] Cycle Specific Channel ID#7"},
      {"1F", "[1F] Cycle Specific Channel ID#10"},
  };
  const FeatureItem& channel = Feature(FeatureId::kChannelIDImage);
  for (const auto& c : kCases) {
    const SelectionLabel* label = FindSelectionLabel(channel, c.code);
    ASSERT_NE(label, nullptr) << c.code;
    EXPECT_STREQ(label->text, c.text);
  }
  const Table<LabelPage> pages = SelectionPages(channel);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_STREQ(pages[0].labels[pages[0].labels.size() - 1].code, "1B");
  EXPECT_STREQ(pages[1].labels[0].code, "1C");
  EXPECT_EQ(FindSelectionLabel(channel, "20"), nullptr);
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
    EXPECT_EQ(CodeAccepted(Feature(c.item), c.code[0], c.code[1], LayoutOf(c.form)), c.accepted)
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

  EXPECT_TRUE(PlatformRevisionAccepted("210", kPcidLayout));
  EXPECT_FALSE(PlatformRevisionAccepted("210", kDmiStringLayout));
  EXPECT_TRUE(PlatformRevisionAccepted("11B", kDmiStringLayout));
  EXPECT_FALSE(PlatformRevisionAccepted("11b", kPcidLayout));
  EXPECT_FALSE(PlatformRevisionAccepted("10", kPcidLayout));
}

TEST(Catalogue, OddLabelSets) {
  const FeatureItem& odd = Feature(FeatureId::kODDConfig);
  for (OddLabels set : {OddLabels::kSevenRows, OddLabels::kSixRows}) {
    const Table<LabelPage> pages = SelectionPages(odd, set);
    ASSERT_EQ(pages.size(), 1u);
    const bool six = set == OddLabels::kSixRows;
    EXPECT_EQ(pages[0].labels.size(), six ? 6u : 7u);
    EXPECT_STREQ(pages[0].labels[0].text, six ? " [0] System with Internal ODD (DVD/BD) "
                                              : " [0] System with Internal Etchlabel ODD (DVD/BD) ");
    EXPECT_STREQ(pages[0].labels[5].text, " [5] System bundled with external non-Etchlabel BD ");
    EXPECT_EQ(FindSelectionLabel(odd, "6", set) == nullptr, six);
  }
  // The other items have one set.
  const FeatureItem& win7 = Feature(FeatureId::kWIN7Config);
  EXPECT_EQ(SelectionPages(win7, OddLabels::kSixRows).rows, win7.pages.rows);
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
          EXPECT_TRUE(CodeAccepted(item, code[0], code[1], kPcidLayout)) << code;
          // Wall Paper rows start with a space, Channel ID rows with the bracket.
          const size_t at = item.id == FeatureId::kWallPaper ? 1 : 0;
          EXPECT_EQ(std::string(label.text).find("[" + code + "]"), at) << label.text;
        } else {
          EXPECT_TRUE(PlatformRevisionAccepted(label.code, kPcidLayout)) << code;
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
      if (CodeAccepted(item, code[0], code[1], kPcidLayout)) {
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
    int min, max, commandMax;
  };
  constexpr Case kCases[] = {
      {IdentityId::kSerialNumber, 10, 10, 10}, {IdentityId::kNotebookModel, 0, 32, 32},
      {IdentityId::kSKUNumber, 0, 13, 12},     {IdentityId::kCTOCode, 3, 3, 3},
      {IdentityId::kCTNumber, 0, 14, 14},      {IdentityId::kPCID, 25, 25, 25},
      {IdentityId::kWLANID, 0, 18, 18},        {IdentityId::kAssetTag, 0, 20, 20},
  };
  for (const Case& c : kCases) {
    const IdentityItem& item = Identity(c.id);
    EXPECT_EQ(item.minLength, c.min) << item.name;
    EXPECT_EQ(item.maxLength, c.max) << item.name;
    EXPECT_EQ(item.commandMaxLength, c.commandMax) << item.name;
  }
  EXPECT_EQ(kNotebookModelExamples.size(), 4u);
  for (const char* name : kNotebookModelExamples) {
    EXPECT_LE(std::strlen(name) - 1, kNotebookModelLength) << name;  // after the indent
  }
}

}  // namespace
}  // namespace pit
