// A shipped .EXE on a real terminal: tmux runs `pcsim run` of NK.EXE in an 80 x 25 pane, so
// that the menus are drawn through INT 10h and the video memory, and the keys an operator
// types reach INT 16h. A scripted run of the host build then reads the stored value.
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

TEST(DosRunnerOnATerminal, TheMenusOfTheExeEditWhatTheHostBuildReads) {
  if (TmuxSession::Which().empty()) GTEST_SKIP() << "tmux is not installed";
  pit_test::TempDir cwd;
  const fs::path machine = cwd.path() / "machine";
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "nk-intel", machine.string()}, cwd.path()).status, 0);
  const fs::path status_file = cwd.path() / "status";
  TmuxSession tmux(cwd.path(), "nk-exe");
  ASSERT_TRUE(tmux.Start("cd '" + cwd.path().string() + "' && TERM=xterm '" PCSIM_BIN "' run machine '" NK_EXE
                         "'; echo $? > '" + status_file.string() + "'; sleep 30"));

  ASSERT_TRUE(tmux.WaitFor("Please Enter Your Choice:")) << tmux.Pane();
  EXPECT_NE(tmux.Pane().find("<0>  Serial Number"), std::string::npos) << tmux.Pane();
  tmux.Send("0", true);
  tmux.Send("Enter");
  ASSERT_TRUE(tmux.WaitFor("Serial Number : [")) << tmux.Pane();
  for (int i = 0; i < 10; ++i) tmux.Send("DC");  // Del, an extended key
  tmux.Send("EXE1234567", true);
  ASSERT_TRUE(tmux.WaitFor("Serial Number : [EXE1234567]")) << tmux.Pane();
  tmux.Send("Enter");
  ASSERT_TRUE(tmux.WaitFor("Please Enter Your Choice:")) << tmux.Pane();
  tmux.Send("Escape");

  EXPECT_EQ(pit_test::ExitStatusWritten(status_file), 0) << tmux.Pane();
  const auto read = RunProcess(NK_BIN, {"/sn"}, cwd.path(), "", {{"PCSIM_MACHINE", machine.string()}});
  EXPECT_EQ(read.status, 255);
  EXPECT_EQ(read.out, "EXE1234567");
}

}  // namespace
