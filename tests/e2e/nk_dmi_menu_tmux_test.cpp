// nk's DMI menus on a real terminal: tmux runs the built nk on a DMI board in an 80 x 25
// pane, the Serial Number is edited as an operator types it, and a second, scripted run
// reads the value back through the PnP BIOS.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/process.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using pit_test::RunProcess;
using pit_test::TmuxSession;
using pit_test::ExitStatusWritten;

TEST(NkDmiMenuOnATerminal, SerialNumberEditedInTheMenuIsReadByTheNextRun) {
  if (TmuxSession::Which().empty()) GTEST_SKIP() << "tmux is not installed";
  pit_test::TempDir cwd;
  const fs::path board = cwd.path() / "g1";
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "nk-dmi-group1", board.string()}, cwd.path()).status, 0);
  const fs::path status_file = cwd.path() / "status";
  TmuxSession tmux(cwd.path(), "nkdmi");
  const std::string command = "cd '" + cwd.path().string() + "' && PCSIM_MACHINE='" + board.string() +
                              "' TERM=xterm '" NK_BIN "'; echo $? > '" + status_file.string() + "'; sleep 30";
  ASSERT_TRUE(tmux.Start(command));

  ASSERT_TRUE(tmux.WaitFor("Please Enter Your Choice:")) << tmux.Pane();
  EXPECT_NE(tmux.Pane().find("<A>  Advance Menu"), std::string::npos) << tmux.Pane();
  tmux.Send("0", true);
  tmux.Send("Enter");
  ASSERT_TRUE(tmux.WaitFor("Serial Number : [CND001Q7X1]")) << tmux.Pane();
  for (int i = 0; i < 10; ++i) tmux.Send("DC");
  tmux.Send("DMI0000042", true);
  ASSERT_TRUE(tmux.WaitFor("Serial Number : [DMI0000042]")) << tmux.Pane();
  tmux.Send("Enter");
  ASSERT_TRUE(tmux.WaitFor("Please Enter Your Choice:")) << tmux.Pane();
  tmux.Send("Escape");

  EXPECT_EQ(ExitStatusWritten(status_file), 0) << tmux.Pane();

  const auto read = RunProcess(NK_BIN, {"/sn"}, cwd.path(), "", {{"PCSIM_MACHINE", board.string()}});
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(read.out, "DMI0000042");
}

}  // namespace
