// A PELM state on a simulated PELM notebook, for the path tests: the machine made from a
// preset with firmware options changed, the tool run that gives the platform, and the state.
#pragma once

#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "pcsim/board.h"
#include "pcsim/boards/pelm_board.h"
#include "pcsim/machine_dir.h"
#include "pelm/pelm_state.h"
#include "tests/support/tool_run.h"

namespace pelm_test {

inline std::unique_ptr<pcsim::Machine> PelmMachine(const std::string& preset,
                                                   const nlohmann::json& options = {}) {
  pcsim::MachineSetup setup = pcsim::FindPreset(preset)->make();
  for (const auto& [name, value] : options.items()) setup.profile.firmware[name] = value;
  return pcsim::BuildMachine(std::move(setup), {});
}

// A machine of the family with its block at `address`, as the Mel Varro boards keep it.
inline std::unique_ptr<pcsim::Machine> PelmMachineWithBlockAt(uint32_t address, bool service,
                                                              std::vector<uint8_t> block) {
  pcsim::PelmPresetSettings settings;
  settings.int15_service = service;
  settings.flash_address = address;
  settings.lan_root_port = 0;
  settings.block = std::move(block);
  return pcsim::BuildMachine(pcsim::PelmMachineSetup(settings), {});
}

struct Bench {
  explicit Bench(const std::string& preset, const nlohmann::json& options = {},
                 uint8_t platformClass = 4)
      : Bench(PelmMachine(preset, options), platformClass) {}
  Bench(std::unique_ptr<pcsim::Machine> machine, uint8_t platformClass)
      : run(std::move(machine)), s(run.platform()) {
    const auto address = static_cast<uint32_t>(run.machine().profile().Option<uint64_t>(
        "flash_address", pcsim::kPelmDefaultBlockAddress));
    s.Addr2 = static_cast<uint8_t>(address >> 16);
    s.Addr1 = static_cast<uint8_t>(address >> 8);
    s.Addr0 = static_cast<uint8_t>(address);
    s.items.bCheckPlatform = platformClass;
    s.bLanRootPort = static_cast<uint8_t>(
        run.machine().profile().Option<int>("lan_root_port", pcsim::kPelmDefaultLanRootPort));
  }

  std::vector<uint8_t> FlashBlock(uint32_t address = pcsim::kPelmDefaultBlockAddress) {
    auto& flash = run.image(pcsim::kPelmFlashImage);
    return {flash.begin() + address, flash.begin() + address + pelm::kSPIBufferSize};
  }
  std::vector<uint8_t> Image() const {
    return {s.SPIBuffer.data, s.SPIBuffer.data + pelm::kSPIBufferSize};
  }
  void SetImage(const std::vector<uint8_t>& bytes) {
    std::memcpy(s.SPIBuffer.data, bytes.data(), pelm::kSPIBufferSize);
  }

  pit_test::ToolRun run;
  pelm::PelmState s;
};

}  // namespace pelm_test
