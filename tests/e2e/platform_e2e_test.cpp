#include <gtest/gtest.h>

#include <filesystem>

#include "host/screen_console.h"
#include "host/tool_main.h"
#include "tests/e2e/process.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using pit_test::RunProcess;

struct PlatformE2E : ::testing::Test {
  pit_test::TempDir cwd;
};

TEST_F(PlatformE2E, DefaultMachineIsCreatedOnceAndKeptBetweenProcesses) {
  auto first = RunProcess(PROBE_BIN, {"cmos-set", "0x30", "0x5c"}, cwd.path());
  EXPECT_EQ(first.status, 0);
  EXPECT_NE(first.err.find("created the simulated notebook pcsim-pit_probe"), std::string::npos)
      << first.err;
  EXPECT_TRUE(fs::exists(cwd.path() / "pcsim-pit_probe" / "profile.json"));
  auto second = RunProcess(PROBE_BIN, {"cmos-get", "0x30"}, cwd.path());
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.out, "5c\n");
  EXPECT_EQ(second.err, "");  // no notice the second time
}

TEST_F(PlatformE2E, PcsimMachineChoosesTheDirectory) {
  const fs::path m = cwd.path() / "board";
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "bare-pc", m.string()}, cwd.path()).status, 0);
  const std::map<std::string, std::string> env{{host::kMachineVariable, m.string()}};
  EXPECT_EQ(RunProcess(PROBE_BIN, {"cmos-set", "5", "7"}, cwd.path(), "", env).status, 0);
  EXPECT_FALSE(fs::exists(cwd.path() / "pcsim-pit_probe"));
  EXPECT_EQ(RunProcess(PROBE_BIN, {"cmos-get", "5"}, cwd.path(), "", env).out, "07\n");
  auto shown = RunProcess(PCSIM_BIN, {"show", m.string()}, cwd.path());
  EXPECT_NE(shown.out.find("  05: 07"), std::string::npos) << shown.out;
  auto dump = RunProcess(PCSIM_BIN, {"dump", m.string(), "cmos"}, cwd.path());
  EXPECT_EQ(dump.out.substr(0, 30), "00000000  00 00 00 00 00 07 00");
}

TEST_F(PlatformE2E, DamagedMachineGivesAMessageAndStatus112) {
  const fs::path m = cwd.path() / "board";
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "bare-pc", m.string()}, cwd.path()).status, 0);
  fs::resize_file(m / "cmos.bin", 3);
  auto r = RunProcess(PROBE_BIN, {"cmos-get", "1"}, cwd.path(), "",
                      {{host::kMachineVariable, m.string()}});
  EXPECT_EQ(r.status, host::kExitMachineError);
  EXPECT_NE(r.err.find("truncated"), std::string::npos) << r.err;
  auto missing = RunProcess(PROBE_BIN, {"cmos-get", "1"}, cwd.path(), "",
                            {{host::kMachineVariable, (cwd.path() / "none").string()}});
  EXPECT_EQ(missing.status, host::kExitMachineError);
  EXPECT_NE(missing.err.find("no machine directory"), std::string::npos);
  auto shown = RunProcess(PCSIM_BIN, {"show", m.string()}, cwd.path());
  EXPECT_EQ(shown.status, 1);
  EXPECT_NE(shown.err.find("truncated"), std::string::npos);
}

TEST_F(PlatformE2E, ScriptedKeysAreBytesAndTheirEndIsBounded) {
  // Extended keys arrive as 0 and the scan code; a line feed is Enter.
  auto r = RunProcess(PROBE_BIN, {"keys"}, cwd.path(), std::string("a\n\0\x51q", 5));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "61 0d 00 51 ");
  // A tool that ends on Esc ends normally when the input runs out.
  auto esc = RunProcess(PROBE_BIN, {"until-esc"}, cwd.path(), "xyz");
  EXPECT_EQ(esc.status, 0);
  EXPECT_EQ(esc.out, "done\n");
  // A tool that keeps waiting ends with the fixed status and a message.
  auto stuck = RunProcess(PROBE_BIN, {"keys"}, cwd.path(), "");
  EXPECT_EQ(stuck.status, host::kExitInputEnded);
  EXPECT_NE(stuck.err.find("scripted input ended"), std::string::npos);
  std::string escs;
  for (int i = 0; i < host::kEscReadsAfterEnd; ++i) escs += "1b ";
  EXPECT_EQ(stuck.out, escs);  // the Esc reads it was given before the run ended
}

TEST_F(PlatformE2E, PcsimListsPresetsAndHelps) {
  auto presets = RunProcess(PCSIM_BIN, {"presets"}, cwd.path());
  EXPECT_EQ(presets.status, 0);
  EXPECT_NE(presets.out.find("bare-pc"), std::string::npos);
  EXPECT_EQ(RunProcess(PCSIM_BIN, {"--help"}, cwd.path()).status, 0);
  EXPECT_NE(RunProcess(PCSIM_BIN, {"new", "nope", (cwd.path() / "x").string()}, cwd.path()).status, 0);
}

}  // namespace
