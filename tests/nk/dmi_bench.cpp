#include "tests/nk/dmi_bench.h"

#include <gtest/gtest.h>

#include "nk/dmi/board_rules.h"
#include "nk/dmi/pnp_bios.h"
#include "nk/dmi/structures.h"
#include "pcsim/bios.h"
#include "pcsim/boards/nk_dmi.h"
#include "pcsim/firmware/pnp_dmi.h"
#include "pcsim/little_endian.h"
#include "pcsim/machine_dir.h"

namespace dmi_test {

uint16_t RecordingFirmware::FarCall(pit::RealPtr entry, const uint16_t* args, size_t count) {
  SetCall call;
  // Arguments up to args[5] are read below, so a 52h call with fewer than eight is forwarded but
  // not recorded.
  const bool set = count >= 8 && args[0] == pcsim::pnp_dmi::kSetStructure;
  if (count >= 1 && args[0] == pcsim::pnp_dmi::kGetStructure) ++gets;
  if (set) {
    const uint32_t at = pcsim::RealAddress(args[2], args[1]);
    uint8_t header[pcsim::pnp_dmi::kRequestHeaderLength];
    // Copied before the call is forwarded, so nothing the firmware does to the buffer can change
    // the record.
    m_.memory().Read(at, header, sizeof header);
    call.command = header[0];
    call.fieldOffset = header[1];
    call.changeMask = pcsim::Get32(header + 2);
    call.changeValue = pcsim::Get32(header + 6);
    call.data.resize(pcsim::Get16(header + 10));
    call.type = header[12];
    call.length = header[13];
    call.handle = pcsim::Get16(header + 14);
    call.control = args[5];
    if (!call.data.empty())
      m_.memory().Read(at + sizeof header, call.data.data(), static_cast<uint32_t>(call.data.size()));
  }
  const uint16_t status = m_.FarCall(entry, args, count);
  if (set) {
    call.status = status;
    sets.push_back(std::move(call));
  }
  return status;
}

std::unique_ptr<pcsim::Machine> Board(const std::string& preset,
                                      const std::function<void(pcsim::MachineSetup&)>& change) {
  pcsim::MachineSetup setup = pcsim::PresetSetup(preset);
  if (change) change(setup);
  return pcsim::BuildMachine(std::move(setup), {});
}

std::unique_ptr<pcsim::Machine> Board(const std::string& preset, const nlohmann::json& options) {
  return Board(preset, [&options](pcsim::MachineSetup& s) {
    for (const auto& [name, value] : options.items()) s.profile.firmware[name] = value;
  });
}

pcsim::SmbiosStructure OfType(const pcsim::Machine& machine, uint8_t type) {
  for (const pcsim::SmbiosStructure& s : pcsim::NkDmiTable(machine))
    if (s.type() == type) return s;
  return {};
}

void PutTable(pcsim::MachineSetup& setup, const std::vector<pcsim::SmbiosStructure>& table) {
  setup.images[pcsim::kNkDmiPoolImage] = pcsim::PoolImage(table, pcsim::kNkDmiPoolSize);
}

// Initialization follows the declaration order in the header: firmware needs run, platform needs
// both, and state needs platform. Reordering the members would break this.
Bench::Bench(std::unique_ptr<pcsim::Machine> machine)
    : run(std::move(machine)),
      firmware(run.machine()),
      platform{firmware, run.platform().console, run.platform().out, run.platform().files},
      state(platform) {}

void Bench::Start() {
  ASSERT_TRUE(nk::dmi::TakeBuffers(state));
  ASSERT_TRUE(nk::dmi::DiscoverPnp(state));
  nk::dmi::WalkStructures(state);
  nk::dmi::ChoosePcidVersion(state);
  nk::dmi::WalkStructures(state);
  // Drops requests made during startup, so a test sees just its own; gets is not reset.
  firmware.sets.clear();
}

std::vector<pcsim::SmbiosStructure> Bench::Table() { return pcsim::NkDmiTable(run.machine()); }

pcsim::SmbiosStructure Bench::Structure(uint8_t type) {
  for (const pcsim::SmbiosStructure& s : Table())
    if (s.type() == type) return s;
  ADD_FAILURE() << "no structure of type " << int{type};
  return {};
}

std::string Bench::String(uint8_t type, uint8_t fieldOffset) {
  const pcsim::SmbiosStructure s = Structure(type);
  // The byte at fieldOffset is a string number. An offset past the formatted area gives an empty
  // string.
  return fieldOffset < s.formatted.size() ? s.String(s.formatted[fieldOffset]) : std::string();
}

}  // namespace dmi_test
