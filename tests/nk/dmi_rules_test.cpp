// The DMI engine's board rules on the simulated boards: the supported-platform check and
// the class flags of every group, the PCID version by OEM string 5, the platform-revision
// rule, the PCID rebuild by version and layout, the start-up repair of the OEM strings and
// port 81h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/hex.h"
#include "common/pcid.h"
#include "nk/dmi/board_rules.h"
#include "nk/dmi/board_table.h"
#include "nk/dmi/dmi_engine.h"
#include "nk/dmi/item_access.h"
#include "nk/dmi/pcid_rules.h"
#include "nk/dmi/pnp_bios.h"
#include "nk/nk.h"
#include "pcsim/boards/nk_dmi.h"
#include "pcsim/machine_dir.h"
#include "tests/nk/dmi_bench.h"
#include "tests/support/param_name.h"

namespace {

using namespace nk::dmi;
using dmi_test::Bench;
using dmi_test::Board;

// Changes the setup only, so it has to be called before the machine is built from it.
void SetOption(pcsim::MachineSetup& s, const char* name, const nlohmann::json& value) {
  s.profile.firmware[name] = value;
}

// ---- the check and the classes

struct GroupCase {
  const char* preset;
  uint8_t group;
  ClassFlags flags;  // current, older, no-WWAN, hidden Advance Menu, seven ODD, CT item
  // The PCID version expected once Start has run.
  uint8_t version;
};

// Shown in the test list in place of the row's bytes.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.preset; }

class BoardGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(BoardGroups, TheCheckSetsTheClassFlagsAndTheVersionFollowsTheGroup) {
  const GroupCase& c = GetParam();
  Bench b(c.preset);
  b.Start();
  EXPECT_EQ(b.state.boardGroup, c.group);
  // The flags are compared one at a time, so a failure names the flag that is wrong.
  const ClassFlags& f = b.state.flags;
  EXPECT_EQ(f.currentLayout, c.flags.currentLayout);
  EXPECT_EQ(f.olderLayout, c.flags.olderLayout);
  EXPECT_EQ(f.noWwan, c.flags.noWwan);
  EXPECT_EQ(f.hiddenAdvanceMenu, c.flags.hiddenAdvanceMenu);
  EXPECT_EQ(f.sevenOddValues, c.flags.sevenOddValues);
  EXPECT_EQ(f.ctItem, c.flags.ctItem);
  EXPECT_EQ(b.state.bPcidVersion, c.version);
}

// Each group has exactly one of the two layouts, and only group 2 is without WWAN. The CT item
// goes with version 5: groups 4, 5 and 8 start at version 4 and lack it.
INSTANTIATE_TEST_SUITE_P(
    Presets, BoardGroups,
    ::testing::Values(GroupCase{"nk-dmi-group1", 1, {false, true, false, false, false, false}, 1},
                      GroupCase{"nk-dmi-group2", 2, {true, false, true, false, false, false}, 1},
                      GroupCase{"nk-dmi-group3", 3, {false, true, false, true, false, false}, 3},
                      GroupCase{"nk-dmi-group4", 4, {false, true, false, true, true, false}, 4},
                      GroupCase{"nk-dmi-group5", 5, {true, false, false, true, true, false}, 4},
                      GroupCase{"nk-dmi-group6", 6, {true, false, false, true, true, true}, 5},
                      GroupCase{"nk-dmi-group7", 7, {true, false, false, true, true, true}, 5},
                      GroupCase{"nk-dmi-group8", 8, {true, false, false, true, true, false}, 4},
                      GroupCase{"nk-dmi-group9", 9, {true, false, false, true, true, true}, 5},
                      GroupCase{"nk-dmi-group10", 10, {true, false, false, true, true, true}, 5}),
    pit_test::NameFrom<&GroupCase::preset>());

TEST(BoardTable, EveryBoardIdOfTheBuildHasItsGroup) {
  // An id listed twice with different groups would fail here, since BoardGroup gives one answer
  // for an id.
  for (const SupportedBoard& board : kSupportedBoards) EXPECT_EQ(BoardGroup(board.boardId), board.group);
  // Group 0 is the answer for an id that is not in the table.
  EXPECT_EQ(BoardGroup(0x5FFF), 0);
  // The simulator's boards are the build's.
  for (const pcsim::NkDmiGroup& g : pcsim::NkDmiGroups()) EXPECT_EQ(BoardGroup(g.board_id), g.group);
}

TEST(PlatformCheck, AForeignVendorOrBoardEndsWithStatus1BeforeAnyFirmwareCall) {
  for (const char* preset : {"nk-dmi-other-vendor", "nk-dmi-other-board"}) {
    SCOPED_TRACE(preset);
    Bench b(preset);
    // The check is called directly, without Start, so the state holds nothing but what the check
    // itself sets.
    SupportedPlatformCheck(b.state);
    EXPECT_TRUE(b.state.endProgram);
    EXPECT_EQ(b.state.exitStatus, 1);
    EXPECT_EQ(b.run.out(), "This platform is not supported!!\n");
    // The refusal has to come before the first structure is read through the firmware.
    EXPECT_EQ(b.firmware.gets, 0);
  }
}

struct VersionCase {
  const char* revision;  // OEM string 5
  uint8_t version;
  bool ctItem;
};

TEST(ChoosePcidVersion, Groups4To8GoByTheSecondCharacterOfOemString5) {
  for (const char* preset : {"nk-dmi-group4", "nk-dmi-group5", "nk-dmi-group8"}) {
    // The second character decides: "100" has 0 and gives version 4 without the CT item, "110" and
    // "220" have 1 and 2 and give version 5 with it. The A of "1A0" matches neither, so the 7 and
    // the flag set below must survive.
    for (const VersionCase c : {VersionCase{"100", 4, false}, VersionCase{"110", 5, true},
                                VersionCase{"220", 5, true}, VersionCase{"1A0", 7, true}}) {
      SCOPED_TRACE(std::string(preset) + " " + c.revision);
      Bench b(Board(preset, [&](pcsim::MachineSetup& s) { SetOption(s, "oem_string_5", c.revision); }));
      // Start has already chosen a version, so both results are overwritten before the rule is
      // called again on its own.
      b.Start();
      b.state.bPcidVersion = 7;  // "anything else" leaves the version as it is
      b.state.flags.ctItem = true;
      ChoosePcidVersion(b.state);
      EXPECT_EQ(b.state.bPcidVersion, c.version);
      EXPECT_EQ(b.state.flags.ctItem, c.ctItem);
    }
  }
}

// ---- the platform-revision rule

struct RevisionCase {
  const char* name;
  uint8_t group;
  // The text opens with the two-digit version. In version 1 the revision follows at once, while in
  // the 03, 04 and 05 texts two checksum characters, written "xx" here, come between.
  const char* text;
  bool accepted;
  uint8_t version;  // when accepted
};

// Shown in the test list in place of the row's bytes.
void PrintTo(const RevisionCase& c, std::ostream* os) { *os << c.name; }

class RevisionRule : public ::testing::TestWithParam<RevisionCase> {};

TEST_P(RevisionRule, AcceptsTheRowsOfTheBoardsGroupOnly) {
  const RevisionCase& c = GetParam();
  // One preset serves all rows because the group is set by hand below.
  pit_test::ToolRun run("nk-dmi-group6");
  DmiState state(run.platform());
  state.boardGroup = c.group;
  // No row expects version 9, so finding it again proves that a refused text left the version
  // alone.
  state.bPcidVersion = 9;
  EXPECT_EQ(PlatformRevisionRule(state, c.text), c.accepted);
  EXPECT_EQ(state.bPcidVersion, c.accepted ? c.version : 9);
}

// An accepted text can set a version other than the one it begins with: "04xx110" on group 6 and
// "04xx220" on group 4 both give 5. The "xx" shows that this rule does not look at the checksum.
// The last row stops inside the revision and is refused.
INSTANTIATE_TEST_SUITE_P(
    Rows, RevisionRule,
    ::testing::Values(
        RevisionCase{"v1 group 2 200", 2, "01200", true, 1}, RevisionCase{"v1 group 2 210", 2, "01210", true, 1},
        RevisionCase{"v1 group 2 100", 2, "01100", false, 0}, RevisionCase{"v1 group 1 110", 1, "01110", true, 1},
        RevisionCase{"v3 group 3 100", 3, "03xx100", true, 3}, RevisionCase{"v3 group 1", 1, "03xx100", false, 0},
        RevisionCase{"v4 group 5 100", 5, "04xx100", true, 4}, RevisionCase{"v4 group 6 100", 6, "04xx100", true, 4},
        RevisionCase{"v4 group 6 110 sets 5", 6, "04xx110", true, 5},
        RevisionCase{"v4 group 6 300", 6, "04xx300", false, 0},
        RevisionCase{"v4 group 4 220 sets 5", 4, "04xx220", true, 5},
        RevisionCase{"v4 group 7 200", 7, "04xx200", true, 4}, RevisionCase{"v4 group 8 300", 8, "04xx300", true, 4},
        RevisionCase{"v5 group 6 120", 6, "05xx120", true, 5}, RevisionCase{"v5 group 6 100", 6, "05xx100", false, 0},
        RevisionCase{"v5 group 9 110", 9, "05xx110", true, 5}, RevisionCase{"v5 group 10 110", 10, "05xx110", false, 0},
        RevisionCase{"v2 refused everywhere", 6, "02110", false, 0},
        RevisionCase{"v2 refused on group 2", 2, "02200", false, 0},
        RevisionCase{"too short", 6, "04xx1", false, 0}),
    pit_test::NameFrom<&RevisionCase::name>());

// ---- the rebuild

struct RebuildCase {
  const char* preset;
  const char* pcid;  // the text after "KTW1 " once the wallpaper is 2Ah; "??": its checksum
  // The prefix "KTW1 ", the PCID and a closing zero byte: 5 + 17 + 1 = 23 for version 1, and 5 +
  // 25 + 1 = 31 for the later versions.
  uint16_t oemDataLength;
};

// Only a full-length text has a checksum to fill in. The 17-character texts of version 1 come back
// unchanged.
std::string WithChecksum(std::string text) {
  if (text.size() == pit::kPcidLength) pit::PutHexByte(&text[pit::kPcidChecksumPos], pit::PcidChecksum(text.c_str()));
  return text;
}

// Shown in the test list in place of the row's bytes.
void PrintTo(const RebuildCase& c, std::ostream* os) { *os << c.preset; }

class Rebuild : public ::testing::TestWithParam<RebuildCase> {};

// The wallpaper is changed first, so the rebuilt text differs from the factory one.
TEST_P(Rebuild, BuildsTheTextOfTheVersionFromTheFieldsAndCopiesItToTheVersionString) {
  const RebuildCase& c = GetParam();
  Bench b(c.preset);
  b.Start();
  ASSERT_EQ(WriteBits(b.state, kWallpaperItem, 0x2A, BitsWrite::kChassisByLayout), 0);
  // The wallpaper write is forgotten here, so the counts below cover the rebuild alone.
  b.firmware.sets.clear();
  ASSERT_EQ(RebuildPcid(b.state), 0);
  const std::string text = WithChecksum(c.pcid);
  EXPECT_EQ(b.OemString(kPcidOemString), "KTW1 " + text);
  // The version string of the type 1 structure gets the PCID without the "KTW1 " prefix.
  EXPECT_EQ(b.String(1, 6), text);

  // Writes of the string count use another command and are left out, which leaves the OEM string
  // first and the version string second.
  std::vector<dmi_test::SetCall> strings;
  for (const dmi_test::SetCall& s : b.firmware.sets)
    if (s.command == kStringChanged) strings.push_back(s);
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[0].data.size(), c.oemDataLength);
  EXPECT_EQ(strings[0].changeValue, kPcidWriteChangeValue);
  EXPECT_EQ(strings[1].fieldOffset, 6);
  // The data ends with a zero byte, which is the one added.
  EXPECT_EQ(strings[1].data.size(), text.size() + 1);
  if (b.state.flags.olderLayout) {
    // Count 4, the string at field offset 4, count 5.
    ASSERT_EQ(b.firmware.sets.size(), 4u);
    EXPECT_EQ(b.firmware.sets[0].changeValue, 4u);
    EXPECT_EQ(strings[0].fieldOffset, kOemStringFieldBase);
    EXPECT_EQ(b.firmware.sets[2].changeValue, 5u);
  } else {
    EXPECT_EQ(strings[0].fieldOffset, 8);
  }
}

// The 2A in each text is the new wallpaper at characters 12 and 13 of the long form, or 10 and 11
// of the short one. The version 5 rows have 1 as their e-Star digit, at character 22, and the
// version 3 and 4 rows have 0.
INSTANTIATE_TEST_SUITE_P(
    Versions, Rebuild,
    ::testing::Values(RebuildCase{"nk-dmi-group1", "01100001242A10101", 23},
                      RebuildCase{"nk-dmi-group2", "01200001242A10001", 23},
                      RebuildCase{"nk-dmi-group3", "03??110001242A10101320000", 31},
                      RebuildCase{"nk-dmi-group4", "04??200001242A10101320000", 31},
                      RebuildCase{"nk-dmi-group5", "04??100001242A10101320000", 31},
                      RebuildCase{"nk-dmi-group6", "05??110001242A10101320100", 31},
                      RebuildCase{"nk-dmi-group7", "05??220001242A10101320100", 31},
                      RebuildCase{"nk-dmi-group8", "04??300001242A10101320000", 31},
                      RebuildCase{"nk-dmi-group9", "05??110001242A10101320100", 31},
                      RebuildCase{"nk-dmi-group10", "05??120001242A10101320100", 31}),
    pit_test::NameFrom<&RebuildCase::preset>());

// ---- start-up repair and port 81h

TEST(OemStringRepair, AnOlderLayoutBoardWithFourOemStringsGetsAFifth) {
  pcsim::MachineSetup setup = pcsim::PresetSetup("nk-dmi-group1");
  SetOption(setup, "oem_string_5", "");
  pit_test::ToolRun run(pcsim::BuildMachine(setup, {}));
  // The whole program is run, not just the bench's start, because the repair is part of its
  // start-up.
  ASSERT_EQ(run.Run(&NkMain), 0);
  const pcsim::SmbiosStructure oem = [&] {
    for (const pcsim::SmbiosStructure& s : pcsim::NkDmiTable(run.machine()))
      if (s.type() == 11) return s;
    return pcsim::SmbiosStructure{};
  }();
  // The count byte and the string list must agree after the repair. The list counts from 0, so OEM
  // strings 4 and 5 are entries 3 and 4.
  EXPECT_EQ(oem.formatted[kOemStringCountOffset], 5);
  ASSERT_EQ(oem.strings.size(), 5u);
  EXPECT_EQ(oem.strings[4], "000");
  EXPECT_EQ(oem.strings[3], "KTW1 01000001241010101");  // rebuilt with the revision "000"
}

// Returns the values in the order they were written. The log has to be enabled before the run for
// them to be recorded.
std::vector<uint8_t> Port81Writes(pcsim::Machine& m) {
  std::vector<uint8_t> writes;
  for (const pcsim::CallRecord& r : m.log().records())
    if (r.kind == pcsim::CallRecord::Kind::kOut && r.number == kPort81) writes.push_back(static_cast<uint8_t>(r.value));
  return writes;
}

TEST(Port81, HoldsTheEnginesValueWhileItRunsAndGetsItsOwnBack) {
  struct Case {
    const char* preset;
    int before;  // -1: as the board powers up (5Ah)
    std::vector<uint8_t> writes;
  };
  // The old value comes back at the end, except when the port already held 1Bh: then 00h is
  // written. A board without PnP support gets the same sequence as a working one, while an
  // unsupported board sees a single 00h and never 1Bh.
  for (const Case& c : {Case{"nk-dmi-group6", -1, {0x1B, 0x1B, 0x5A}}, Case{"nk-dmi-group6", 0x1B, {0x1B, 0x1B, 0x00}},
                        Case{"nk-dmi-no-pnp", -1, {0x1B, 0x1B, 0x5A}}, Case{"nk-dmi-other-board", -1, {0x00}}}) {
    SCOPED_TRACE(c.preset);
    pit_test::ToolRun run(c.preset);
    // The starting value goes in before the log is enabled, so it does not count as one of the
    // program's writes.
    if (c.before >= 0) run.machine().Out8(kPort81, static_cast<uint8_t>(c.before));
    run.machine().log().Enable();
    run.Run(&NkMain);
    std::vector<uint8_t> writes = Port81Writes(run.machine());
    // Every discovery runs the check again; what matters is 1Bh while it runs and the end.
    if (writes.size() > 3) writes.erase(writes.begin() + 2, writes.end() - 1);
    EXPECT_EQ(writes, c.writes);
  }
}

}  // namespace
