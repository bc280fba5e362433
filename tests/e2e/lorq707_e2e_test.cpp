// The lorq707 executable as a production-line script runs it: one process writes, the next
// reads back from the same simulated notebook; results arrive on standard output with their
// exit statuses, and the default notebook is made on first use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/process.h"
#include "tests/support/tool_run.h"

namespace {

using pit_test::RunProcess;

TEST(Lorq707Process, AWriteIsReadBackByTheNextProcessOnTheSameMachine) {
  pit_test::TempDir dir;
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "lorq707-group-m", "m"}, dir.path()).status, 0);
  const std::map<std::string, std::string> env = {{"PCSIM_MACHINE", (dir.path() / "m").string()}};

  const pit_test::ProcessResult write = RunProcess(LORQ707_BIN, {"--wmodel", "Aurel", "X6000"}, dir.path(), "", env);
  EXPECT_EQ(write.status, 0);
  EXPECT_EQ(write.out, "\nWriting Notebook model......\nInput string is 'Aurel X6000'.Done!");
  const pit_test::ProcessResult read = RunProcess(LORQ707_BIN, {"/Model"}, dir.path(), "", env);
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(read.out, "Aurel X6000" + std::string(21, ' '));

  // The first run compacted the spaced CT number of the group M board.
  const pit_test::ProcessResult ct = RunProcess(LORQ707_BIN, {"/CT"}, dir.path(), "", env);
  EXPECT_EQ(ct.out, "2Y7X4AA3HT0AK1");
  const pit_test::ProcessResult sn = RunProcess(LORQ707_BIN, {"/SN", "ABCDEFGHIJKL"}, dir.path(), "", env);
  EXPECT_EQ(sn.status, 3);
  EXPECT_EQ(sn.out, "3-write Serial No. fails");
}

TEST(Lorq707Process, TheDefaultNotebookIsAGroupNBoardAndAnUnknownWordChangesNothing) {
  pit_test::TempDir dir;
  const pit_test::ProcessResult first = RunProcess(LORQ707_BIN, {"/pcid"}, dir.path());
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out, "058D110001200C10000320000");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "pcsim-lorq707" / "lorq707-product-area.bin"));
  const pit_test::ProcessResult wrong = RunProcess(LORQ707_BIN, {"/Help"}, dir.path());
  EXPECT_EQ(wrong.status, 0);
  EXPECT_EQ(wrong.out, "\nWrong parameter(s) given.");
  const pit_test::ProcessResult uuid = RunProcess(LORQ707_BIN, {"/UUID", "x"}, dir.path());
  EXPECT_EQ(uuid.status, 6);
}

}  // namespace
