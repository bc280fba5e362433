// lorq707's menus on a real terminal: tmux runs the built lorq707 in an 80 x 25 pane on a
// group N notebook; the operator opens the Special Menu with its sequence, edits the
// Platform Revision and leaves with Esc. `pcsim dump` then shows the stored bytes.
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

TEST(Lorq707MenuOnATerminal, PlatformRevisionEditedInTheSpecialMenuIsStored) {
  if (TmuxSession::Which().empty()) GTEST_SKIP() << "tmux is not installed";
  pit_test::TempDir cwd;
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "lorq707-group-n", "m"}, cwd.path()).status, 0);
  const fs::path status_file = cwd.path() / "status";
  TmuxSession tmux(cwd.path(), "lorq707");
  ASSERT_TRUE(tmux.Start("cd '" + cwd.path().string() + "' && PCSIM_MACHINE=m TERM=xterm '" + LORQ707_BIN +
                         "'; echo $? > '" + status_file.string() + "'; sleep 30"));

  ASSERT_TRUE(tmux.WaitFor("Please Enter Your Choice:")) << tmux.Pane();
  EXPECT_NE(tmux.Pane().find("EEPROM Utility Version 1.4.3"), std::string::npos) << tmux.Pane();
  EXPECT_EQ(tmux.Pane().find("<A>: Advance Menu"), std::string::npos) << "hidden on group N";

  tmux.Send(PIT_LORQ707_SPECIAL_SEQUENCE, true);
  ASSERT_TRUE(tmux.WaitFor("Special Menu")) << tmux.Pane();
  tmux.Send("1", true);
  ASSERT_TRUE(tmux.WaitFor("Platform Revision   : [110]")) << tmux.Pane();
  tmux.Send("11B", true);
  ASSERT_TRUE(tmux.WaitFor("Platform Revision   : [11B]")) << tmux.Pane();
  tmux.Send("Enter");
  ASSERT_TRUE(tmux.WaitFor("Special Menu")) << tmux.Pane();
  tmux.Send("Escape");
  ASSERT_TRUE(tmux.WaitFor("Basic Menu")) << tmux.Pane();
  tmux.Send("Escape");

  EXPECT_EQ(ExitStatusWritten(status_file), 0) << tmux.Pane();

  // Offset 80h: ... 87h-88h "05" (group N allows version 05 at 11B), 89h-8Bh "11B".
  const auto dump = RunProcess(PCSIM_BIN, {"dump", "m", "lorq707-product-area"}, cwd.path());
  ASSERT_EQ(dump.status, 0);
  const size_t at = dump.out.find("00000080");
  ASSERT_NE(at, std::string::npos) << dump.out;
  const std::string line = dump.out.substr(at, dump.out.find('\n', at) - at);
  EXPECT_NE(line.find("30 35 31 31 42"), std::string::npos) << line;
}

}  // namespace
