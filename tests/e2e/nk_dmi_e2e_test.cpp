// nk on a DMI board as a production-line script runs it: one process sets an item through
// the PnP BIOS, the next one reads it back, and dmidecode finds it in the exported table.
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

TEST(NkDmiE2E, SerialNumberSetInOneRunIsReadInTheNextAndByDmidecode) {
  pit_test::TempDir cwd;
  const fs::path board = cwd.path() / "g6";
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "nk-dmi-group6", board.string()}, cwd.path()).status, 0);
  const std::map<std::string, std::string> env{{host::kMachineVariable, board.string()}};
  const auto set = RunProcess(NK_BIN, {"/SN", "ABCDE12345"}, cwd.path(), "", env);
  EXPECT_EQ(set.status, 0);
  EXPECT_EQ(set.out, "0 -  Success");
  const auto get = RunProcess(NK_BIN, {"/sn"}, cwd.path(), "", env);
  EXPECT_EQ(get.status, 0);  // the DMI engine's read-outs end with 0, whatever their code
  EXPECT_EQ(get.out, "ABCDE12345");
  EXPECT_EQ(get.err, "");

  const std::string dump = (cwd.path() / "g6.dump").string();
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"export-smbios", board.string(), dump}, cwd.path()).status, 0);
  const auto decoded = RunProcess("/usr/sbin/dmidecode", {"--from-dump", dump, "-t", "system"}, cwd.path());
  EXPECT_NE(decoded.out.find("\tSerial Number: ABCDE12345\n"), std::string::npos) << decoded.out;
}

TEST(NkDmiE2E, AForeignBoardEndsWithStatus1) {
  pit_test::TempDir cwd;
  const fs::path board = cwd.path() / "other";
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "nk-dmi-other-board", board.string()}, cwd.path()).status, 0);
  const auto run = RunProcess(NK_BIN, {"/sn"}, cwd.path(), "", {{host::kMachineVariable, board.string()}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "This platform is not supported!!\n");
}

}  // namespace
