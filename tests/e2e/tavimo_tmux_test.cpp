// Tavimo on a real terminal: tmux runs the built Tavimo in an 80 x 25 pane on a table board
// with the SKU item; the operator programs it from the start menu (typed lines echoed,
// Backspace erasing), and a second run shows the programmed items with -d.
#include <gtest/gtest.h>

#include <cstdlib>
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

// Each answer is sent only after its prompt has appeared on the pane, so none can land on an
// earlier screen; a failed wait stops the test and prints the pane.
TEST(TavimoOnATerminal, TableBoardProgrammedFromTheStartMenuIsShownByDisplayMode) {
  if (TmuxSession::Which().empty()) GTEST_SKIP() << "tmux is not installed";
  pit_test::TempDir cwd;
  ::unsetenv("PCSIM_MACHINE");
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "tavimo-sku", "pcsim-Tavimo"}, cwd.path()).status, 0);
  const fs::path status_file = cwd.path() / "status";
  // Declared after cwd so that its destructor stops the tmux server before the directory holding
  // its socket goes away.
  TmuxSession tmux(cwd.path(), "tavimo");
  // The shell records the tool's status, then sleeps to keep the pane open for reading after the
  // tool has ended.
  ASSERT_TRUE(tmux.Start("cd '" + cwd.path().string() + "' && unset PCSIM_MACHINE; TERM=xterm '" + TAVIMO_BIN +
                         "'; echo $? > '" + status_file.string() + "'; sleep 30"));

  ASSERT_TRUE(tmux.WaitFor("Any other key will exit.")) << tmux.Pane();
  EXPECT_NE(tmux.Pane().find("ZN System Board Configuration Utility - Version 1.4C"), std::string::npos);
  tmux.Send("p", true);
  ASSERT_TRUE(tmux.WaitFor("Press '2' if the platform is")) << tmux.Pane();
  tmux.Send("1", true);
  ASSERT_TRUE(tmux.WaitFor("on the bottom case and press Enter:")) << tmux.Pane();
  tmux.Send("kt204ua", true);
  ASSERT_TRUE(tmux.WaitFor("press Enter: kt204ua")) << tmux.Pane();  // echoed as typed
  tmux.Send("Enter");
  ASSERT_TRUE(tmux.WaitFor("Any other key will not include that string")) << tmux.Pane();
  tmux.Send("1", true);
  ASSERT_TRUE(tmux.WaitFor("Type the serial number of this notebook and")) << tmux.Pane();
  tmux.Send("e2eserialxx", true);
  tmux.Send("BSpace");
  tmux.Send("BSpace");
  // Waits for the full string to vanish, which the first erased x already achieves; the serial
  // number read back below proves that both are gone.
  ASSERT_TRUE(tmux.WaitFor("press Enter: e2eserialxx", false)) << tmux.Pane();
  tmux.Send("Enter");
  ASSERT_TRUE(tmux.WaitFor("Is Asset tag the same as SN?")) << tmux.Pane();
  tmux.Send("Y", true);
  ASSERT_TRUE(tmux.WaitFor("Is Rizi Zizide supported?")) << tmux.Pane();
  tmux.Send("n", true);
  ASSERT_TRUE(tmux.WaitFor("Is VudaVired enabled?")) << tmux.Pane();
  tmux.Send("y", true);

  // The status is written after the tool ends, so once it is there the pane holds the tool's final
  // text.
  EXPECT_EQ(ExitStatusWritten(status_file), 0) << tmux.Pane();
  EXPECT_NE(tmux.Pane().find("System board successfully programmed!"), std::string::npos) << tmux.Pane();

  const auto shown = RunProcess(TAVIMO_BIN, {"-d"}, cwd.path());
  EXPECT_EQ(shown.status, 0);
  // The typed e2eserialxx less two characters is shown in capitals, and the asset tag matches it
  // because Y was answered.
  for (const char* line : {"Current Serial Number = E2ESERIAL\n", "Current Asset Tag  = E2ESERIAL\n",
                           "Current Model Name = ZN Korvan 4980t (KT204UA)\n", "Current SKU Number = KT204UA\n",
                           "Rizi Zizide is not supported\n", "VudaVired is enabled\n"})
    EXPECT_NE(shown.out.find(line), std::string::npos) << line << shown.out;
}

}  // namespace
