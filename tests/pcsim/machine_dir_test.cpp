#include "pcsim/machine_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "pcsim/commit_journal.h"
#include "pcsim/devices/cmos.h"
#include "pcsim/inspect.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pcsim::MachineError;
using nlohmann::json;

// Port 70h selects the cell that port 71h then reaches, so the index has to go out first.
void SetCmos(pcsim::Machine& m, uint8_t index, uint8_t value) {
  m.Out8(0x70, index);
  m.Out8(0x71, value);
}

// Selects the cell again instead of relying on an earlier selection, so reads and writes can be
// mixed in any order.
uint8_t GetCmos(pcsim::Machine& m, uint8_t index) {
  m.Out8(0x70, index);
  return m.In8(0x71);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The stream is a temporary that closes at the end of this statement, so the bytes are in the
  // file before the caller opens the machine.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The image and its size in the profile, as a profile that says so has them.
void ResizeImage(const fs::path& machine, const std::string& image, uint64_t size) {
  fs::resize_file(machine / (image + ".bin"), size);  // sparse
  pit_test::EditProfile(machine, [&](json& p) { p["images"][image] = size; });
}

// What opening the machine throws, or "" when it opens.
std::string OpenFailure(const fs::path& dir, const pcsim::MachineOpening& how = {}) {
  // A machine that opens is dropped at once, which leaves the directory free for the next call.
  // Exceptions other than MachineError pass through and fail the test, so a stray library error
  // does not count as a clear refusal.
  try {
    pcsim::OpenMachine(dir, how);
    return "";
  } catch (const MachineError& e) {
    return e.what();
  }
}

// The order of the members matters: dir is computed from tmp, so tmp has to be constructed first.
struct MachineDirFixture : ::testing::Test {
  pit_test::TempDir tmp;
  fs::path dir = tmp.path() / "m";
  void SetUp() override { pcsim::CreateMachineDirectory(dir, "bare-pc"); }
};

TEST_F(MachineDirFixture, CommitsAreStoredAtOnceAndSurviveReopening) {
  {
    auto m = pcsim::OpenMachine(dir);
    SetCmos(*m, 0x20, 0xAB);
    EXPECT_EQ(pit_test::StoredImage(dir, pcsim::kCmosImage).at(0x20), 0xAB);  // at the commit
  }
  auto again = pcsim::OpenMachine(dir);
  EXPECT_EQ(GetCmos(*again, 0x20), 0xAB);
}

// Missing, damaged and hostile machine directories: each gives its clear reason, none
// crashes, hangs, exhausts memory or reaches a file outside the directory.
TEST_F(MachineDirFixture, DamagedAndHostileDirectoriesGiveClearErrors) {
  struct Case {
    const char* name;
    const char* preset;
    std::function<void(const fs::path&)> damage;
    const char* message;
  };
  const fs::path outside = tmp.path() / "outside.bin";
  WriteFile(outside, std::string(128, 'x'));
  const std::vector<Case> cases = {
      {"no profile", "bare-pc", [](const fs::path& d) { fs::remove(d / "profile.json"); }, "no profile.json"},
      {"not JSON", "bare-pc", [](const fs::path& d) { WriteFile(d / "profile.json", "{\"format\":"); },
       "not valid JSON"},
      {"no board", "bare-pc", [](const fs::path& d) { WriteFile(d / "profile.json", R"({"format":1})"); },
       "missing \"board\""},
      {"unknown board", "bare-pc",
       [](const fs::path& d) { WriteFile(d / "profile.json", R"({"format":1,"board":"x"})"); }, "unknown board"},
      {"wrong format", "bare-pc",
       [](const fs::path& d) { WriteFile(d / "profile.json", R"({"format":7,"board":"pc"})"); },
       "format must be 1"},
      {"bad image size", "bare-pc",
       [](const fs::path& d) { pit_test::EditProfile(d, [](json& p) { p["images"]["cmos"] = "big"; }); }, "images.cmos"},
      {"image missing", "bare-pc", [](const fs::path& d) { fs::remove(d / "cmos.bin"); }, "cmos.bin is missing"},
      {"image name with a control character", "bare-pc",
       [](const fs::path& d) { pit_test::EditProfile(d, [](json& p) { p["images"]["a\x1b[2Jb"] = 8; }); },
       "image name \"a\\x1b[2Jb\" is not a plain name"},
      {"image truncated", "bare-pc", [](const fs::path& d) { fs::resize_file(d / "cmos.bin", 100); },
       "truncated"},
      {"option of wrong type", "bare-pc",
       [](const fs::path& d) { pit_test::EditProfile(d, [](json& p) { p["firmware"]["extended_memory_bytes"] = "x"; }); },
       "wrong type"},
      {"profile linked to /dev/zero", "bare-pc",
       [](const fs::path& d) { pit_test::ReplaceWithLink(d / "profile.json", "/dev/zero"); },
       "profile.json is a symbolic link"},
      {"profile is a FIFO", "bare-pc", [](const fs::path& d) { pit_test::ReplaceWithFifo(d / "profile.json"); },
       "profile.json is not a regular file"},
      {"profile of two megabytes", "bare-pc",
       [](const fs::path& d) { WriteFile(d / "profile.json", std::string(2 << 20, ' ')); }, "more than the"},
      {"image linked to a file outside", "bare-pc",
       [&](const fs::path& d) { pit_test::ReplaceWithLink(d / "cmos.bin", outside); }, "cmos.bin is a symbolic link"},
      {"image is a directory", "bare-pc",
       [](const fs::path& d) {
         fs::remove(d / "cmos.bin");
         fs::create_directory(d / "cmos.bin");
       },
       "cmos.bin is not a regular file"},
      {"image of 64 GiB, as the profile says", "bare-pc",
       [](const fs::path& d) {
         fs::resize_file(d / "cmos.bin", uint64_t{64} << 30);  // sparse
         pit_test::EditProfile(d, [](json& p) { p["images"]["cmos"] = uint64_t{64} << 30; });
       },
       "more than any simulated part holds"},
      {"empty CMOS image, as the profile says", "bare-pc",
       [](const fs::path& d) {
         fs::resize_file(d / "cmos.bin", 0);
         pit_test::EditProfile(d, [](json& p) { p["images"]["cmos"] = 0; });
       },
       "cmos.bin has 0 bytes; the pc board's has 128"},
      // Every image the board needs, each of the one size its part has.
      {"empty flash image, as the profile says", "pelm-int15",
       [](const fs::path& d) { ResizeImage(d, "spi_flash", 0); },
       "spi_flash.bin has 0 bytes; the pelm board's has 1048576"},
      {"flash image of 1 MiB and 4 KiB, as the profile says", "pelm-int15",
       [](const fs::path& d) { ResizeImage(d, "spi_flash", (1 << 20) + 4096); },
       "spi_flash.bin has 1052672 bytes; the pelm board's has 1048576"},
      {"flash image of 64 MiB, as the profile says", "pelm-ec",
       [](const fs::path& d) { ResizeImage(d, "spi_flash", uint64_t{64} << 20); },
       "spi_flash.bin has 67108864 bytes; the pelm board's has 1048576"},
      {"no flash image in the profile", "pelm-int15",
       [](const fs::path& d) {
         fs::remove(d / "spi_flash.bin");
         pit_test::EditProfile(d, [](json& p) { p["images"].erase("spi_flash"); });
       },
       "the pelm board needs image spi_flash.bin (1048576 bytes); the profile lists none"},
      {"no ME region image in the profile", "veltor7",
       [](const fs::path& d) {
         fs::remove(d / "flash_me.bin");
         pit_test::EditProfile(d, [](json& p) { p["images"].erase("flash_me"); });
       },
       "the veltor7 board needs image flash_me.bin"},
      {"DMI pool of 100 bytes, as the profile says", "nk-dmi-group6",
       [](const fs::path& d) { ResizeImage(d, "smbios-pool", 100); },
       "smbios-pool.bin has 100 bytes; the nk-dmi board's has 4096 to 131072 in whole 4096-byte blocks"},
      {"journal linked to a file outside", "bare-pc",
       [&](const fs::path& d) { pit_test::ReplaceWithLink(d / pcsim::kJournalFileName, outside); },
       "commit.journal is a symbolic link"},
      {"journal with a commit outside its image", "bare-pc",
       [](const fs::path& d) {
         const std::vector<uint8_t> r = pcsim::EncodeJournalRecord("cmos", 120, std::vector<uint8_t>(16, 1));
         WriteFile(d / pcsim::kJournalFileName, std::string(r.begin(), r.end()));
       },
       "commit.journal is damaged"},
      // The erased runs of an image: whole pages, in order, none touching another.
      {"erased runs that are no object", "pelm-int15",
       [](const fs::path& d) { pit_test::EditProfile(d, [](json& p) { p["erased"] = 3; }); },
       "\"erased\" must be an object"},
      {"an erased run that is no pair", "pelm-int15",
       [](const fs::path& d) { pit_test::EditProfile(d, [](json& p) { p["erased"]["spi_flash"] = {{0, 4096, 1}}; }); },
       "erased.spi_flash must be a list of [offset, length] pairs"},
      {"an erased run of part of a page", "pelm-int15",
       [](const fs::path& d) { pit_test::EditProfile(d, [](json& p) { p["erased"]["spi_flash"] = {{0, 100}}; }); },
       "erased.spi_flash: a run of whole 4096-byte pages is needed"},
      {"erased runs out of order", "pelm-int15",
       [](const fs::path& d) {
         pit_test::EditProfile(d, [](json& p) { p["erased"]["spi_flash"] = {{8192, 4096}, {0, 4096}}; });
       },
       "erased.spi_flash: the runs must be in order, none touching another"},
      {"clock that is no number", "bare-pc", [](const fs::path& d) { WriteFile(d / pcsim::kClockFileName, "soon\n"); },
       "clock is damaged"},
      {"clock at the largest 64-bit number", "bare-pc",
       [](const fs::path& d) { WriteFile(d / pcsim::kClockFileName, "18446744073709551615\n"); },
       "clock is damaged: 18446744073709551615 ns is more than 3155760000000000000 (a hundred years)"},
      {"extended memory of 4 GiB", "bare-pc",
       [](const fs::path& d) {
         pit_test::EditProfile(d, [](json& p) { p["firmware"]["extended_memory_bytes"] = uint64_t{4} << 30; });
       },
       "extended_memory_bytes must be a number from 0 to 3757047808"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir);
    pcsim::CreateMachineDirectory(dir, c.preset);
    c.damage(dir);
    const std::string failure = OpenFailure(dir);
    EXPECT_NE(failure.find(c.message), std::string::npos) << c.name << ": " << failure;
  }
  EXPECT_EQ(tmp.Read("outside.bin"), std::string(128, 'x'));
  EXPECT_NE(OpenFailure(tmp.path() / "none").find("no machine directory"), std::string::npos);
}

TEST_F(MachineDirFixture, CommitsNeverWriteThroughALinkPlantedAtATemporaryName) {
  const fs::path victim = tmp.path() / "victim";
  WriteFile(victim, "keep");
  // The name every run once used, and the next names this process would give.
  fs::create_symlink(victim, dir / "cmos.bin.tmp");
  for (int n = 0; n < 64; ++n)
    fs::create_symlink(victim, dir / ("cmos.bin." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp"));
  {
    auto m = pcsim::OpenMachine(dir);
    // A single write would not be enough: the count is high so that the image file itself gets
    // replaced and the temporary names come into use, not just the journal.
    for (int i = 0; i < 3000; ++i) SetCmos(*m, 0x30, static_cast<uint8_t>(i));  // the journal is written out
  }
  EXPECT_EQ(tmp.Read("victim"), "keep");
  // symlink_status does not follow links, so this fails if one of the planted links was renamed
  // into the place of the image.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "cmos.bin")));
  // The last value is 2999 mod 256 = 183, as the loop casts its counter to a byte.
  EXPECT_EQ(GetCmos(*pcsim::OpenMachine(dir), 0x30), static_cast<uint8_t>(2999));
}

TEST_F(MachineDirFixture, AKilledFoldsTemporaryFileGoesWithTheNextFoldNotWithAReadingRun) {
  const fs::path leftover = dir / "cmos.bin.99999-0.tmp";
  WriteFile(leftover, "half an image");
  {
    auto m = pcsim::OpenMachine(dir);
    GetCmos(*m, 0x30);
    SetCmos(*m, 0x30, 1);  // one journal record: no fold
  }
  EXPECT_TRUE(fs::exists(leftover));
  {
    auto m = pcsim::OpenMachine(dir);
    for (int i = 0; i < 3000; ++i) SetCmos(*m, 0x30, static_cast<uint8_t>(i));
  }
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_EQ(GetCmos(*pcsim::OpenMachine(dir), 0x30), static_cast<uint8_t>(2999));
}

TEST_F(MachineDirFixture, ARunWaitsForTheMachineAnotherHoldsAndGivesUpAfterTheBound) {
  // Another process's hold, as flock sees it: a lock through a descriptor of its own.
  const int held = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  int notices = 0;
  pcsim::MachineOpening how;
  // The first member bounds the wait, the second is called when the opening finds that it has to
  // wait.
  how.wait = {300ms, [&] { ++notices; }};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(OpenFailure(dir, how), "another run is still using the machine after 300 ms");
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  // One notice for the whole wait, not one for each attempt at the lock.
  EXPECT_EQ(notices, 1);

  std::thread release([&] {
    std::this_thread::sleep_for(100ms);
    ::flock(held, LOCK_UN);
  });
  // The lock is released after about 100 ms; the bound is far longer so that a slow test machine
  // does not turn this into a timeout.
  how.wait.bound = 10s;
  notices = 0;
  EXPECT_EQ(OpenFailure(dir, how), "");
  EXPECT_EQ(notices, 1);
  // The thread uses the descriptor, so it must finish before the descriptor is closed.
  release.join();
  ::close(held);
}

TEST_F(MachineDirFixture, AMachineOpenInThisProcessIsRefusedAtOnce) {
  // The machine stays alive through the next call. Waiting would be pointless here, because the
  // holder is the same thread that would wait.
  auto m = pcsim::OpenMachine(dir);
  EXPECT_EQ(OpenFailure(dir), "this process has the machine open already");
}

TEST_F(MachineDirFixture, CreatingRefusesUnknownPresetsAndUsedDirectories) {
  // The directory does not exist yet, so the preset name is the sole cause here; in the next line
  // the preset is good and the directory is the cause.
  EXPECT_THROW(pcsim::CreateMachineDirectory(tmp.path() / "n", "no-such-preset"), MachineError);
  EXPECT_THROW(pcsim::CreateMachineDirectory(dir, "bare-pc"), MachineError);
}

TEST_F(MachineDirFixture, AToolsDefaultMachineIsMadeUnlessTheDirectoryHoldsSomethingElse) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    bool created;
  };
  const Case cases[] = {
      {"missing", [](const fs::path& d) { fs::remove_all(d); }, true},
      {"empty",
       [](const fs::path& d) {
         fs::remove_all(d);
         fs::create_directory(d);
       },
       true},
      {"a creation a killed run left", [](const fs::path& d) { fs::remove(d / "profile.json"); }, true},
      {"a machine", [](const fs::path&) {}, false},
  };
  // The directory holds a complete machine before prepare runs, so each case differs from a usable
  // one just by what prepare takes away.
  for (const Case& c : cases) {
    fs::remove_all(dir);
    pcsim::CreateMachineDirectory(dir, "bare-pc");
    c.prepare(dir);
    bool created = false;
    pcsim::MachineOpening how;
    how.create_preset = "bare-pc";
    // The callback must run when a machine was made and stay silent when an existing one was
    // opened; success alone would not tell the two apart.
    how.created = [&] { created = true; };
    EXPECT_EQ(OpenFailure(dir, how), "") << c.name;
    EXPECT_EQ(created, c.created) << c.name;
  }
  WriteFile(dir / "notes.txt", "mine");  // not a machine, and not an unfinished one
  fs::remove(dir / "profile.json");
  // This directory differs from the one left by a killed creation by notes.txt alone. That one
  // foreign file must be enough to stop the preset from being laid over it, even though
  // create_preset is set.
  pcsim::MachineOpening how;
  how.create_preset = "bare-pc";
  EXPECT_NE(OpenFailure(dir, how).find("no profile.json"), std::string::npos);
}

TEST_F(MachineDirFixture, TheClockGoesOnFromRunToRun) {
  {
    auto m = pcsim::OpenMachine(dir);
    m->StartRun();
    EXPECT_EQ(m->ClockMs(), 0u);  // a new machine
    m->WaitMs(1500);
    m->EndRun();
  }
  auto m = pcsim::OpenMachine(dir);
  m->StartRun();
  // The 1500 ms waited in the first run plus one gap between runs; the gap is in nanoseconds,
  // hence the division.
  EXPECT_EQ(m->ClockMs(), 1500u + pcsim::kTimeBetweenRunsNs / 1'000'000);
  m->StartRun();  // the next run on the same machine
  // The product is formed before the division, so two whole gaps are added. A second StartRun on
  // the same object moves the clock on just as reopening does.
  EXPECT_EQ(m->ClockMs(), 1500u + 2 * pcsim::kTimeBetweenRunsNs / 1'000'000);
}

TEST(Presets, EveryPresetBuildsAndShows) {
  for (const pcsim::BoardFamily& family : pcsim::BoardFamilies()) {
    EXPECT_EQ(pcsim::FindFamily(family.board), &family) << family.board;  // the registry's name is the family's
    for (const pcsim::Preset& preset : family.presets()) {
      auto m = pcsim::MachineFromPreset(preset.name);
      EXPECT_EQ(m->profile().board, family.board) << preset.name;
      EXPECT_FALSE(preset.description.empty()) << preset.name;
      std::ostringstream shown;
      if (family.show) family.show(*m, shown);
    }
  }
}

// Texts of a profile are outside input: control characters in them reach a terminal only
// escaped (an ESC sequence could clear it, retitle it or worse). Every text option that a
// board takes with such a value is shown escaped too.
TEST(Presets, ShowEscapesControlCharactersOfTheProfile) {
  // U+009B is the one-character CSI of some terminals.
  const std::string hostile = "A\x1b]0;owned\x07\x1b[2J\r\x7f\xc2\x9b" "B";
  const auto has_control = [](const std::string& text) {
    for (const unsigned char c : text)
      if ((c < 0x20 && c != '\n') || c >= 0x7f) return true;
    return false;
  };
  for (const pcsim::BoardFamily& family : pcsim::BoardFamilies()) {
    std::vector<std::string> options = {""};  // the description alone first
    for (const pcsim::BoardOption& o : family.options)
      if (const auto* text = std::get_if<const pcsim::TextOption*>(&o)) options.push_back((*text)->name);
    for (const std::string& option : options) {
      SCOPED_TRACE(family.board + " " + option);
      pcsim::MachineSetup setup = pcsim::PresetSetup(family.presets().front().name);
      setup.profile.description = hostile;
      setup.profile.preset = hostile;
      if (!option.empty()) setup.profile.firmware[option] = hostile;
      std::unique_ptr<pcsim::Machine> m;
      try {
        m = pcsim::BuildMachine(std::move(setup), {});
      } catch (const MachineError&) {
        continue;  // the board refuses such a value
      }
      std::ostringstream shown;
      pcsim::ShowMachine(*m, shown);
      pcsim::ShowOptions(family.options, m->profile(), shown);
      EXPECT_FALSE(has_control(shown.str())) << shown.str();
      EXPECT_NE(shown.str().find("A\\x1b]0;owned\\x07\\x1b[2J\\x0d\\x7f\\xc2\\x9bB"), std::string::npos) << shown.str();
    }
  }
}

}  // namespace
