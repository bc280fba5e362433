// nk on a flash-block board as a production-line script runs it: one process sets an item,
// the next one reads it back from the same machine directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "host/tool_main.h"
#include "tests/e2e/process.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using pit_test::RunProcess;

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

}  // namespace
