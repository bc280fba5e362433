// bin/Veltor7 as a user runs it, and ifdtool reading the flash it leaves behind.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "host/tool_main.h"
#include "tests/e2e/process.h"
#include "tests/support/param_name.h"
#include "tests/support/tool_run.h"

namespace {

using pit_test::RunProcess;

const std::string kBanner =
    "Veltor7 Utility Version 1.00 - vPro / Anti-Theft branding commit tool\n\r";
const std::string kVproEnabled = "System will be branded as vPro with AT enabled \n\r";

// An empty `machine`: the variable unset, the default machine.
pit_test::ProcessResult Veltor7(const std::filesystem::path& cwd, const std::string& machine,
                                const std::vector<std::string>& args = {}) {
  std::map<std::string, std::string> env;
  if (!machine.empty()) env[host::kMachineVariable] = machine;
  return RunProcess(VELTOR7_BIN, args, cwd, {}, env);
}

TEST(Veltor7Process, ExitStatusIsTheLowByteOfTheResult) {
  pit_test::TempDir dir;
  const auto first = Veltor7(dir.path(), "");  // the default machine, made on first use
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out, kBanner + kVproEnabled);
  EXPECT_NE(first.err.find("pcsim-Veltor7"), std::string::npos) << first.err;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "pcsim-Veltor7" / "flash_me.bin"));

  // Same directory, so this run opens the machine the first one left on disk and finds the
  // branding already there.
  const auto second = Veltor7(dir.path(), "");
  EXPECT_EQ(second.status, 6);  // Not Ready, 8000000000000006h: the commit persisted
  EXPECT_EQ(second.out, kBanner + kVproEnabled + "Failed to commit\n\r");
  EXPECT_EQ(Veltor7(dir.path(), "", {"-h"}).status, 1);

  // Nothing created this path: a machine that is named must exist, and the run is expected to end
  // before even the banner is printed.
  const auto missing = Veltor7(dir.path(), dir.File("nowhere"));
  EXPECT_EQ(missing.status, host::kExitMachineError);
  EXPECT_EQ(missing.out, "");
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Veltor7Process, UnknownOptionsEndWithInvalidParameterAndLeaveTheFlash) {
  pit_test::TempDir dir;
  const std::string machine = dir.File("m");
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "veltor7", machine}, dir.path()).status, 0);
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"export-flash", machine, dir.File("before.bin")}, dir.path()).status, 0);
  for (const char* word : {"--help", "/?", "-NOAT"}) {
    SCOPED_TRACE(word);
    const auto run = Veltor7(dir.path(), machine, {word});
    EXPECT_EQ(run.status, 2);  // EFI_INVALID_PARAMETER, 8000000000000002h
    EXPECT_EQ(run.out.rfind(kBanner + "Unknown option: " + word + "\n\r\nUsage: ", 0), 0u) << run.out;
    ASSERT_EQ(RunProcess(PCSIM_BIN, {"export-flash", machine, dir.File("after.bin")}, dir.path()).status, 0);
    EXPECT_TRUE(ReadAll(dir.File("after.bin")) == ReadAll(dir.File("before.bin")));
  }
}

// Keeps the lines that begin with FLMSTR, each cut before its " (". On a line without one, find
// returns npos and substr keeps the whole line.
std::vector<std::string> MasterLines(const std::string& ifdtool_output) {
  std::vector<std::string> lines;
  std::istringstream in(ifdtool_output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("FLMSTR", 0) == 0) lines.push_back(line.substr(0, line.find(" (")));
  return lines;
}

struct PresetCase {
  const char* preset;
  int status;
  bool locked;  // the tool reached the descriptor lock
};

// Lets gtest name the row in failure output instead of dumping the struct's bytes.
void PrintTo(const PresetCase& c, std::ostream* out) { *out << c.preset; }

class Ifdtool : public testing::TestWithParam<PresetCase> {};

TEST_P(Ifdtool, DecodesTheDescriptorTheToolLeaves) {
  if (std::string(IFDTOOL_BIN).empty()) GTEST_SKIP() << "ifdtool (coreboot-utils) is not installed";
  const PresetCase& c = GetParam();
  pit_test::TempDir dir;
  const std::string machine = dir.File("m");
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", c.preset, machine}, dir.path()).status, 0);
  // EXPECT, not ASSERT: a run with another status still leaves a flash to decode, while the steps
  // around it make what later steps need.
  EXPECT_EQ(Veltor7(dir.path(), machine).status, c.status);
  const std::string image = dir.File("flash.bin");
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"export-flash", machine, image}, dir.path()).status, 0);

  const auto decoded = RunProcess(IFDTOOL_BIN, {"-d", image}, dir.path());
  ASSERT_EQ(decoded.status, 0) << decoded.err;
  EXPECT_EQ(decoded.out.find("Peculiar"), std::string::npos);
  // The end is inclusive: 4 KiB blocks 1 to 17Fh, so the last byte is 180h x 1000h - 1 = 17FFFFh.
  EXPECT_NE(decoded.out.find("Flash Region 2 (Intel ME): 00001000 - 0017ffff"), std::string::npos);
  // Bits 31:24 of a master word grant writes, one bit per region. 0Ah, 0Ch and 08h all leave bit 0
  // clear, so none of these masters may write region 0, the descriptor; FFh in the open words sets
  // that bit.
  const std::vector<std::string> locked = {"FLMSTR1:   0x0a0b0000", "FLMSTR2:   0x0c0d0000",
                                           "FLMSTR3:   0x08080118"};
  const std::vector<std::string> open = {"FLMSTR1:   0xffff0000", "FLMSTR2:   0xffff0000",
                                         "FLMSTR3:   0xffff0000"};
  EXPECT_EQ(MasterLines(decoded.out), c.locked ? locked : open);
}

// Statuses 6 and 11 still pair with locked words, as a commit that fails does not skip the lock.
// Only the row with status 1 expects the open words.
INSTANTIATE_TEST_SUITE_P(Presets, Ifdtool,
                         testing::Values(PresetCase{"veltor7", 0, true},
                                         PresetCase{"veltor7-no-igd", 0, true},
                                         PresetCase{"veltor7-committed", 6, true},
                                         PresetCase{"veltor7-full-records", 11, true},
                                         PresetCase{"veltor7-other-bridge", 1, false}),
                         pit_test::NameFrom<&PresetCase::preset>());

}  // namespace
