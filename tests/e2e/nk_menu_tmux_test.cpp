// nk's menus on a real terminal: tmux runs the built nk in an 80 x 25 pane, keys go in as
// an operator types them, the pane is read back. Then a second, scripted run reads the
// stored value.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/process.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using pit_test::RunProcess;
using pit_test::TmuxSession;
using pit_test::ExitStatusWritten;
using pit_test::WaitForFile;

TEST(NkMenuOnATerminal, SerialNumberEditedInTheMenuIsReadByTheNextRun) {
  if (TmuxSession::Which().empty()) GTEST_SKIP() << "tmux is not installed";
  pit_test::TempDir cwd;
  const fs::path status_file = cwd.path() / "status";
  TmuxSession tmux(cwd.path(), "nk");
  const std::string command = "cd '" + cwd.path().string() + "' && unset PCSIM_MACHINE; TERM=xterm '" NK_BIN "'; echo $? > '" +
                              status_file.string() + "'; sleep 30";
  ASSERT_TRUE(tmux.Start(command));

  ASSERT_TRUE(tmux.WaitFor("Please Enter Your Choice:")) << tmux.Pane();
  const std::string menu = tmux.Pane();
  EXPECT_NE(menu.find("EEPROM Utility Version 1.3.6"), std::string::npos) << menu;
  EXPECT_NE(menu.find("<0>  Serial Number"), std::string::npos) << menu;

  tmux.Send("0", true);
  tmux.Send("Enter");
  ASSERT_TRUE(tmux.WaitFor("Serial Number : [")) << tmux.Pane();
  // Wipe the old value with Del (an escape sequence on the terminal), type the new one.
  for (int i = 0; i < 10; ++i) tmux.Send("DC");
  tmux.Send("TMUX123456", true);
  ASSERT_TRUE(tmux.WaitFor("Serial Number : [TMUX123456]")) << tmux.Pane();
  tmux.Send("Enter");
  ASSERT_TRUE(tmux.WaitFor("Please Enter Your Choice:")) << tmux.Pane();
  tmux.Send("Escape");  // a lone Esc leaves the program

  EXPECT_EQ(ExitStatusWritten(status_file), 0) << tmux.Pane();
  // What the menu drew stays on the terminal's normal screen after the program ended.
  EXPECT_NE(tmux.Pane().find("<ESC> Exit the program"), std::string::npos) << tmux.Pane();

  const auto read = RunProcess(NK_BIN, {"/sn"}, cwd.path());
  EXPECT_EQ(read.status, 255);
  EXPECT_EQ(read.out, "TMUX123456");
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Ctrl-C, a signal from outside, or the death of nk's parent ends nk in the middle of its
// menu; the shell after it (which traps Ctrl-C itself so that it goes on) finds the
// terminal as it was: canonical input, echo, output processing.
TEST(NkMenuOnATerminal, TheTerminalIsRestoredWhenASignalEndsTheRun) {
  if (TmuxSession::Which().empty()) GTEST_SKIP() << "tmux is not installed";
  enum class End { kCtrlC, kTerm, kParentKilled };
  struct Case {
    const char* what;
    End end;
    int status;  // of the process the pid file names
  };
  const Case cases[] = {
      {"Ctrl-C", End::kCtrlC, 130},
      {"SIGTERM", End::kTerm, 143},
      {"parent killed", End::kParentKilled, 137},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pit_test::TempDir cwd;
    const fs::path pid = cwd.path() / "pid", after = cwd.path() / "after";
    TmuxSession tmux(cwd.path(), "nk");
    // The pid file names nk itself (exec), or for the parent case the shell that runs it.
    const std::string run_nk = c.end == End::kParentKilled ? "\"" NK_BIN "\"; true"
                                                           : "exec \"" NK_BIN "\"";
    const std::string command = "cd '" + cwd.path().string() +
                                "' && unset PCSIM_MACHINE; trap true INT; sh -c 'echo $$ > pid; " +
                                run_nk + "'; echo \"status=$?\" > after.tmp; sleep 0.5; " +
                                "stty -a >> after.tmp; mv after.tmp after; sleep 30";
    ASSERT_TRUE(tmux.Start(command));
    ASSERT_TRUE(tmux.WaitFor("Please Enter Your Choice:")) << tmux.Pane();
    if (c.end == End::kCtrlC) {
      tmux.Send("C-c");
    } else {
      ASSERT_TRUE(WaitForFile(pid));
      ASSERT_EQ(::kill(std::stoi(ReadFile(pid)), c.end == End::kTerm ? SIGTERM : SIGKILL), 0);
    }
    ASSERT_TRUE(WaitForFile(after)) << tmux.Pane();
    const std::string settings = ReadFile(after);
    EXPECT_NE(settings.find("status=" + std::to_string(c.status)), std::string::npos) << settings;
    ASSERT_NE(settings.find("icanon"), std::string::npos) << settings;
    for (const char* off : {"-icanon", "-echo ", "-opost", "-icrnl", "-isig"})
      EXPECT_EQ(settings.find(off), std::string::npos) << off << " in\n" << settings;
  }
}

}  // namespace
