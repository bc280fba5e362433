// PELM's command line run on the preset notebooks: each command line with its exact
// standard-output bytes, exit status and the block stored afterwards, on the BIOS-service
// board (pelm-int15, Sorel, class 4) and the embedded-controller board (pelm-ec, Tamsk,
// class 2), plus the boards whose class changes the answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/pcid.h"
#include "pcsim/board.h"
#include "pcsim/boards/pelm_board.h"
#include "pcsim/machine_dir.h"
#include "pelm/PELM.h"
#include "tests/support/tool_run.h"

namespace {

constexpr uint32_t kMainBlock = 0x010000;
constexpr uint32_t kMelVarroBlock = 0x0B0000;

std::string BlockAt(pit_test::ToolRun& run, uint32_t address = kMainBlock) {
  const auto& flash = run.image(pcsim::kPelmFlashImage);
  return std::string(flash.begin() + address, flash.begin() + address + 256);
}

struct Result {
  int status = -1;
  std::string out;
  std::string before;  // the block before the run
  std::string after;
};

Result RunPelm(pit_test::ToolRun& run, const std::vector<std::string>& args,
               uint32_t address = kMainBlock) {
  Result r;
  r.before = BlockAt(run, address);
  run.ClearOut();
  r.status = run.Run(&PelmMain, args);
  r.out = run.out();
  r.after = BlockAt(run, address);
  return r;
}

Result RunPelm(const std::string& preset, const std::vector<std::string>& args,
               const std::string& keys = "", uint32_t address = kMainBlock) {
  pit_test::ToolRun run(preset);
  run.Keys(keys);
  return RunPelm(run, args, address);
}

// A PCID with the right checksum for its version and items.
std::string WithChecksum(std::string pcid) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", pit::PcidChecksum(pcid.c_str()));
  pcid[2] = digits[0];
  pcid[3] = digits[1];
  return pcid;
}

const std::vector<std::string> kBothPaths = {"pelm-int15", "pelm-ec"};

// ---------------------------------------------------------------------------------------
// Reads and compares: exact output and status, and the block is left as it was.

struct ReadCase {
  std::vector<std::string> presets;
  std::vector<std::string> args;
  std::string out;
  int status;
};

TEST(PelmCliReads, OutputStatusAndUntouchedBlock) {
  const std::vector<ReadCase> cases = {
      {kBothPaths, {"/GetVenVer"}, "\n   Vendor Version is 2.2.4\n ", 0},
      {kBothPaths, {"/sn"}, "\n Serial Number : 5CB0123456\n", 0},
      {kBothPaths, {"/Model"}, "\n Notebook Model : Notebook Model 4416\n", 0},
      {kBothPaths, {"/sku"}, "\n SKU Number : MR905KT#XQL\n", 0},
      {kBothPaths, {"/CT"}, "\n System Board CT Number: 1D1234RR5612AB", 0},
      {kBothPaths, {"/t:1", "/i:7", "/R"}, "\n System Board CT Number: 1D1234RR5612AB", 0},
      {kBothPaths, {"/T:1", "/I:003", "/r"}, "\n GUID Number : 0123456789ABCDEF\n", 0},
      {kBothPaths, {"/T:1", "/I:6", "/r"}, "\n CTO Localization Code : XQL\n", 0},
      {kBothPaths, {"/T:1", "/I:9", "/r"}, "\n WLAN FCC ID           : ZNX-WL2010\n", 0},
      {kBothPaths, {"/T:1", "/I:11", "/r"}, "\n Warranty Start Date : 20100315\n", 0},
      // Binary-form UUID: its 16 bytes as 32 hex digits.
      {kBothPaths, {"/T:1", "/I:4", "/r"}, "\n UUID Number : 3F2A9C01D4E5B6A7C8D90016D3A4B5C6\n", 0},
      {{"pelm-int15"}, {"/T:2", "/I:2", "/r"}, "\n Platform Revision : 210\n", 0},
      {{"pelm-ec"}, {"/T:2", "/I:2", "/r"}, "\n Platform Revision : 110\n", 0},
      {{"pelm-ec"}, {"/T:2", "/I:1", "/r"}, "\n Version : 04\n", 0},
      {kBothPaths, {"/T:2", "/I:4", "/r"}, "\n Channel ID Image Configuration : 01\n", 0},
      {kBothPaths, {"/T:2", "/I:10", "/r"}, "\n WWAN Internal Antenna : 0\n", 0},
      {kBothPaths, {"/T:2", "/I:13", "/r"}, "\n ODD Configuration : 3\n ", 0},
      {kBothPaths, {"/T:2", "/I:16", "/r"}, "\n e-Star Logo : 0\n ", 0},
      // Compares: letters without case; a mismatch sets exit status 1.
      {kBothPaths, {"/T:2", "/I:11", "/c", "0"}, "   Data match !!!\n", 0},
      {kBothPaths, {"/T:2", "/I:11", "/c", "1"}, "   Data don't match !!!\n", 1},
      {kBothPaths, {"/T:2", "/I:1", "/c", "02"}, "   Data match !!!\n", 0},
      // The version compare is against the fixed "02": the stored "04" never matches.
      {kBothPaths, {"/T:2", "/I:1", "/c", "04"}, "   Data don't match !!!\n", 1},
      {kBothPaths, {"/T:2", "/I:7", "/c", "0c"}, "   Data match !!!\n", 0},
      {kBothPaths, {"/T:2", "/I:0016", "/c", "0"}, "   Data match !!!\n", 0},
      {{"pelm-ec"}, {"/T:2", "/I:2", "/C", "110"}, "   Data match !!!\n", 0},
      {kBothPaths, {"/T:1", "/I:5", "/c", "mr905kt#xql"}, "   Data match !!!\n", 0},
      {kBothPaths, {"/T:1", "/I:1", "/c", "5CB012345"}, "   Data don't match !!!\n", 1},
      // On a binary-form board the UUID field is raw bytes: its hex text does not match.
      {kBothPaths, {"/T:1", "/I:4", "/c", "3F2A9C01D4E5B6A7C8D90016D3A4B5C6"},
       "   Data don't match !!!\n", 1},
      // An unknown single word does nothing.
      {kBothPaths, {"/bogus"}, "", 0},
  };
  for (const ReadCase& c : cases) {
    for (const std::string& preset : c.presets) {
      SCOPED_TRACE(preset + " " + ::testing::PrintToString(c.args));
      const Result r = RunPelm(preset, c.args);
      EXPECT_EQ(r.out, c.out);
      EXPECT_EQ(r.status, c.status);
      EXPECT_EQ(r.after, r.before);
    }
  }
}

TEST(PelmCliReads, PcidCompareWantsZerosInPlaceOfTheChecksum) {
  for (const std::string& preset : kBothPaths) {
    SCOPED_TRACE(preset);
    pit_test::ToolRun run(preset);
    const std::string stored = BlockAt(run).substr(128, 25);
    ASSERT_NE(stored.substr(2, 2), "00");
    std::string zeroed = stored;
    zeroed[2] = zeroed[3] = '0';

    Result r = RunPelm(run, {"/PCID"});
    EXPECT_EQ(r.out, "\n PCID                  : " + stored + "\n");
    r = RunPelm(run, {"/T:1", "/I:8", "/c", stored});
    EXPECT_EQ(r.out, "   Data don't match !!!\n");
    EXPECT_EQ(r.status, 1);
    r = RunPelm(run, {"/T:1", "/I:8", "/c", zeroed});
    EXPECT_EQ(r.out, "   Data match !!!\n");
    EXPECT_EQ(r.status, 0);
  }
}

// ---------------------------------------------------------------------------------------
// Writes: output, status and the stored bytes.

struct Field {
  uint32_t offset;
  std::string bytes;
};

struct WriteCase {
  std::string preset;
  std::vector<std::string> args;
  std::string out;
  int status;
  std::vector<Field> stored;
};

std::string Z(size_t n) { return std::string(n, '\0'); }

TEST(PelmCliWrites, OutputStatusAndStoredBytes) {
  const std::string ec = "pelm-ec", int15 = "pelm-int15";
  const std::vector<WriteCase> cases = {
      // Checked writes: a longer serial number keeps its first 10 characters.
      {int15, {"/SN", "ABCDEFGHIJKL"}, "    OK !!!\n", 0, {{0, "ABCDEFGHIJ"}}},
      {ec, {"/sn", "XY"}, "    OK !!!\n", 0, {{0, "XY" + Z(8)}}},
      {int15, {"/Model", "Model 9"}, "    OK !!!\n", 0, {{10, "Model 9" + Z(25)}}},
      // The SKU takes 12 characters; the 13-character copy ends in a zero byte.
      {ec, {"/SKU", "ABCDEFGHIJKLM"}, "    OK !!!\n", 0,
       {{93, "ABCDEFGHIJKL"}, {231, "ABCDEFGHIJKL" + Z(1)}}},
      // A CT Number of 15 characters: 14 are written, the compare with the word fails.
      {int15, {"/CT", "ABCDEFGHIJKLMNO"}, "    Write System Board CT fails\n", 7,
       {{211, "ABCDEFGHIJKLMN" + Z(5)}}},
      {ec, {"/CT", "ABCDEFGHIJKLMNO"}, "    Write System Board CT fails\n", 7,
       {{211, "ABCDEFGHIJKLMN" + Z(5)}}},
      {ec, {"/CT", "2C1234RR5612AB"}, "    OK !!!\n", 0, {{211, "2C1234RR5612AB" + Z(5)}}},
      // /w writes: serial number, model, SKU print nothing; the others "    OK !!!".
      {int15, {"/T:1", "/I:1", "/w", "XYZ"}, "", 0, {{0, "XYZ" + Z(7)}}},
      {ec, {"/T:1", "/I:5", "/W", "SKU1"}, "", 0, {{93, "SKU1" + Z(8)}}},
      {int15, {"/T:1", "/I:3", "/w", "GUID0123456789ABCDEF"}, "    OK !!!\n", 0,
       {{42, "GUID0123456789AB"}}},
      {ec, {"/T:1", "/I:6", "/w", "ABCD"}, "    OK !!!\n", 0, {{109, "ABC"}}},
      {int15, {"/T:1", "/I:10", "/w", "BT-1"}, "    OK !!!\n", 0, {{180, "BT-1" + Z(14)}}},
      // Warranty Start Date: "clear" ends the date, so "clear" alone empties it.
      {int15, {"/T:1", "/I:11", "/w", "clear"}, "    OK !!!\n", 0, {{198, Z(8)}}},
      {ec, {"/T:1", "/I:11", "/w", "clear"}, "    OK !!!\n", 0, {{198, Z(8)}}},
      {ec, {"/T:1", "/I:11", "/w", "2024clear"}, "    OK !!!\n", 0, {{198, "2024" + Z(4)}}},
      {int15, {"/T:1", "/I:11", "/w", "202401021"}, "    OK !!!\n", 0, {{198, "20240102"}}},
      // Feature items go to their own field and into the PCID.
      {int15, {"/T:2", "/I:11", "/w", "1"}, "    OK !!!\n", 0, {{115, "1"}, {145, "1"}}},
      {ec, {"/T:2", "/I:7", "/w", "3A"}, "    OK !!!\n", 0, {{107, "3A"}, {140, "3A"}}},
      // The version: the BIOS service writes the class's, the EC path keeps the given one.
      {int15, {"/T:2", "/I:1", "/w", "09"}, "    OK !!!\n", 0, {{128, "05"}}},
      {ec, {"/T:2", "/I:1", "/w", "09"}, "    OK !!!\n", 0, {{128, "09"}}},
      // /clean: 00h through the BIOS service, the cleared image of FFh through the EC.
      {int15, {"/clean"}, "", 0, {{0, Z(256)}}},
      {ec, {"/CLEAN"}, "", 0, {{0, std::string(256, '\xFF')}}},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.preset + " " + ::testing::PrintToString(c.args));
    const Result r = RunPelm(c.preset, c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
    for (const Field& f : c.stored) EXPECT_EQ(r.after.substr(f.offset, f.bytes.size()), f.bytes);
    // Every write packs a PCID with a fresh checksum (its copy at 120 too).
    if (c.args[0] != "/clean" && c.args[0] != "/CLEAN") {
      const std::string pcid = r.after.substr(128, 25);
      EXPECT_EQ(pcid, WithChecksum(pcid));
      EXPECT_EQ(r.after.substr(120, 2), pcid.substr(2, 2));
    }
  }
}

TEST(PelmCliWrites, AWrittenItemIsReadAndComparedByTheNextRun) {
  for (const std::string& preset : kBothPaths) {
    SCOPED_TRACE(preset);
    pit_test::ToolRun run(preset);
    ASSERT_EQ(RunPelm(run, {"/T:2", "/I:11", "/w", "1"}).status, 0);
    Result r = RunPelm(run, {"/T:2", "/I:11", "/c", "1"});
    EXPECT_EQ(r.out, "   Data match !!!\n");
    EXPECT_EQ(r.status, 0);
    r = RunPelm(run, {"/T:2", "/I:11", "/r"});
    EXPECT_EQ(r.out, "\n GPS Capable Antenna : 1\n");
  }
}

TEST(PelmCliWrites, PcidIsCheckedThenStoredWithThePathsVersion) {
  // Revision 100, features of the sample board, version 09 and its own right checksum.
  const std::string typed = WithChecksum("0900100001240C10001320100");
  for (const std::string& preset : kBothPaths) {
    SCOPED_TRACE(preset);
    std::string wrong = typed;
    wrong[3] = wrong[3] == '0' ? '1' : '0';
    Result r = RunPelm(preset, {"/PCID", wrong});
    EXPECT_EQ(r.out, "    PCID invalid !!!\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.after, r.before);

    r = RunPelm(preset, {"/pcid", typed});
    EXPECT_EQ(r.out, "    OK !!!\n");
    EXPECT_EQ(r.status, 0);
    const std::string version = preset == "pelm-int15" ? "05" : "09";
    // Positions 23-24 are always stored as "00".
    EXPECT_EQ(r.after.substr(128, 25), WithChecksum(version + "00" + typed.substr(4, 19) + "00"));
    EXPECT_EQ(r.after.substr(117, 3), "100");  // the revision field follows the PCID
    EXPECT_EQ(r.after.substr(208, 1), "1");    // e-Star Logo, position 22
  }
}

TEST(PelmCliWrites, UuidIsGeneratedWithTheStationAddressOnBinaryBoards) {
  Result r = RunPelm("pelm-int15", {"/UUID"});
  EXPECT_EQ(r.out, "    OK !!!\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.after.substr(58, 10), r.before.substr(58, 10));
  EXPECT_EQ(r.after.substr(68, 6), std::string("\x00\x16\xD3\xA4\xB5\xC6", 6));
  EXPECT_EQ(r.after.substr(78, 12), Z(12));

  // Class 3 (Mel Varro 110, EC path): 20 hex characters as text.
  r = RunPelm("pelm-melvarro-110", {"/t:1", "/i:4", "/w", "ignored"}, "", kMelVarroBlock);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
  const std::string uuid = r.after.substr(58, 32);
  EXPECT_EQ(uuid.substr(0, 20).find_first_not_of("0123456789ABCDEF"), std::string::npos) << uuid;
  EXPECT_EQ(uuid.substr(20), Z(12));
  EXPECT_NE(uuid, r.before.substr(58, 32));
}

TEST(PelmCliWrites, UuidEndsWithStatus1WhenThePciBiosFails) {
  pcsim::MachineSetup setup = pcsim::FindPreset("pelm-int15")->make();
  setup.profile.firmware["pci_bios"] = false;
  pit_test::ToolRun run(pcsim::BuildMachine(std::move(setup), {}));
  const Result r = RunPelm(run, {"/UUID"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Read SMUBS PCI Configuration Register Error!!!");
  EXPECT_EQ(r.after, r.before);
}

// ---------------------------------------------------------------------------------------
// Class-dependent answers.

TEST(PelmCliClasses, WarrantyDateOnClass3ClearsItsOwnPageAndLeavesTheBlock) {
  pit_test::ToolRun run("pelm-melvarro-110");
  auto& flash = run.image(pcsim::kPelmFlashImage);
  for (uint32_t i = 0; i < 256; ++i) flash[pcsim::kPelmWarrantyPageAddress + i] = 0x5A;
  const Result r = RunPelm(run, {"/T:1", "/I:11", "/w", "20240102"}, kMelVarroBlock);
  EXPECT_EQ(r.out, "    OK !!!\n");
  EXPECT_EQ(r.after, r.before);
  const std::string page(flash.begin() + pcsim::kPelmWarrantyPageAddress,
                         flash.begin() + pcsim::kPelmWarrantyPageAddress + 256);
  EXPECT_EQ(page, Z(256));
}

TEST(PelmCliClasses, Class0ReadsTheDmiStringPositions) {
  // K417: EC path, class 0; the EC read leaves zero bytes after the 18 characters.
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"/T:2", "/I:1", "/r"}, "\n Version : 02\n"},
      {{"/T:2", "/I:2", "/r"}, "\n Platform Revision : 100\n"},
      {{"/T:2", "/I:13", "/r"}, "\n ODD Configuration : 3\n "},
      {{"/T:2", "/I:14", "/r"}, std::string("\n Win 7 Configuration : \0\n ", 27)},
      {{"/T:2", "/I:15", "/r"}, "\n"},
      {{"/T:2", "/I:16", "/r"}, "\n"},
      {{"/T:1", "/I:4", "/r"}, "\n UUID Number : 7D41C0E2B93A5F086D1E\n"},
      {{"/T:1", "/I:8", "/c", "02100001240C100013"}, "   Data match !!!\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Result r = RunPelm("pelm-k417", c.args, "", kMelVarroBlock);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, 0);
  }
}

// The DMI string is its 18 characters on both paths, although the BIOS-service read
// unpacks the PCID field whole (FFh bytes follow the string in a fresh block).
TEST(PelmCliClasses, Class0PcidCompareTakesTheDmiStringsEighteenCharacters) {
  for (const std::string preset : {"pelm-melvarro", "pelm-k417"}) {
    SCOPED_TRACE(preset);
    pit_test::ToolRun run(preset);
    const std::string stored = BlockAt(run, kMelVarroBlock).substr(128, 18);
    Result r = RunPelm(run, {"/T:1", "/I:8", "/c", stored}, kMelVarroBlock);
    EXPECT_EQ(r.out, "   Data match !!!\n");
    EXPECT_EQ(r.status, 0);
    r = RunPelm(run, {"/T:1", "/I:8", "/c", stored.substr(0, 17)}, kMelVarroBlock);
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(RunPelm(run, {"/PCID", "02100101240C100013"}, kMelVarroBlock).status, 0);
    r = RunPelm(run, {"/T:1", "/I:8", "/c", "02100101240c100013"}, kMelVarroBlock);
    EXPECT_EQ(r.out, "   Data match !!!\n");
    EXPECT_EQ(r.status, 0);
  }
}

TEST(PelmCliClasses, Class0PcidWriteTakesADmiString) {
  Result r = RunPelm("pelm-k417", {"/PCID", "02100101240C100013"}, "", kMelVarroBlock);
  EXPECT_EQ(r.out, "    OK !!!\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.after.substr(128, 18), "02100101240C100013");
  EXPECT_EQ(r.after.substr(90, 1), "1");  // Keyboard Type, position 5
  // A string of the 25-character form is refused on class 0.
  r = RunPelm("pelm-k417", {"/PCID", WithChecksum("0400100001240C10001320000")}, "",
              kMelVarroBlock);
  EXPECT_EQ(r.out, "    PCID invalid !!!\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.after, r.before);
}

}  // namespace

namespace {

TEST(PelmCliReport, FWritesTheReportFileOrSaysItCouldNot) {
  pit_test::ToolRun run("pelm-int15");
  Result r = RunPelm(run, {"/f", "report.txt"});
  EXPECT_EQ(r.out, " Create file successfully !!! \n");
  EXPECT_EQ(r.status, 0);
  const std::string report = run.dir().Read("report.txt");
  const std::string head = "Platform Revision :210\r\n Serial Number :5CB0123456\r\n";
  EXPECT_EQ(report.substr(0, head.size()), head);
  r = RunPelm(run, {"/F", "no-such-directory/report.txt"});
  EXPECT_EQ(r.out, " Create file error !!! \n");
  EXPECT_EQ(r.status, 0);
}

TEST(PelmCliStartUp, QuorinCleansItsCtNumberBeforeTheMenusOnly) {
  pit_test::ToolRun run("pelm-quorin");
  auto& flash = run.image(pcsim::kPelmFlashImage);
  const std::string spaced = std::string("1D12 34RR") + Z(10);
  std::copy(spaced.begin(), spaced.end(), flash.begin() + kMainBlock + 211);

  Result r = RunPelm(run, {"/CT"});
  EXPECT_EQ(r.out, "\n System Board CT Number: 1D12 34RR");
  EXPECT_EQ(r.after, r.before);

  run.Keys(pit_test::Esc());
  r = RunPelm(run, {});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.after.substr(211, 19), "1D1234RR" + Z(11));
}

}  // namespace

namespace {

// What a production-line script does, on every board of the family PELM serves.
TEST(PelmCliBoards, EveryPresetIsProgrammedAndVerifiedFromTheCommandLine) {
  const pcsim::BoardFamily* family = nullptr;
  ASSERT_NE(pcsim::FindPreset("pelm-int15", &family), nullptr);
  size_t boards = 0;
  for (const pcsim::Preset& preset : family->presets()) {
    if (preset.name == "pelm-unknown") continue;
    SCOPED_TRACE(preset.name);
    ++boards;
    pit_test::ToolRun run(preset.name);
    const auto address = static_cast<uint32_t>(run.machine().profile().Option<uint64_t>(
        "flash_address", pcsim::kPelmDefaultBlockAddress));
    const std::string revision = BlockAt(run, address).substr(117, 3);

    Result r = RunPelm(run, {"/SN", "CNU9876543"}, address);
    EXPECT_EQ(r.out, "    OK !!!\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.after.substr(0, 10), "CNU9876543");
    EXPECT_EQ(r.after.substr(117, 3), revision);
    r = RunPelm(run, {"/T:1", "/I:1", "/c", "cnu9876543"}, address);
    EXPECT_EQ(r.out, "   Data match !!!\n");
    EXPECT_EQ(r.status, 0);
    r = RunPelm(run, {"/T:2", "/I:2", "/r"}, address);
    EXPECT_EQ(r.out, "\n Platform Revision : " + revision + "\n");
    r = RunPelm(run, {"/T:2", "/I:3", "/c", "0"}, address);
    EXPECT_EQ(r.out, "   Data match !!!\n");
  }
  EXPECT_GE(boards, 13u);  // both paths and every row of the platform table
}

}  // namespace
