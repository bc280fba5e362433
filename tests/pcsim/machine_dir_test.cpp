#include "pcsim/machine_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pcsim/devices/cmos.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using pcsim::MachineError;

struct MachineDirFixture : ::testing::Test {
  pit_test::TempDir tmp;
  fs::path dir = tmp.path() / "m";
  void SetUp() override { pcsim::CreateMachineDirectory(dir, "bare-pc"); }
  void SetCmos(pcsim::Machine& m, uint8_t index, uint8_t value) {
    m.Out8(0x70, index);
    m.Out8(0x71, value);
  }
  uint8_t CmosOnDisk(uint8_t index) {
    std::ifstream in(dir / "cmos.bin", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    return static_cast<uint8_t>(bytes.at(index));
  }
};

TEST_F(MachineDirFixture, CommittedBytesSurviveReopening) {
  {
    auto m = pcsim::OpenMachine(dir);
    SetCmos(*m, 0x20, 0xAB);
  }
  EXPECT_EQ(CmosOnDisk(0x20), 0xAB);  // on disk at the moment of the commit
  auto again = pcsim::OpenMachine(dir);
  again->Out8(0x70, 0x20);
  EXPECT_EQ(again->In8(0x71), 0xAB);
}

TEST_F(MachineDirFixture, InterruptedCommitLeavesThePreviousImage) {
  auto m = pcsim::OpenMachine(dir);
  SetCmos(*m, 1, 0x11);
  m->storage().InterruptNextCommitForTest();
  SetCmos(*m, 1, 0x22);  // killed between the temporary file and the rename
  EXPECT_TRUE(fs::exists(dir / "cmos.bin.tmp"));
  EXPECT_EQ(CmosOnDisk(1), 0x11);
  auto reopened = pcsim::OpenMachine(dir);  // the leftover temporary file is not read
  reopened->Out8(0x70, 1);
  EXPECT_EQ(reopened->In8(0x71), 0x11);
  SetCmos(*reopened, 1, 0x33);
  EXPECT_EQ(CmosOnDisk(1), 0x33);
}

TEST_F(MachineDirFixture, DamagedDirectoriesGiveClearErrors) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no profile", [](const fs::path& d) { fs::remove(d / "profile.json"); }, "no profile.json"},
      {"not JSON", [](const fs::path& d) { std::ofstream(d / "profile.json") << "{\"format\":"; },
       "not valid JSON"},
      {"no board", [](const fs::path& d) { std::ofstream(d / "profile.json") << R"({"format":1})"; },
       "missing \"board\""},
      {"unknown board",
       [](const fs::path& d) { std::ofstream(d / "profile.json") << R"({"format":1,"board":"x"})"; },
       "unknown board"},
      {"wrong format",
       [](const fs::path& d) { std::ofstream(d / "profile.json") << R"({"format":7,"board":"pc"})"; },
       "format must be 1"},
      {"bad image size",
       [](const fs::path& d) {
         std::ofstream(d / "profile.json") << R"({"format":1,"board":"pc","images":{"cmos":"big"}})";
       },
       "images.cmos"},
      {"image missing", [](const fs::path& d) { fs::remove(d / "cmos.bin"); }, "cmos.bin is missing"},
      {"image truncated", [](const fs::path& d) { fs::resize_file(d / "cmos.bin", 100); },
       "truncated"},
      {"option of wrong type",
       [](const fs::path& d) {
         std::ofstream(d / "profile.json")
             << R"({"format":1,"board":"pc","firmware":{"extended_memory_bytes":"x"},"images":{"cmos":128}})";
       },
       "wrong type"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir);
    pcsim::CreateMachineDirectory(dir, "bare-pc");
    c.damage(dir);
    try {
      pcsim::OpenMachine(dir);
      ADD_FAILURE() << c.name << ": opened";
    } catch (const MachineError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
  EXPECT_THROW(pcsim::OpenMachine(tmp.path() / "none"), MachineError);
}

TEST_F(MachineDirFixture, CreatingRefusesUnknownPresetsAndUsedDirectories) {
  EXPECT_THROW(pcsim::CreateMachineDirectory(tmp.path() / "n", "no-such-preset"), MachineError);
  EXPECT_THROW(pcsim::CreateMachineDirectory(dir, "bare-pc"), MachineError);
}

TEST(Presets, EveryPresetBuildsAndShows) {
  for (const pcsim::BoardFamily& family : pcsim::BoardFamilies())
    for (const pcsim::Preset& preset : family.presets) {
      auto m = pcsim::MachineFromPreset(preset.name);
      EXPECT_EQ(m->profile().board, family.board) << preset.name;
      EXPECT_FALSE(preset.description.empty()) << preset.name;
      std::ostringstream shown;
      if (family.show) family.show(*m, shown);
    }
}

}  // namespace
