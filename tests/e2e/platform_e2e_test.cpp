#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "host/screen_console.h"
#include "host/tool_main.h"
#include "tests/e2e/process.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pit_test::RunProcess;

// gtest builds a new fixture for each test, so every test starts in its own temporary directory
// and cannot find a default notebook left by another.
struct PlatformE2E : ::testing::Test {
  pit_test::TempDir cwd;
};

TEST_F(PlatformE2E, DefaultMachineIsCreatedOnceAndKeptBetweenProcesses) {
  // No machine variable is passed, so the run falls back to the default directory under cwd. The
  // notice is expected on stderr, which keeps stdout usable for values.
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

TEST_F(PlatformE2E, RunsStartedTogetherOnNoMachineMakeTheDefaultOneOnce) {
  // Ten runs over eight bits: runs 8 and 9 set bits 0 and 1 again, so the byte must still end as
  // ff.
  constexpr int kRuns = 10;
  std::vector<int> runs;
  for (int i = 0; i < kRuns; ++i)
    runs.push_back(pit_test::StartProcess(PROBE_BIN, {"cmos-setbit", "0x40", std::to_string(i % 8)}, cwd.path(), {},
                                          cwd.path() / ("err" + std::to_string(i))));
  int created = 0;
  // Waiting begins only after all runs are started, so that they can overlap. Each has its own
  // stderr file, read once its process has ended, which lets the creation notices be counted.
  for (int i = 0; i < kRuns; ++i) {
    EXPECT_EQ(pit_test::WaitProcess(runs[i]), 0) << i;
    created += cwd.Read("err" + std::to_string(i)).find("created the simulated notebook") != std::string::npos;
  }
  EXPECT_EQ(created, 1);
  EXPECT_EQ(RunProcess(PROBE_BIN, {"cmos-get", "0x40"}, cwd.path()).out, "ff\n");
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
  // The first 30 characters are the 8-digit offset, two spaces and seven bytes; CMOS byte 5 is the
  // sixth of them.
  auto dump = RunProcess(PCSIM_BIN, {"dump", m.string(), "cmos"}, cwd.path());
  EXPECT_EQ(dump.out.substr(0, 30), "00000000  00 00 00 00 00 07 00");
}

// Damaged and hostile machine directories: a clear message and status 112 from a tool, a
// message and status 1 from pcsim show; never a hang, a signal or an uncaught exception.
TEST_F(PlatformE2E, DamagedMachineGivesAMessageAndStatus112) {
  struct Case {
    const char* name;
    const char* preset;
    std::function<void(const fs::path&)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"truncated image", "bare-pc", [](const fs::path& m) { fs::resize_file(m / "cmos.bin", 3); }, "truncated"},
      {"profile linked to /dev/zero", "bare-pc",
       [](const fs::path& m) { pit_test::ReplaceWithLink(m / "profile.json", "/dev/zero"); }, "symbolic link"},
      {"profile is a FIFO", "bare-pc", [](const fs::path& m) { pit_test::ReplaceWithFifo(m / "profile.json"); },
       "not a regular file"},
      {"empty flash image, as the profile says", "pelm-int15",
       [](const fs::path& m) {
         fs::resize_file(m / "spi_flash.bin", 0);
         pit_test::EditProfile(m, [](nlohmann::json& p) { p["images"]["spi_flash"] = 0; });
       },
       "spi_flash.bin"},
      {"no flash image in the profile", "pelm-int15",
       [](const fs::path& m) {
         fs::remove(m / "spi_flash.bin");
         pit_test::EditProfile(m, [](nlohmann::json& p) { p["images"].erase("spi_flash"); });
       },
       "needs image spi_flash.bin"},
      {"clock past any machine's age", "bare-pc",
       [](const fs::path& m) { std::ofstream(m / "clock") << "18446744073709551615\n"; }, "clock is damaged"},
  };
  const fs::path m = cwd.path() / "board";
  for (const Case& c : cases) {
    fs::remove_all(m);
    ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", c.preset, m.string()}, cwd.path()).status, 0);
    c.damage(m);
    auto r = RunProcess(PROBE_BIN, {"cmos-get", "1"}, cwd.path(), "", {{host::kMachineVariable, m.string()}});
    EXPECT_EQ(r.status, host::kExitMachineError) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    auto shown = RunProcess(PCSIM_BIN, {"show", m.string()}, cwd.path());
    EXPECT_EQ(shown.status, 112) << c.name;  // the machine error, as in the tools
    EXPECT_NE(shown.err.find(c.message), std::string::npos) << c.name << ": " << shown.err;
  }
  auto missing = RunProcess(PROBE_BIN, {"cmos-get", "1"}, cwd.path(), "",
                            {{host::kMachineVariable, (cwd.path() / "none").string()}});
  EXPECT_EQ(missing.status, host::kExitMachineError);
  EXPECT_NE(missing.err.find("no machine directory"), std::string::npos);
}

// 200 runs at once, each setting its own bit of a CMOS byte it shares with seven others
// (a read-modify-write of the byte): every run succeeds and every bit is kept.
TEST_F(PlatformE2E, TwoHundredWritersOfDistinctItemsOnOneMachineAllKeepTheirValues) {
  const fs::path m = cwd.path() / "board";
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "bare-pc", m.string()}, cwd.path()).status, 0);
  // All the runs queue for one machine, so the wait bound is raised from the usual 30 seconds to
  // 110; otherwise late runs could give up on a slow host.
  const std::map<std::string, std::string> env{{host::kMachineVariable, m.string()},
                                               {host::kMachineWaitVariable, "110"}};
  constexpr int kWriters = 200;
  constexpr int kFirstByte = 0x40;
  std::vector<int> writers;
  // Run 13, for example, sets bit 5 of byte 0x41. The 200 runs fill 25 bytes, 0x40 to 0x58.
  for (int i = 0; i < kWriters; ++i)
    writers.push_back(pit_test::StartProcess(
        PROBE_BIN, {"cmos-setbit", std::to_string(kFirstByte + i / 8), std::to_string(i % 8)}, cwd.path(), env));
  int succeeded = 0;
  for (int pid : writers) succeeded += pit_test::WaitProcess(pid) == 0;
  EXPECT_EQ(succeeded, kWriters);
  const std::vector<uint8_t> cmos = pit_test::StoredImage(m, "cmos");
  // An update lost between two runs would show here as a zero bit.
  for (int byte = 0; byte < kWriters / 8; ++byte) EXPECT_EQ(cmos.at(kFirstByte + byte), 0xFF) << byte;
  EXPECT_EQ(fs::file_size(m / "cmos.bin"), 128u);
}

// Holds a machine as another run would, through a lock of its own.
struct HeldMachine {
  // flock belongs to the open file description, so this separate open competes with other runs for
  // the same directory. LOCK_EX blocks until the machine is free.
  explicit HeldMachine(const fs::path& m) : fd(::open(m.c_str(), O_RDONLY | O_DIRECTORY)) { ::flock(fd, LOCK_EX); }
  ~HeldMachine() { ::close(fd); }
  // LOCK_UN drops the lock even while a duplicate of the descriptor is open in another process,
  // which closing this one would not do.
  void Release() { ::flock(fd, LOCK_UN); }
  int fd;
};

TEST_F(PlatformE2E, ARunWaitsForAMachineInUseSayingSoOnceAndGivesUpAfterTheBound) {
  const fs::path m = cwd.path() / "board";
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "bare-pc", m.string()}, cwd.path()).status, 0);
  std::map<std::string, std::string> env{{host::kMachineVariable, m.string()}};
  HeldMachine held(m);
  const fs::path err = cwd.path() / "err.txt";
  const int pid = pit_test::StartProcess(PROBE_BIN, {"cmos-set", "5", "9"}, cwd.path(), env, err);
  for (int i = 0; i < 1000 && pit_test::TempDir::ReadPath(err).empty(); ++i) std::this_thread::sleep_for(10ms);
  held.Release();
  EXPECT_EQ(pit_test::WaitProcess(pid), 0);
  EXPECT_EQ(pit_test::TempDir::ReadPath(err),
            "pit_probe: machine " + m.string() + " is in use by another run; waiting up to 30 seconds\n");
  EXPECT_EQ(RunProcess(PROBE_BIN, {"cmos-get", "5"}, cwd.path(), "", env).out, "09\n");

  HeldMachine again(m);
  env[host::kMachineWaitVariable] = "1";
  auto gave_up = RunProcess(PROBE_BIN, {"cmos-get", "5"}, cwd.path(), "", env);
  EXPECT_EQ(gave_up.status, host::kExitMachineError);
  EXPECT_EQ(gave_up.err, "pit_probe: machine " + m.string() + " is in use by another run; waiting up to 1 second\n"
                         "pit_probe: machine " + m.string() + ": another run is still using the machine after 1 second\n");
  // pcsim show and dump wait as the tools do.
  for (const char* command : {"show", "dump"}) {
    std::vector<std::string> args = {command, m.string()};
    if (std::string(command) == "dump") args.push_back("cmos");
    auto inspected = RunProcess(PCSIM_BIN, args, cwd.path(), "", env);
    EXPECT_EQ(inspected.status, 112) << command;
    EXPECT_EQ(inspected.err, "pcsim: machine " + m.string() + " is in use by another run; waiting up to 1 second\n"
                             "pcsim: " + m.string() + ": another run is still using the machine after 1 second\n")
        << command;
  }
  env[host::kMachineWaitVariable] = "soon";
  auto unclear = RunProcess(PROBE_BIN, {"cmos-get", "5"}, cwd.path(), "", env);
  EXPECT_EQ(unclear.status, host::kExitMachineError);
  EXPECT_NE(unclear.err.find("PCSIM_MACHINE_WAIT must be a number of seconds"), std::string::npos) << unclear.err;
}

TEST_F(PlatformE2E, AKilledWriterNeverLeavesABrokenImageNorLosesACommit) {
  const fs::path m = cwd.path() / "board";
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "bare-pc", m.string()}, cwd.path()).status, 0);
  const std::map<std::string, std::string> env{{host::kMachineVariable, m.string()}};
  // The fixed seed repeats the same delays in each test run, though where a kill lands still
  // depends on scheduling.
  std::mt19937 random(14);
  // Delays from 0 to 3 ms spread the kills over different stages of a run, including after its
  // end.
  std::uniform_int_distribution<int> delay_us(0, 3000);
  int killed = 0;
  int stored = 0;  // the value the last finished run stored
  for (int trial = 1; trial <= 100; ++trial) {
    const int pid = pit_test::StartProcess(PROBE_BIN, {"cmos-set", "0x30", std::to_string(trial)}, cwd.path(), env);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(pid, SIGKILL);
    // Death by SIGKILL is reported as 137. A run that finished before the signal gives another
    // status and is held to the stricter check below.
    const bool was_killed = pit_test::WaitProcess(pid) == 128 + SIGKILL;
    killed += was_killed;
    ASSERT_EQ(fs::file_size(m / "cmos.bin"), 128u) << trial;
    const auto get = RunProcess(PROBE_BIN, {"cmos-get", "0x30"}, cwd.path(), "", env);
    ASSERT_EQ(get.status, 0) << trial << ": " << get.err;
    // The probe prints hex while the trial number was passed in decimal: trial 100 reads back as
    // 64, which is 100 again. Trials stop at 100, so each value fits in one byte.
    const int value = std::stoi(get.out, nullptr, 16);
    // A killed run may have stored its value or not, but nothing in between: if trial 41 is killed
    // after 40 was stored, only 40 or 41 is accepted.
    if (was_killed) EXPECT_TRUE(value == stored || value == trial) << trial;
    else EXPECT_EQ(value, trial);
    // The value read back becomes the baseline, since after a kill only the machine tells which of
    // the two was kept.
    stored = value;
  }
  EXPECT_GT(killed, 0);  // some kills landed before their run ended
}

// Another program truncates an image while the run has it mapped, ignoring the machine's
// lock (": > cmos.bin"): a clear message and status 112, never SIGBUS.
TEST_F(PlatformE2E, AnImageTruncatedDuringTheRunGivesAMessageAndStatus112) {
  const fs::path m = cwd.path() / "board";
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "bare-pc", m.string()}, cwd.path()).status, 0);
  auto r = RunProcess(PROBE_BIN, {"cut-image-then-get", "cmos", "1"}, cwd.path(), "",
                      {{host::kMachineVariable, m.string()}});
  EXPECT_EQ(r.status, host::kExitMachineError);
  EXPECT_EQ(r.err, "pit_probe: machine " + m.string() +
                       ": cmos.bin changed while this run had it open (another program truncated or rewrote "
                       "it); nothing more is stored\n");
}

TEST_F(PlatformE2E, AnExportReplacesItsFileInsteadOfWritingThroughALink) {
  const fs::path m = cwd.path() / "board";
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "veltor7", m.string()}, cwd.path()).status, 0);
  cwd.Write("victim", "keep");
  fs::create_symlink(cwd.path() / "victim", cwd.path() / "flash.bin");
  auto exported = RunProcess(PCSIM_BIN, {"export-flash", m.string(), (cwd.path() / "flash.bin").string()}, cwd.path());
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(cwd.Read("victim"), "keep");
  // symlink_status looks at the name itself; a plain is_regular_file on the path would follow a
  // surviving link and pass.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(cwd.path() / "flash.bin")));
  EXPECT_EQ(fs::file_size(cwd.path() / "flash.bin"), 8u << 20);
}

TEST_F(PlatformE2E, ScriptedKeysAreBytesAndTheirEndIsBounded) {
  // Extended keys arrive as 0 and the scan code; a line feed is Enter.
  auto r = RunProcess(PROBE_BIN, {"keys"}, cwd.path(), std::string("a\n\0\x51q", 5));
  EXPECT_EQ(r.status, 0);
  // 61 is the letter a, and the line feed arrives as 0d. The q ends the probe without being
  // printed. The input is built with an explicit length of 5 because it contains a zero byte.
  EXPECT_EQ(r.out, "61 0d 00 51 ");
  // A tool that ends on Esc ends normally when the input runs out.
  auto esc = RunProcess(PROBE_BIN, {"until-esc"}, cwd.path(), "xyz");
  // The input holds no Esc, so the one that ends this run must come from the exhausted input.
  EXPECT_EQ(esc.status, 0);
  EXPECT_EQ(esc.out, "done\n");
  // A tool that keeps waiting ends with the fixed status and a message.
  auto stuck = RunProcess(PROBE_BIN, {"keys"}, cwd.path(), "");
  EXPECT_EQ(stuck.status, host::kExitInputEnded);
  EXPECT_NE(stuck.err.find("scripted input ended"), std::string::npos);
  // Builds the expected output from the limit constant, so the test follows a change of that
  // limit.
  std::string escs;
  for (int i = 0; i < host::kEscReadsAfterEnd; ++i) escs += "1b ";
  EXPECT_EQ(stuck.out, escs);  // the Esc reads it was given before the run ended
}

TEST_F(PlatformE2E, PcsimListsPresetsAndHelps) {
  auto presets = RunProcess(PCSIM_BIN, {"presets"}, cwd.path());
  EXPECT_EQ(presets.status, 0);
  EXPECT_NE(presets.out.find("bare-pc"), std::string::npos);
  EXPECT_EQ(RunProcess(PCSIM_BIN, {"--help"}, cwd.path()).status, 0);
  // An unknown preset must fail, but the exact status is left open.
  EXPECT_NE(RunProcess(PCSIM_BIN, {"new", "nope", (cwd.path() / "x").string()}, cwd.path()).status, 0);
}

}  // namespace
