// PELM's menus on a real terminal: tmux runs the built PELM in an 80 x 25 pane on its
// default notebook; the operator edits the Serial Number from the Basic Menu, answers "Y"
// and leaves with Esc. A second, scripted run reads the stored value with /SN.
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

TEST(PelmMenuOnATerminal, SerialNumberSavedInTheMenuIsReadBackWithSN) {
  if (TmuxSession::Which().empty()) GTEST_SKIP() << "tmux is not installed";
  pit_test::TempDir cwd;
  const fs::path status_file = cwd.path() / "status";
  TmuxSession tmux(cwd.path(), "pelm");
  ASSERT_TRUE(tmux.Start("cd '" + cwd.path().string() + "' && unset PCSIM_MACHINE; TERM=xterm '" +
                         PELM_BIN + "'; echo $? > '" + status_file.string() + "'; sleep 30"));

  ASSERT_TRUE(tmux.WaitFor("Please Enter Your Choice:")) << tmux.Pane();
  const std::string menu = tmux.Pane();
  EXPECT_NE(menu.find("EEPROM Vendor Version 2.2.4"), std::string::npos) << menu;
  EXPECT_NE(menu.find("<0> Serial Number"), std::string::npos) << menu;

  tmux.Send("0", true);
  ASSERT_TRUE(tmux.WaitFor(" Return to Main Menu   : <ESC>")) << tmux.Pane();
  EXPECT_NE(tmux.Pane().find("┌"), std::string::npos) << tmux.Pane();  // the frame, as drawn
  tmux.Send("TMUX123456", true);  // overwrites the ten characters of the stored value
  ASSERT_TRUE(tmux.WaitFor(" Serial Number         : TMUX123456")) << tmux.Pane();
  tmux.Send("Enter");
  ASSERT_TRUE(tmux.WaitFor("Save to EEPROM (Y/N)?")) << tmux.Pane();
  EXPECT_NE(tmux.Pane().find(" New Serial Number : TMUX123456"), std::string::npos);
  tmux.Send("Y", true);
  // The progress display runs, then the item screen is drawn again without the question.
  ASSERT_TRUE(tmux.WaitFor("Save to EEPROM (Y/N)?", false)) << tmux.Pane();
  ASSERT_TRUE(tmux.WaitFor(" Serial Number         : TMUX123456")) << tmux.Pane();
  tmux.Send("Escape");
  ASSERT_TRUE(tmux.WaitFor("Please Enter Your Choice:")) << tmux.Pane();
  tmux.Send("Escape");

  EXPECT_EQ(ExitStatusWritten(status_file), 0) << tmux.Pane();
  EXPECT_NE(tmux.Pane().find("Return to DOS"), std::string::npos) << tmux.Pane();

  const auto read = RunProcess(PELM_BIN, {"/SN"}, cwd.path());
  EXPECT_EQ(read.status, 0);
  EXPECT_NE(read.out.find(" Serial Number : TMUX123456\n"), std::string::npos) << read.out;
}

}  // namespace
