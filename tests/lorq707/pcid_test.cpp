// lorq707's PCID: the text built from the item bytes in both forms, the editor's checks by
// version, the revision rules of every board group, the short-to-long conversion while
// typing, the command line's form, and the version adjustment after a revision edit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lorq707/ui/pcid_editor.h"
#include "lorq707/pcid_text.h"
#include "lorq707/revisions.h"
#include "tests/lorq707/lorq707_board.h"
#include "tests/support/param_name.h"

namespace lorq707_test {
namespace {

using pit_test::Enter;
using pit_test::Esc;
using pit_test::Ext;

pcsim::Lorq707PresetSettings Settings(const char* signature, const char* version, const char* revision,
                                      const char* features = "001200C100003200") {
  pcsim::Lorq707PresetSettings s;
  s.signature = signature;
  s.pcid_version = version;
  s.platform_revision = revision;
  s.features = features;
  return s;
}

std::string Text(const lorq707::Lorq707State& s) { return std::string(s.aEditBuffer, 25); }
void SetText(lorq707::Lorq707State& s, const std::string& text) {
  std::memset(s.aEditBuffer, 0, sizeof s.aEditBuffer);
  std::memcpy(s.aEditBuffer, text.data(), text.size());
}

// ---- BuildPcidText

struct BuildCase {
  const char* name;
  pcsim::Lorq707PresetSettings settings;
  std::vector<std::pair<uint8_t, uint8_t>> bytes;  // stored bytes set before the start
  std::string text;
};

void PrintTo(const BuildCase& c, std::ostream* out) { *out << c.name; }

class Lorq707BuildPcid : public ::testing::TestWithParam<BuildCase> {};

TEST_P(Lorq707BuildPcid, TextOfTheStoredItems) {
  const BuildCase& c = GetParam();
  auto bytes = c.bytes;
  Board b(c.settings, [bytes](std::vector<uint8_t>& a) {
    for (auto [offset, value] : bytes) a[offset] = value;
  });
  lorq707::Lorq707State& s = b.Start();
  lorq707::BuildPcidText(s);
  EXPECT_EQ(Text(s), c.text);
  EXPECT_EQ(b.run().out(), c.text) << "written where the text output stands";
}

// The worked example of the PCID format: Zoomdeck 4 with Lumaplex edition 1 (FDh = 11h).
const std::vector<std::pair<uint8_t, uint8_t>> kWorkedExample = {{0xF6, 0}, {0xF7, 0}, {0xFD, 0x11}};

INSTANTIATE_TEST_SUITE_P(
    Cases, Lorq707BuildPcid,
    ::testing::Values(
        BuildCase{"worked example", Settings("361", "04", "100"), kWorkedExample, "048A100001240C10001320000"},
        BuildCase{"checksum 00", Settings("361", "04", "1q~"), {}, "04001q~001200C10000320000"},
        BuildCase{"Zoomdeck 1 0 00h long form", Settings("361", "04", "110"), {{0xF6, 1}, {0xF7, 0}, {0xFD, 0}},
                  "048D110001210C10000320000"},
        BuildCase{"Zoomdeck 1 0 00h short form", Settings("30A", "01", "100"), {{0xF6, 1}, {0xF7, 0}, {0xFD, 0}},
                  "01100001200C10000        "},
        BuildCase{"Zoomdeck undefined 0 1", Settings("30A", "01", "100"), {{0xF6, 0}, {0xF7, 1}},
                  "01100001200C10000        "},
        BuildCase{"Lumaplex 01h shows 0", Settings("361", "04", "110"), {{0xF6, 1}, {0xF7, 0}, {0xFD, 0x01}},
                  "0489110001250C10000320000"},
        BuildCase{"Lumaplex 21h shows 2", Settings("30A", "01", "100"), {{0xFD, 0x21}}, "01100001240C10002        "},
        BuildCase{"Keyboard 2 shows 1 and large values F", Settings("361", "04", "110"), {{0x8F, 2}, {0xFB, 0x20}},
                  "0478110101200CF0000320000"},
        BuildCase{"version 03 hides Image ID and e-Star", Settings("361", "03", "110"), {{0xF3, 2}, {0xF2, 1}},
                  "038F110001200C10000320000"},
        BuildCase{"version 04 shows Image ID only", Settings("361", "04", "110"), {{0xF3, 2}, {0xF2, 1}},
                  "048C110001200C10000322000"},
        BuildCase{"version 05 shows both", Settings("361", "05", "110"), {{0xF3, 2}, {0xF2, 1}},
                  "058A110001200C10000322100"}),
    pit_test::NameFrom<&BuildCase::name>());

TEST(Lorq707BuildPcid, AStaleChecksumByteIsStoredAndWrittenOnceAndAFreshOneNotAgain) {
  Board b(Settings("361", "04", "100"), [](std::vector<uint8_t>& a) { a[0x97] = 0x12; });
  b.machine().log().Enable();
  lorq707::Lorq707State& s = b.Start();
  lorq707::BuildPcidText(s);
  EXPECT_EQ(b.area()[0x97], 0x8F);
  EXPECT_EQ(b.Writes(), 1);
  lorq707::BuildPcidText(s);
  EXPECT_EQ(b.Writes(), 1);

  Board shortForm(Settings("30A", "01", "100"), [](std::vector<uint8_t>& a) { a[0x97] = 0x12; });
  shortForm.machine().log().Enable();
  lorq707::BuildPcidText(shortForm.Start());
  EXPECT_EQ(shortForm.Writes(), 0) << "the short form has no checksum";
}

// ---- the editor's checks, by version

struct CheckCase {
  const char* name;
  const char* signature;
  std::string text;
  bool valid;
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class Lorq707PcidChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Lorq707PcidChecks, EachCheckOfTheVersionRefusesOnItsOwn) {
  const CheckCase& c = GetParam();
  pcsim::Lorq707PresetSettings settings = Settings(c.signature, "05", "200");
  Board b(settings);
  lorq707::Lorq707State& s = b.Start();
  SetText(s, c.text);
  EXPECT_EQ(lorq707::PcidTextValid(s), c.valid);
}

// Valid texts of each version on a group R board (versions 04 and 05 by its flags) and a
// group A board (01 while bPcid25 is 0, 03 while it is 1), then one position at a time wrong.
INSTANTIATE_TEST_SUITE_P(
    Table, Lorq707PcidChecks,
    ::testing::Values(
        CheckCase{"01 valid", "30A", "01100001200C10000        ", true},
        CheckCase{"01 channel 10", "30A", "01100010200C10000        ", true},
        CheckCase{"01 channel 11", "30A", "01100011200C10000        ", false},
        CheckCase{"01 wall paper 00", "30A", "01100001200010000        ", true},
        CheckCase{"01 wall paper 0B", "30A", "01100001200B10000        ", false},
        CheckCase{"01 wall paper 18", "30A", "01100001201810000        ", true},
        CheckCase{"01 wall paper 19", "30A", "01100001201910000        ", false},
        CheckCase{"01 on a long form board", "33A", "01100001200C10000        ", false},
        CheckCase{"03 on a short form board", "30A", "038F110001200C10000320000", false},
        CheckCase{"04 valid", "370", "048C110001200C10000322000", true},
        CheckCase{"04 checksum wrong", "370", "048D110001200C10000322000", false},
        CheckCase{"04 ODD 6", "370", "0488110001200C10000622100", true},
        CheckCase{"04 ODD 7", "370", "0487110001200C10000722100", false},
        CheckCase{"04 Image ID 3", "370", "048A110001200C10000323100", false},
        CheckCase{"04 Image ID below 0 passes", "370", "048E110001200C1000032/100", true},
        CheckCase{"04 Win 7 5", "370", "0488110001200C10000352100", false},
        CheckCase{"04 channel 1F", "370", "047511001F200C10000322100", true},
        CheckCase{"04 channel 20", "370", "048A110020200C10000322100", false},
        CheckCase{"04 wall paper 4C", "370", "0487110001204C10000322100", true},
        CheckCase{"04 wall paper 4D", "370", "0486110001204D10000322100", false},
        CheckCase{"04 wall paper 05", "370", "0499110001200510000322100", false},
        CheckCase{"04 e-Star not checked", "370", "0485110001200C10000322700", true},
        CheckCase{"05 valid", "370", "058A110001200C10000322100", true},
        CheckCase{"05 checksum wrong", "370", "058B110001200C10000322100", false},
        CheckCase{"05 e-Star 2", "370", "0589110001200C10000322200", false},
        CheckCase{"05 Image ID 3", "370", "0589110001200C10000323100", false},
        CheckCase{"05 Win 7 5", "370", "0587110001200C10000352100", false},
        CheckCase{"05 ODD 7", "370", "0586110001200C10000722100", false},
        CheckCase{"05 channel 20", "370", "0589110020200C10000322100", false},
        CheckCase{"05 wall paper 0B", "370", "058B110001200B10000322100", false},
        CheckCase{"05 unchecked positions as they are", "370", "0546110Z01ZQ0CZZZZZ322100", true},
        CheckCase{"02 is never accepted", "370", "028B110001200C10000322100", false},
        CheckCase{"09 is never accepted", "370", "098B110001200C10000322100", false}),
    pit_test::NameFrom<&CheckCase::name>());

TEST(Lorq707PcidChecks, Version03ChecksImageIdChannelAndWallPaperToItsOwnLimits) {
  Board b(Settings("30A", "03", "310"));  // group A, long form (bPcid25 set by no rule: forced here)
  lorq707::Lorq707State& s = b.Start();
  s.bPcid25 = 1;
  for (const auto& [text, valid] : std::vector<std::pair<std::string, bool>>{
           {"038F110001200C10000320000", true},
           {"038E110001200C10000321000", false},  // Image ID 1
           {"038E110011200C10000320000", true},  // channel 11
           {"038D110012200C10000320000", false},  // channel 12
           {"038B110001201F10000320000", true},  // wall paper 1F
           {"03A0110001202010000320000", false}}) {  // wall paper 20
    SetText(s, text);
    EXPECT_EQ(lorq707::PcidTextValid(s), valid) << text;
  }
}

// ---- revision rules

struct RevisionCase {
  const char* name;
  const char* signature;
  const char* stored_revision;
  std::string text;      // version and typed revision: "01" P at 2-4, else P at 4-6
  bool accepted;         // RevisionAllowed, or Rev5Allowed for "05"
};

void PrintTo(const RevisionCase& c, std::ostream* out) { *out << c.name; }

class Lorq707Revisions : public ::testing::TestWithParam<RevisionCase> {};

TEST_P(Lorq707Revisions, VersionAcceptedByGroupAndTypedRevision) {
  const RevisionCase& c = GetParam();
  Board b(Settings(c.signature, "04", c.stored_revision));
  lorq707::Lorq707State& s = b.Start();
  SetText(s, c.text);
  const bool five = c.text[0] == '0' && c.text[1] == '5';
  EXPECT_EQ(five ? lorq707::Rev5Allowed(s) : lorq707::RevisionAllowed(s), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lorq707Revisions,
    ::testing::Values(
        RevisionCase{"A 01 short form", "30A", "100", "01100", true},
        RevisionCase{"A 03 short form", "30A", "100", "03xx110", false},
        RevisionCase{"A 04 without rev4", "30A", "100", "04xx110", false},
        RevisionCase{"B 01 at 30", "31A", "300", "01300", true},
        RevisionCase{"B 01 at 31", "31A", "300", "01310", false},
        RevisionCase{"B 03 at 31", "31A", "300", "03xx310", true},
        RevisionCase{"B 03 at 29", "31A", "300", "03xx290", false},
        RevisionCase{"C 01 at 115", "31C", "100", "01115", true},
        RevisionCase{"C 01 at 120", "31C", "100", "01120", false},
        RevisionCase{"C 03 at 12", "31C", "100", "03xx120", true},
        RevisionCase{"C 04 at 130", "31C", "100", "04xx130", false},
        RevisionCase{"C 04 at 140", "31C", "100", "04xx140", true},
        RevisionCase{"C 04 at 200 first character decides", "31C", "100", "04xx200", true},
        RevisionCase{"C 05 without rev5", "31C", "140", "05xx140", false},
        RevisionCase{"D 01 at 11", "31D", "100", "01110", true},
        RevisionCase{"D 03 at 11", "31D", "100", "03xx110", true},
        RevisionCase{"D 04 at 10", "31D", "100", "04xx10A", false},
        RevisionCase{"E 01 at 11", "32A", "100", "01110", false},
        RevisionCase{"E 03 at 11", "32A", "100", "03xx110", true},
        RevisionCase{"E 04 at 11", "32A", "100", "04xx110", false},
        RevisionCase{"E 04 at 12", "32A", "100", "04xx120", true},
        RevisionCase{"F 01 at 10", "32E", "100", "01100", true},
        RevisionCase{"F 03 at 10", "32E", "100", "03xx100", false},
        RevisionCase{"F 04 by rev4 at 110", "32E", "110", "04xx300", false},
        RevisionCase{"G 01 long form", "33A", "110", "01100", false},
        RevisionCase{"G 03 long form", "33A", "110", "03xx100", true},
        RevisionCase{"G 04 at 11", "33A", "100", "04xx110", true},
        RevisionCase{"G 04 at 10", "33A", "110", "04xx100", false},
        RevisionCase{"H 04 by rev4", "33C", "110", "04xx100", true},
        RevisionCase{"H 04 without rev4", "33C", "100", "04xx300", false},
        RevisionCase{"I 04 at 11", "33D", "100", "04xx110", true},
        RevisionCase{"J 04 at 20", "34A", "210", "04xx200", false},
        RevisionCase{"J 04 at 21", "34A", "100", "04xx210", true},
        RevisionCase{"K 04 at 10", "35A", "110", "04xx100", false},
        RevisionCase{"L 05 at 11A", "35C", "100", "05xx11A", true},
        RevisionCase{"L 05 at 110", "35C", "100", "05xx110", false},
        RevisionCase{"L 05 at 120", "35C", "100", "05xx120", true},
        RevisionCase{"M 05 at 12", "35D", "100", "05xx120", true},
        RevisionCase{"M 05 at 11", "35D", "100", "05xx11B", false},
        RevisionCase{"N 05 at 11", "361", "100", "05xx110", true},
        RevisionCase{"N 05 at 10", "361", "100", "05xx10A", false},
        RevisionCase{"O 05 without rev5", "368", "300", "05xx300", false},
        RevisionCase{"O 04 by rev4", "368", "100", "04xx100", true},
        RevisionCase{"P 05 at 11", "36A", "100", "05xx110", true},
        RevisionCase{"Q 05 by rev5", "36B", "100", "05xx100", true},
        RevisionCase{"R 03 long form", "370", "100", "03xx100", true},
        RevisionCase{"S 01 long form", "3A0", "100", "01100", false},
        RevisionCase{"02 on group R", "370", "100", "02xx100", false},
        RevisionCase{"02 on group A", "30A", "100", "02100", false}),
    pit_test::NameFrom<&RevisionCase::name>());

struct FeaturesCase {
  const char* signature;
  const char* stored_revision;
  bool present;
};

TEST(Lorq707Revisions, Rev4FeaturesPresentByGroupAndStoredRevision) {
  for (const FeaturesCase& c : std::vector<FeaturesCase>{
           {"30A", "100", true},  {"31A", "310", false}, {"31C", "130", false}, {"31C", "140", true},
           {"31D", "10A", false}, {"31D", "110", true},  {"32A", "11B", false}, {"32A", "120", true},
           {"32E", "300", false}, {"33A", "100", false}, {"33A", "110", true},  {"33C", "100", true},
           {"33D", "110", true},  {"34A", "200", false}, {"34A", "21B", true},  {"35B", "110", true},
           {"35C", "100", true},  {"35D", "100", true},  {"361", "100", true},  {"3A0", "100", true}}) {
    Board b(Settings(c.signature, "04", c.stored_revision));
    EXPECT_EQ(lorq707::Rev4FeaturesPresent(b.Start()), c.present) << c.signature << " at " << c.stored_revision;
  }
}

TEST(Lorq707Revisions, StoringAVersion01TextMakesVersion01AcceptableAgain) {
  Board b(Settings("30A", "04", "100"));  // group A: bPcid25 stays 0 at start
  lorq707::Lorq707State& s = b.Start();
  s.bPcid25 = 1;
  SetText(s, "01100");
  EXPECT_FALSE(lorq707::RevisionAllowed(s));
  SetText(s, "01100001200C10000        ");
  lorq707::StorePcidText(s);
  EXPECT_EQ(s.bPcid25, 0);
  EXPECT_TRUE(lorq707::RevisionAllowed(s));
}

// ---- storing a text

TEST(Lorq707StorePcid, LongFormBytesByVersion) {
  Board b(Settings("370", "05", "200"));
  lorq707::Lorq707State& s = b.Start();
  // Version 04, Zoomdeck 4 (FDh bit 0 set on what it held), Lumaplex 2, Keyboard 1.
  s.aProductImage[0xFD] = 0x10;
  SetText(s, "046B11011A244C20112324000");
  lorq707::StorePcidText(s);
  const std::vector<uint8_t>& a = b.area();
  EXPECT_EQ(Slice(a, 0x87, 5), "04110");
  EXPECT_EQ(a[0x97], 0x6B);
  EXPECT_EQ(a[0x8F], 2);
  EXPECT_EQ(a[0xF8], 0x1A);
  EXPECT_EQ(a[0xF9], 2);
  EXPECT_EQ(a[0xF6], 0);
  EXPECT_EQ(a[0xF7], 0);
  EXPECT_EQ(a[0xFD], 0x21) << "edition 2 over the mode's FDh";
  EXPECT_EQ(a[0xFA], 0x4C);
  EXPECT_EQ(Slice(a, 0xFB, 1), std::string(1, 2));
  EXPECT_EQ(a[0x8C], 0);
  EXPECT_EQ(a[0x8D], 1);
  EXPECT_EQ(a[0x8E], 1);
  EXPECT_EQ(a[0xF4], 3);
  EXPECT_EQ(a[0x86], 2);
  EXPECT_EQ(a[0xF3], 4) << "version 04 stores the Image ID";
  EXPECT_EQ(a[0xF2], 0) << "but not the e-Star Logo";
  EXPECT_EQ(s.bPcid25, 1);
}

TEST(Lorq707StorePcid, ZoomdeckAndLumaplexDigits) {
  struct Case {
    std::string version;
    char zoom, edition;
    uint8_t fd_before;
    uint8_t f6, f7, fd;
  };
  for (const Case& c : std::vector<Case>{{"03", '4', '0', 0x10, 0, 0, 0x01},
                                         {"05", '4', '9', 0x10, 0, 0, 0x11},
                                         {"05", '5', '1', 0x00, 1, 0, 0x11},
                                         {"04", '3', '2', 0x21, 1, 1, 0x00},
                                         {"04", '1', '2', 0x21, 1, 0, 0x00},
                                         {"04", '2', '1', 0x21, 0, 0, 0x00},
                                         {"01", '4', '1', 0x00, 0, 0, 0x11},
                                         {"01", '0', '2', 0x11, 0, 0, 0x00}}) {
    Board b(Settings("370", "05", "200"));
    lorq707::Lorq707State& s = b.Start();
    s.aProductImage[0xFD] = c.fd_before;
    std::string text = c.version == "01" ? "01100001200C10000        " : c.version + "00110001200C10000320000";
    const size_t at = c.version == "01" ? 9 : 11;
    text[at] = c.zoom;
    text[at + 7] = c.edition;
    SetText(s, text);
    lorq707::StorePcidText(s);
    EXPECT_EQ(b.area()[0xF6], c.f6) << text;
    EXPECT_EQ(b.area()[0xF7], c.f7) << text;
    EXPECT_EQ(b.area()[0xFD], c.fd) << text;
  }
}

// ---- the command line's form

TEST(Lorq707ApplyPcid, StoresAsVersion05WithTheGivenChecksumAndKeepsTheForm) {
  Board b(Settings("30A", "01", "100"));  // short form board
  lorq707::Lorq707State& s = b.Start();
  SetText(s, "0477110001240C10001322100");  // checksum not the text's own
  EXPECT_TRUE(lorq707::ApplyPcidOption(s));
  const std::vector<uint8_t>& a = b.area();
  EXPECT_EQ(a[0x97], 0x77);
  EXPECT_EQ(Slice(a, 0x87, 5), "04110");
  EXPECT_EQ(a[0xFD], 0x11) << "Zoomdeck 4 sets FDh to 01h, then edition 1";
  EXPECT_EQ(a[0xF3], 2);
  EXPECT_EQ(a[0xF2], 1) << "stored as for version 05";
  EXPECT_EQ(s.bPcid25, 0);
}

TEST(Lorq707ApplyPcid, RefusalsChangeNothing) {
  // ODD 7, Image ID 3, Win 7 5, Channel ID 20, Wall Paper 4D.
  for (const char* text : {"0500110001200C10000722100", "0500110001200C10000323100", "0500110001200C10000352100",
                           "0500110020200C10000322100", "0500110001204D10000322100"}) {
    Board b(Settings("370", "05", "200"));
    lorq707::Lorq707State& s = b.Start();
    b.machine().log().Enable();
    SetText(s, text);
    EXPECT_FALSE(lorq707::ApplyPcidOption(s)) << text;
    EXPECT_EQ(b.Writes(), 0);
    EXPECT_EQ(b.area(), PresetArea("lorq707-group-r")) << text;
  }
  Board b(Settings("370", "05", "200"));
  lorq707::Lorq707State& s = b.Start();
  SetText(s, "0200ZZZ001200E10000602100");  // no version, revision or checksum check; wall paper 0E
  EXPECT_TRUE(lorq707::ApplyPcidOption(s));
}

// ---- version adjustment after a revision edit

TEST(Lorq707AdjustVersion, FollowsWhetherVersion05IsAllowed) {
  struct Case {
    const char* signature;
    const char* version_before;
    const char* revision;
    const char* version_after;
    int writes;
  };
  for (const Case& c : std::vector<Case>{{"35D", "04", "120", "05", 1},
                                         {"35D", "05", "120", "05", 1},
                                         {"35D", "05", "110", "04", 1},
                                         {"35D", "03", "110", "03", 0},
                                         {"31C", "05", "140", "04", 1},
                                         {"370", "03", "100", "05", 1}}) {
    Board b(Settings(c.signature, c.version_before, c.revision));
    lorq707::Lorq707State& s = b.Start();
    b.machine().log().Enable();
    lorq707::AdjustPcidVersion(s);
    EXPECT_EQ(Slice(b.area(), 0x87, 2), c.version_after) << c.signature << " " << c.revision;
    EXPECT_EQ(b.Writes(), c.writes) << c.signature << " " << c.revision;
    EXPECT_EQ(std::string(s.aEditBuffer + 4, 3), c.revision);
  }
}

// ---- the editor on the virtual screen

std::string Row(Board& b, int row) { return b.run().screen().RowText(row); }

TEST(Lorq707EditPcid, TypingOverTheVersionConvertsAShortTextOnceAndWritesAtOnce) {
  Board b(Settings("30A", "01", "100"));  // group A: no bAdvanceHidden
  lorq707::Lorq707State& s = b.Start();
  lorq707::BuildPcidText(s);
  ASSERT_EQ(Text(s), "01100001200C10000        ");
  b.machine().log().Enable();
  b.Keys("03\x1b");
  lorq707::EditPcid(s);
  // Shifted right by two, positions 19-24 "0", a fresh checksum in 2-3 and in byte 97h.
  EXPECT_EQ(Text(s), "0395100001200C10000000000");
  EXPECT_EQ(b.Writes(), 1);
  EXPECT_EQ(b.area()[0x97], 0x95) << "Esc keeps the written checksum byte";
  std::vector<uint8_t> expected = PresetArea("lorq707-group-a");
  expected[0x97] = 0xAB;
  expected[0x87] = '0';
  expected[0x88] = '1';
  Board fresh(Settings("30A", "01", "100"));
  expected = fresh.area();
  expected[0x97] = 0x95;
  EXPECT_EQ(b.area(), expected) << "only byte 97h changed";
  EXPECT_EQ(s.bPcidUpgraded, 1);

  // Once per Basic Menu visit: typing "03" again converts nothing more.
  b.machine().log().Clear();
  b.Keys("03\x1b");
  lorq707::EditPcid(s);
  EXPECT_EQ(b.Writes(), 0);
}

TEST(Lorq707EditPcid, WithAdvanceHiddenTheConversionDoesNotShift) {
  Board b(Settings("33A", "01", "110"));  // group G: bAdvanceHidden, long form
  lorq707::Lorq707State& s = b.Start();
  lorq707::BuildPcidText(s);
  b.machine().log().Enable();
  b.Keys("03\x1b");
  lorq707::EditPcid(s);
  EXPECT_EQ(Text(s).substr(4), "110001200C10000000000");
  EXPECT_EQ(Text(s).substr(0, 2), "03");
  EXPECT_EQ(b.Writes(), 1);
}

TEST(Lorq707EditPcid, RefusedTextStaysWithTheMessageAndAValidOneIsStored) {
  Board b(Settings("370", "05", "200"));
  lorq707::Lorq707State& s = b.Start();
  lorq707::BuildPcidText(s);
  // "02" refused; then back to position 0, "05" typed over it and Enter.
  b.Keys("02\r" "05\r");
  lorq707::EditPcid(s);
  EXPECT_EQ(Row(b, 8).substr(0, 25), "The Input PCID is invalid");
  EXPECT_EQ(Slice(b.area(), 0x87, 2), "05");
  EXPECT_EQ(Row(b, 2).substr(23, 25), Text(s));
}

TEST(Lorq707EditPcid, EditingKeys) {
  Board b(Settings("370", "05", "200"));
  lorq707::Lorq707State& s = b.Start();
  lorq707::BuildPcidText(s);
  const std::string start = Text(s);
  // Right x5, Backspace (position 5 becomes 0, cursor 4), "." (position 4 a space, cursor 5),
  // Del at 5 (space, cursor 6), "a" upper-cased at 6, Left, Left, "z" at 5.
  b.Keys(Ext(pit::key::kRight) + Ext(pit::key::kRight) + Ext(pit::key::kRight) + Ext(pit::key::kRight) +
         Ext(pit::key::kRight) + "\b." + Ext(pit::key::kDel) + "a" + Ext(pit::key::kLeft) + Ext(pit::key::kLeft) +
         "z" + Ext(pit::key::kPgDn) + Esc());
  lorq707::EditPcid(s);
  std::string expected = start;
  expected[4] = ' ';
  expected[5] = 'Z';
  expected[6] = 'A';
  EXPECT_EQ(Text(s), expected);
  EXPECT_EQ(b.area(), PresetArea("lorq707-group-r")) << "Esc stores nothing";

  // Backspace in positions 0-4 leaves a space, and the last position takes every key.
  b.Keys(std::string("\b").append(30, 'q').append("\x1b"));
  lorq707::EditPcid(s);
  EXPECT_EQ(s.aEditBuffer[24], 'Q');
  EXPECT_EQ(s.aEditBuffer[0], 'Q');
}

}  // namespace
}  // namespace lorq707_test
