#include "common/pcid_pack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "common/hex.h"

namespace pit {
namespace {

// The worked example: class 2 (version 04), checksum 8Ah.
constexpr char kExamplePcid[] = "048A100001240C10001320000";
// A valid PCID whose 23 summed characters add up to a multiple of 256 (lower-case digits
// and "Z" read by their hex digit value: Channel ID 1Fh, Wall Paper 43h).
constexpr char kZeroSumPcid[] = "040011B11f142z13110440100";
constexpr char kExampleDmi[] = "02100001240C100013";

std::string WithChecksum(std::string pcid) {
  PutHexByte(&pcid[kPcidChecksumPos], PcidChecksum(pcid.c_str()));
  return pcid;
}

std::string Replace(std::string text, size_t position, const char* chars) {
  text.replace(position, std::strlen(chars), chars);
  return text;
}

void SetString(char* buffer, const std::string& text) {
  std::memset(buffer, 0, kPCIDBufferSize);
  std::memcpy(buffer, text.data(), text.size());
}

// Items of the worked example.
ProductItems ExampleItems() {
  ProductItems items;
  std::memcpy(items.aOldPlatformRevision, "100", 3);
  items.bOldKeyboardType = '0';
  items.bOldChannelIDImage = '0';
  items.bOldChannelIDImage2 = '1';
  items.bOldOSSKU = '2';
  items.bOldZoomdeckMode = '4';
  items.bOldWallPaper = '0';
  items.bOldWallPaper2 = 'C';
  items.bOldBurningSWVersion = '1';
  items.bOldWWANUNDP = '0';
  items.bOldWWANConfig = '0';
  items.bOldGPSConfig = '0';
  items.bOldLumaplexConfig = '1';
  items.bOldODDConfig = '3';
  items.bOldWIN7Config = '2';
  items.bOldImageIDConfig = '0';
  items.bOldEStar = '0';
  return items;
}

TEST(PcidChecksum, WorkedExampleGives8A) {
  EXPECT_EQ(PcidChecksum(kExamplePcid), 0x8A);

  ProductItems items = ExampleItems();
  items.aOldDMIString[0] = '0';
  items.aOldDMIString[1] = '4';
  SyncPCIDData(items);
  EXPECT_EQ(vChecksumCtrl(items), 0x8A);
  EXPECT_STREQ(items.aOldDMIString, kExamplePcid);
  EXPECT_EQ(std::string(items.aOldChecksum, 2), "8A");
  EXPECT_EQ(std::string(items.aNewChecksum, 2), "8A");
}

TEST(PcidChecksum, EachSummedCharacterMovesItTheOtherWay) {
  for (size_t i = 0; i < kPcidLength; ++i) {
    std::string pcid = kExamplePcid;
    pcid[i] = static_cast<char>(pcid[i] + 1);
    const uint8_t expected = (i == 2 || i == 3) ? 0x8A : 0x89;
    EXPECT_EQ(PcidChecksum(pcid.c_str()), expected) << "position " << i;
  }
}

TEST(PcidChecksum, SumOfAMultipleOf256GivesZeroAndPasses) {
  EXPECT_EQ(PcidChecksum(kZeroSumPcid), 0);
  EXPECT_EQ(WithChecksum(kZeroSumPcid).substr(2, 2), "00");
  EXPECT_EQ(CheckPcidString(kZeroSumPcid), kPcidOk);
}

TEST(vCheckSum, CountStepsDownByTwoPerByte) {
  uint8_t bytes[kCheckSumCount];
  std::memset(bytes, 1, sizeof bytes);
  EXPECT_EQ(vCheckSum(bytes, kCheckSumCount), kPcidSummedLength);
  EXPECT_EQ(vCheckSum(bytes, 2), 1);
  EXPECT_EQ(vCheckSum(bytes, 0), 0);
  std::memset(bytes, 0x80, sizeof bytes);
  EXPECT_EQ(vCheckSum(bytes, 4), 0);  // 8-bit sum
}

// One row per failing test, each breaking its own field of the worked example (the checksum
// is then wrong too, but it is tested last). Rows breaking two fields show that the first
// failure decides.
TEST(CheckPcidString, FirstFailureInCheckOrderDecides) {
  struct Case {
    size_t position;
    const char* chars;
    int result;
    const char* message;
  };
  const Case kCases[] = {
      {4, "101", 3, " SPID Platform format error !!!"},
      {4, "10a", 3, " SPID Platform format error !!!"},
      {7, "2", 4, " SPID Keyboard format error !!!"},
      {8, "20", 5, " SPID ChannelID format error !!!"},
      {8, "0 ", 5, " SPID ChannelID format error !!!"},
      {10, "3", 6, " SPID OS SKU format error !!!"},
      {11, "1", 7, " SPID Zoomdeck format error !!!"},
      {12, "4A", 8, " SPID Wall Paper format error !!!"},
      {14, "4", 9, " SPID Data Burning format error !!!"},
      {15, "5", 10, " SPID WWAN UNDP format error !!!"},
      {16, "2", 11, " SPID WWAN Antenna format error !!!"},
      {17, "2", 12, " SPID GPS format error !!!"},
      {18, "3", 13, " SPID Lumaplex format error !!!"},
      {19, "7", 14, " SPID ODD format error !!!"},
      {20, "5", 15, " SPID Win 7 format error !!!"},
      {21, "4", 16, " The input PCID is invalid !!!"},
      {22, "2", 17, " The input PCID is invalid !!!"},
      {2, "8B", 2, " SPID Checksum format error !!!"},
      {2, "A8", 2, " SPID Checksum format error !!!"},
      {7, "9_200001_", 4, " SPID Keyboard format error !!!"},       // keyboard before channel
      {19, "9922", 14, " SPID ODD format error !!!"},               // ODD before Win 7 and on
  };
  for (const Case& c : kCases) {
    const std::string pcid = Replace(kExamplePcid, c.position, c.chars);
    const int result = CheckPcidString(pcid.c_str());
    EXPECT_EQ(result, c.result) << pcid;
    EXPECT_STREQ(PcidCheckMessage(result), c.message) << pcid;
  }
  EXPECT_EQ(CheckPcidString(kExamplePcid), kPcidOk);
  EXPECT_EQ(PcidCheckMessage(kPcidOk), nullptr);
}

TEST(CheckPcidString, AcceptsWhatOnlyTheValueRuleAllows) {
  const struct {
    size_t position;
    const char* chars;
  } kCases[] = {
      {0, "09"},   // version not tested
      {4, "210"},  // revision 2.1 exists in the PCID form
      {8, "0G"},   // Channel ID 16
      {8, "1f"},   // lower-case digit read by its value
      {12, "01"},  // Wall Paper only tested for its maximum
      {12, "49"},
      {23, "Z!"},  // positions 23-24 not tested
  };
  for (const auto& c : kCases) {
    const std::string pcid = WithChecksum(Replace(kExamplePcid, c.position, c.chars));
    EXPECT_EQ(CheckPcidString(pcid.c_str()), kPcidOk) << pcid;
  }
  // The checksum digits are read by their value too: 10h given as "0G".
  constexpr char kChecksum10h[] = "040010A11f002z20001003000";
  ASSERT_EQ(PcidChecksum(kChecksum10h), 0x10);
  EXPECT_EQ(CheckPcidString(Replace(kChecksum10h, 2, "0G").c_str()), kPcidOk);
  EXPECT_EQ(CheckPcidString(Replace(kChecksum10h, 2, "0H").c_str()), kPcidBadChecksum);
}

TEST(CheckDmiString, RulesOfTheShortForm) {
  struct Case {
    size_t position;
    const char* chars;
    int result;
  };
  const Case kCases[] = {
      {0, "02", kPcidOk},     {0, "03", 1},  {0, "2 ", 1},      {2, "210", 3},
      {2, "300", kPcidOk},    {5, "2", 4},   {6, "11", kPcidOk}, {6, "12", 5},
      {8, "3", 6},            {9, "2", 7},   {10, "39", kPcidOk}, {10, "3A", 8},
      {12, "4", 9},           {13, "5", 10}, {14, "2", 11},     {15, "2", 12},
      {16, "3", 13},          {17, "7", 14}, {0, "0321", 1},    // version before revision
  };
  for (const Case& c : kCases) {
    const std::string dmi = Replace(kExampleDmi, c.position, c.chars);
    const int result = CheckDmiString(dmi.c_str());
    EXPECT_EQ(result, c.result) << dmi;
    EXPECT_STREQ(DmiStringCheckMessage(result),
                 c.result == kPcidOk ? nullptr : " The input PCID is invalid !!!")
        << dmi;
  }
}

TEST(PcidItems, ChecksWorkOnTheNewString) {
  ProductItems items;
  SetString(items.aOldDMIString, Replace(kExamplePcid, 21, "4"));
  SetString(items.aNewDMIString, kExamplePcid);
  EXPECT_EQ(vCheckPCIDStringItem(items), kPcidOk);
  SetString(items.aNewDMIString, Replace(kExamplePcid, 21, "4"));
  EXPECT_EQ(vCheckPCIDStringItem(items), kPcidBadImageID);

  SetString(items.aNewDMIString, kExampleDmi);
  EXPECT_EQ(vCheckDMIStringItem(items), kPcidOk);
  SetString(items.aNewDMIString, Replace(kExampleDmi, 2, "210"));
  EXPECT_EQ(vCheckDMIStringItem(items), kPcidBadPlatformRevision);
}

TEST(PcidItems, PcidUnpacksAndPacksBackWithFixedTail) {
  ProductItems items;
  const std::string typed = Replace(kExamplePcid, 23, "XY");
  SetString(items.aOldDMIString, typed);
  vUpdatePCIDItem(items);
  EXPECT_EQ(std::string(items.aOldPlatformRevision), "100");
  EXPECT_EQ(std::string(items.aOldChecksum, 2), "8A");
  EXPECT_EQ(items.bOldChannelIDImage2, '1');
  EXPECT_EQ(items.bOldWallPaper2, 'C');
  EXPECT_EQ(items.bOldODDConfig, '3');
  EXPECT_EQ(items.bOldWIN7Config, '2');

  // Repacking rebuilds positions 2-24 from the items; 23-24 become "00", 0-1 stay.
  std::memset(items.aOldDMIString + 2, '?', kPcidLength - 2);
  items.aOldDMIString[0] = '0';
  items.aOldDMIString[1] = '9';
  SyncPCIDData(items);
  EXPECT_STREQ(items.aOldDMIString, "098A100001240C10001320000");
}

TEST(PcidItems, DmiStringUnpacksAndPacksBackWithZeroTail) {
  ProductItems items;
  SetString(items.aOldDMIString, kExampleDmi);
  vUpdateDMIStringItem(items);
  EXPECT_EQ(std::string(items.aOldPlatformRevision), "100");
  EXPECT_EQ(items.bOldOSSKU, '2');
  EXPECT_EQ(items.bOldODDConfig, '3');

  std::memset(items.aOldDMIString + 2, '?', kPCIDBufferSize - 2);
  SyncDMIStringData(items);
  EXPECT_EQ(std::string(items.aOldDMIString, kPCIDBufferSize),
            std::string(kExampleDmi) + std::string(kPCIDBufferSize - kDmiStringLength, '\0'));
}

TEST(ProductItemsForms, TextFormsComparePcidAndUuidDisplay) {
  ProductItems items = ExampleItems();
  vFillTextForms(items);
  EXPECT_STREQ(items.aChannelIDImage, "01");
  EXPECT_STREQ(items.aWallPaper, "0C");
  EXPECT_STREQ(items.aOSSKU, "2");
  EXPECT_STREQ(items.aEStar, "0");

  vCopyOldFeaturesToNew(items);
  EXPECT_EQ(items.bNewWallPaper2, 'C');
  EXPECT_EQ(items.bNewLumaplexConfig, '1');

  SetString(items.aOldDMIString, kExamplePcid);
  vBuildComparePCID(items);
  EXPECT_STREQ(items.aComparePCID, "0400100001240C10001320000");

  const char raw[kUUIDBinaryLength] = {'\x00', '\x1F', '\xA0', '\xFF', 1, 2, 3, 4,
                                       5,      6,      7,      8,      9, 10, 11, '\x80'};
  displayTamskUUID(items, raw);
  EXPECT_STREQ(items.aTempUUIDNumber, "001FA0FF0102030405060708090A0B80");
}

// A tool defines a form of its own from the same pieces, without a change here: the short
// 17-character "01" form (no checksum, revisions up to 1.1b, its own code maxima).
constexpr PcidField kShortFields[] = {
    {FeatureId::kPlatformRevision, 2, 3},   {FeatureId::kKeyboardType, 5, 1},
    {FeatureId::kChannelIDImage, 6, 2, 0x10}, {FeatureId::kOSSKU, 8, 1},
    {FeatureId::kZoomdeckMode, 9, 1},       {FeatureId::kWallPaper, 10, 2, 0x18},
    {FeatureId::kBurningSWVersion, 12, 1},  {FeatureId::kWWANUNDP, 13, 1},
    {FeatureId::kWWANConfig, 14, 1},        {FeatureId::kGPSConfig, 15, 1},
    {FeatureId::kLumaplexConfig, 16, 1},
};
constexpr const char* kShortRevisions[] = {"100", "10A", "110", "11B"};
constexpr PcidLayout kShortLayout{17, kNoChecksum, MakeTable(kShortFields), MakeTable(kShortRevisions)};
static_assert(FieldsFitLayout(kShortFields, std::size(kShortFields), 17, 2));
// A field past the text, or one over another, does not fit.
constexpr PcidField kOverlapping[] = {{FeatureId::kKeyboardType, 5, 2}, {FeatureId::kOSSKU, 6, 1}};
static_assert(!FieldsFitLayout(kOverlapping, 2, 17, 2));
static_assert(!FieldsFitLayout(kShortFields, std::size(kShortFields), 16, 2));

TEST(PcidLayout, AToolsOwnFormUsesTheSharedOperations) {
  EXPECT_FALSE(kShortLayout.HasChecksum());
  EXPECT_TRUE(kPcidLayout.HasChecksum());
  ASSERT_NE(FindPcidField(kShortLayout, FeatureId::kWallPaper), nullptr);
  EXPECT_EQ(FindPcidField(kShortLayout, FeatureId::kWallPaper)->position, 10);
  EXPECT_EQ(FindPcidField(kShortLayout, FeatureId::kODDConfig), nullptr);
  const FeatureItem& wall = Feature(FeatureId::kWallPaper);
  EXPECT_TRUE(CodeAccepted(wall, '1', '8', kShortLayout));
  EXPECT_FALSE(CodeAccepted(wall, '1', '9', kShortLayout));  // the form's maximum
  EXPECT_TRUE(CodeAccepted(wall, '1', '9', kPcidLayout));
  EXPECT_FALSE(CodeAccepted(Feature(FeatureId::kODDConfig), '0', '0', kShortLayout));
  EXPECT_TRUE(PlatformRevisionAccepted("11B", kShortLayout));
  EXPECT_FALSE(PlatformRevisionAccepted("200", kShortLayout));
}

}  // namespace
}  // namespace pit
