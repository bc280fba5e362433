// Platform identification on the simulated PELM boards: every preset is known by its
// SMBIOS baseboard name (or EC RAM), gets its row's flash address and the class of its
// stored revision.
#include "pelm/bios_path.h"
#include "pelm/smbios_reader.h"
#include "pelm/image.h"
#include "pelm/platform_class.h"
#include "pelm/platform_id.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "pcsim/board.h"
#include "pcsim/boards/pelm_board.h"
#include "pcsim/firmware/block_move.h"
#include "pcsim/firmware/smbios.h"
#include "pcsim/machine_dir.h"
#include "tests/support/tool_run.h"

namespace {

std::unique_ptr<pcsim::Machine> Machine(const std::string& preset,
                                        const nlohmann::json& options = {}) {
  pcsim::MachineSetup setup = pcsim::FindPreset(preset)->make();
  for (const auto& [name, value] : options.items()) setup.profile.firmware[name] = value;
  return pcsim::BuildMachine(std::move(setup), {});
}

struct Identified {
  explicit Identified(const std::string& preset, const nlohmann::json& options = {})
      : run(Machine(preset, options)), s(run.platform()) {
    pelm::vIdentifyPlatform(s);
    pelm::vClearSPIBuffer(s);
    if (s.items.bCheckPlatform != pelm::kUnknownPlatformClass)
      result = pelm::vCheckPlatformRevisionFun(s);
  }
  pit_test::ToolRun run;
  pelm::PelmState s;
  int result = -1;
};

TEST(PlatformIdentification, EveryPresetIsKnownWithItsAddressAndClass) {
  struct Case {
    const char* preset;
    uint16_t id;
    const char* name;
    uint8_t addr2;
    uint8_t lan;
    bool int15;
    int result;
    int platformClass;
  };
  const Case cases[] = {
      {"pelm-int15", 0x3111, "Sorel", 0x01, 0x20, true, 4, 4},
      {"pelm-ec", 0x30A1, "Tamsk", 0x01, 0xE2, false, 3, 2},
      {"pelm-tamsk", 0x30A3, "Tamsk", 0x01, 0xE2, true, 1, 1},
      {"pelm-sorel", 0x3113, "Sorel", 0x01, 0x20, false, 1, 1},
      {"pelm-quorin", 0x3200, "Quorin", 0x01, 0xE0, true, 4, 4},
      {"pelm-zenda", 0x3300, "Zenda", 0x01, 0x20, true, 4, 4},
      {"pelm-pirra", 0x3424, "Pirra", 0x01, 0x20, true, 4, 4},
      {"pelm-morka", 0x3513, "Morka", 0x01, 0x20, true, 4, 4},
      {"pelm-telsi", 0x3610, "Telsi", 0x00, 0xE0, true, 4, 4},
      {"pelm-varno", 0x3712, "Varno", 0x00, 0xE0, false, 4, 4},
      {"pelm-melvarro", 0x3801, "Mel Varro", 0x0B, 0x00, true, 2, 0},
      {"pelm-melvarro-110", 0x3802, "Mel Varro", 0x0B, 0x00, false, 3, 3},
      {"pelm-k417", 0x3802, "K417", 0x0B, 0x00, false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    Identified got(c.preset);
    EXPECT_EQ(got.s.wPlatformID, c.id);
    EXPECT_STREQ(got.s.wPlatformName, c.name);
    EXPECT_EQ(got.s.Addr2, c.addr2);
    EXPECT_EQ(got.s.Addr1, 0);
    EXPECT_EQ(got.s.Addr0, 0);
    EXPECT_EQ(got.s.bLanRootPort, c.lan);
    EXPECT_EQ(got.s.int15Support, c.int15 ? 1 : 0);
    EXPECT_EQ(got.s.bMelVarroPlatform, c.id == 0x3801 || c.id == 0x3802);
    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(got.s.revisionErrflag, c.result);
    EXPECT_EQ(got.s.wPlatformRevision, c.result);
    EXPECT_EQ(got.s.items.bCheckPlatform, c.platformClass);
  }
}

TEST(PlatformIdentification, EveryIdOfTheTableFromItsBaseboardName) {
  pcsim::Machine m(pcsim::Profile{}, pcsim::Storage());
  pcsim::InstallBlockMove(m);
  int known = 0;
  for (const pelm::PlatformRow& row : pelm::kPlatformTable)
    for (const pelm::PlatformRun& run : row.runs)
      for (unsigned id = run.first; id < run.first + run.count; ++id) {
        char name[32];
        std::snprintf(name, sizeof name, "%04X notebook board", id);
        pcsim::SmbiosIdentity identity;
        identity.board_product = name;
        pcsim::InstallSmbios(m, pcsim::BuildSmbiosTable(identity), {0xF0000 + id % 0x1000, 0});
        const uint16_t got = pelm::ReadPlatformIdFromSmbios(m);
        EXPECT_EQ(got, id) << name;
        EXPECT_EQ(pelm::FindPlatform(got), &row) << name;
        m.memory().Write(0xF0000 + id % 0x1000, "____", 4);  // retire this entry point
        ++known;
      }
  EXPECT_EQ(known, 46);
}

TEST(PlatformIdentification, UnknownBoards) {
  // Without the service, EC RAM 7Eh decides; with it, an ID outside the table is unknown.
  const struct {
    const char* preset;
    nlohmann::json options;
  } cases[] = {
      {"pelm-unknown", {}},
      {"pelm-k417", {{"int15_service", true}}},
      {"pelm-k417", {{"ec_ram_7e", 0x16}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preset + c.options.dump());
    Identified got(c.preset, c.options);
    EXPECT_EQ(got.s.wPlatformID, 0);
    EXPECT_EQ(got.s.wPlatformRevision, 0);
    EXPECT_STREQ(got.s.wPlatformName, "UNKNOWN");
    EXPECT_EQ(got.s.items.bCheckPlatform, pelm::kUnknownPlatformClass);
    EXPECT_EQ(got.s.Addr2, 0);
  }
}

TEST(RevisionCheck, RefusedRevisionKeepsTheClassAndTheRepairDecides) {
  Identified got("pelm-int15");  // Sorel, stored "210": class 4
  ASSERT_EQ(got.s.items.bCheckPlatform, 4);
  auto& flash = got.run.image(pcsim::kPelmFlashImage);
  std::memcpy(&flash[pcsim::kPelmDefaultBlockAddress + 117], "300", 3);  // refused on Sorel
  EXPECT_EQ(pelm::vCheckPlatformRevisionFun(got.s), 0);
  EXPECT_STREQ(got.s.items.aOldPlatformRevision, "300");
  EXPECT_EQ(got.s.revisionErrflag, 0);
  EXPECT_EQ(got.s.items.bCheckPlatform, 4);  // not changed

  static int repairs;
  repairs = 0;
  EXPECT_EQ(pelm::vCheckPlatformRevision(got.s, [](pelm::PelmState&) { return ++repairs, false; }),
            pelm::kRevisionRepairAbandoned);
  EXPECT_EQ(pelm::vCheckPlatformRevision(got.s, [](pelm::PelmState&) { return ++repairs, true; }),
            0);
  EXPECT_EQ(repairs, 2);
  std::memcpy(&flash[pcsim::kPelmDefaultBlockAddress + 117], "110", 3);
  EXPECT_EQ(pelm::vCheckPlatformRevision(got.s, [](pelm::PelmState&) { return ++repairs, true; }),
            3);
  EXPECT_EQ(repairs, 2);  // an accepted revision opens no screen
  EXPECT_EQ(got.s.items.bCheckPlatform, 2);
}

}  // namespace
