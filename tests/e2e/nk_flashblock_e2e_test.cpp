// nk on a flash-block board as a production-line script runs it: one process sets an item,
// the next one reads it back from the same machine directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/tool_main.h"
#include "tests/e2e/process.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using pit_test::RunProcess;

// Where the block keeps the items these tests read back.
constexpr long kSerialOffset = 16;
constexpr long kModelOffset = 32;
constexpr long kUuidOffset = 96;

TEST(NkFlashBlockE2E, SerialNumberSetInOneRunIsReadInTheNext) {
  pit_test::TempDir cwd;
  const auto set = RunProcess(NK_BIN, {"/SN", "ABCDE12345"}, cwd.path());
  EXPECT_EQ(set.status, 0);
  EXPECT_EQ(set.out, "0 -  Success");
  EXPECT_TRUE(fs::exists(cwd.path() / "pcsim-nk" / "nk-block.bin"));
  const auto get = RunProcess(NK_BIN, {"/sn"}, cwd.path());
  EXPECT_EQ(get.status, 255);
  EXPECT_EQ(get.out, "ABCDE12345");
  EXPECT_EQ(get.err, "");
}

// A variable that came out empty names no machine: the run refuses rather than program the
// default notebook of the working directory.
TEST(NkFlashBlockE2E, AnEmptyMachineVariableIsAMachineErrorAndTouchesNoMachine) {
  pit_test::TempDir cwd;
  const auto set = RunProcess(NK_BIN, {"/SN", "X"}, cwd.path(), "", {{host::kMachineVariable, ""}});
  EXPECT_EQ(set.status, host::kExitMachineError);
  EXPECT_EQ(set.out, "");
  EXPECT_EQ(set.err, "nk: machine '': PCSIM_MACHINE is set but empty (unset it to use pcsim-nk)\n");
  EXPECT_FALSE(fs::exists(cwd.path() / "pcsim-nk"));
}

TEST(NkFlashBlockE2E, FeatureSetOnAnAmdBoardRebuildsThePcidForTheNextRun) {
  pit_test::TempDir cwd;
  const fs::path board = cwd.path() / "amd";
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "nk-amd", board.string()}, cwd.path()).status, 0);
  const std::map<std::string, std::string> env{{host::kMachineVariable, board.string()}};
  const auto set = RunProcess(NK_BIN, {"/s", "/t", "0"}, cwd.path(), "", env);
  EXPECT_EQ(set.status, 0);
  EXPECT_EQ(set.out, "Modify\t: SUCCESS");
  EXPECT_EQ(RunProcess(NK_BIN, {"/G", "/T"}, cwd.path(), "", env).out, "0");
  const auto pcid = RunProcess(NK_BIN, {"/PCID"}, cwd.path(), "", env);
  EXPECT_EQ(pcid.status, 255);
  EXPECT_EQ(pcid.out, "0590100001100C10100210000");
  const auto refused = RunProcess(NK_BIN, {"/CT", "SHORT"}, cwd.path(), "", env);
  EXPECT_EQ(refused.status, 7);
  EXPECT_EQ(refused.out, "7 -  Write System Board CT fails");
  const auto shown = RunProcess(PCSIM_BIN, {"show", board.string()}, cwd.path());
  EXPECT_NE(shown.out.find("Keyboard Type                        00h"), std::string::npos) << shown.out;
}

// The machine's clock goes on between runs, so the timer-seeded UUID of each run is new;
// the same history gives the same UUIDs.
TEST(NkFlashBlockE2E, EachUuidRunStoresANewUuidAndTheSameHistoryTheSameOnes) {
  pit_test::TempDir cwd;
  std::vector<std::vector<uint8_t>> uuids[2];
  for (auto& seen : uuids) {
    const fs::path board = cwd.path() / ("board" + std::to_string(&seen - uuids));
    ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "nk-intel", board.string()}, cwd.path()).status, 0);
    for (int run = 0; run < 2; ++run) {
      ASSERT_EQ(RunProcess(NK_BIN, {"/UUID"}, cwd.path(), "", {{host::kMachineVariable, board.string()}}).status, 0);
      const std::vector<uint8_t> block = pit_test::StoredImage(board, "nk-block");
      seen.emplace_back(block.begin() + kUuidOffset, block.begin() + kUuidOffset + 16);
    }
  }
  EXPECT_NE(uuids[0][0], uuids[0][1]);
  EXPECT_EQ(uuids[0], uuids[1]);
}

// Two runs setting different items at the same moment: both report success and both values
// are kept (each run holds the machine for its whole read-modify-write).
TEST(NkFlashBlockE2E, ItemsSetAtTheSameMomentAreBothKept) {
  pit_test::TempDir cwd;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const fs::path board = cwd.path() / ("board" + std::to_string(round));
    ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "nk-intel", board.string()}, cwd.path()).status, 0);
    const std::map<std::string, std::string> env{{host::kMachineVariable, board.string()}};
    const std::string serial = "SN" + std::to_string(round * 7919);
    const std::string model = "Model " + std::to_string(round);
    const int a = pit_test::StartProcess(NK_BIN, {"/SN", serial}, cwd.path(), env);
    const int b = pit_test::StartProcess(NK_BIN, {"/MODEL", model}, cwd.path(), env);
    EXPECT_EQ(pit_test::WaitProcess(a), 0);
    EXPECT_EQ(pit_test::WaitProcess(b), 0);
    const std::vector<uint8_t> block = pit_test::StoredImage(board, "nk-block");
    EXPECT_EQ(std::string(block.begin() + kSerialOffset, block.begin() + kSerialOffset + serial.size()), serial);
    EXPECT_EQ(std::string(block.begin() + kModelOffset, block.begin() + kModelOffset + model.size()), model);
  }
}

}  // namespace
