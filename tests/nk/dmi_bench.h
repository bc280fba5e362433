// The DMI engine's modules on a simulated nk-dmi board: a tool run whose firmware also keeps
// every 52h request as the firmware saw it (its bytes at the moment of the call), an engine
// state over it, and the board's table as the firmware holds it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nk/dmi/dmi_state.h"
#include "pcsim/board.h"
#include "pcsim/firmware/smbios.h"
#include "pcsim/machine.h"
#include "tests/support/tool_run.h"

namespace dmi_test {

// One set request as the firmware read it.
struct SetCall {
  uint8_t command = 0;
  uint8_t fieldOffset = 0;
  uint32_t changeMask = 0;
  uint32_t changeValue = 0;
  std::vector<uint8_t> data;  // data length bytes
  uint8_t type = 0;
  uint8_t length = 0;
  uint16_t handle = 0;
  uint16_t control = 0;
  uint16_t status = 0;  // what the firmware answered
  std::string Text() const { return std::string(data.begin(), data.end()); }
};

// The machine with the far calls' 52h requests kept.
class RecordingFirmware : public pit::Firmware {
 public:
  explicit RecordingFirmware(pcsim::Machine& m) : m_(m) {}
  uint8_t In8(uint16_t port) override { return m_.In8(port); }
  uint16_t In16(uint16_t port) override { return m_.In16(port); }
  uint32_t In32(uint16_t port) override { return m_.In32(port); }
  void Out8(uint16_t port, uint8_t value) override { m_.Out8(port, value); }
  void Out16(uint16_t port, uint16_t value) override { m_.Out16(port, value); }
  void Out32(uint16_t port, uint32_t value) override { m_.Out32(port, value); }
  void Interrupt(uint8_t vector, pit::Regs& regs) override { m_.Interrupt(vector, regs); }
  void SoftSmi(uint16_t port, pit::Regs& regs) override { m_.SoftSmi(port, regs); }
  void DisableInterrupts() override { m_.DisableInterrupts(); }
  void RestoreInterrupts() override { m_.RestoreInterrupts(); }
  uint16_t FarCall(pit::RealPtr entry, const uint16_t* args, size_t count) override;
  void WaitMs(uint32_t ms) override { m_.WaitMs(ms); }
  uint32_t ClockMs() override { return m_.ClockMs(); }
  pit::DosBuffer AllocateDos(uint32_t size) override { return m_.AllocateDos(size); }
  void FreeDos(pit::DosBuffer& buffer) override { m_.FreeDos(buffer); }

  std::vector<SetCall> sets;
  int gets = 0;

 protected:
  void ReadPhysicalMemory(uint32_t address, void* dest, uint32_t length) override {
    m_.ReadPhysical(address, dest, length);
  }

 private:
  pcsim::Machine& m_;
};

// A machine of `preset` with some board options changed.
std::unique_ptr<pcsim::Machine> Board(const std::string& preset,
                                      const std::function<void(pcsim::MachineSetup&)>& change = {});
// ... with these board options set.
std::unique_ptr<pcsim::Machine> Board(const std::string& preset, const nlohmann::json& options);
// The first structure of `type` the machine's firmware serves now (empty when none).
pcsim::SmbiosStructure OfType(const pcsim::Machine& machine, uint8_t type);
// The setup of `preset` whose DMI pool holds `table`.
void PutTable(pcsim::MachineSetup& setup, const std::vector<pcsim::SmbiosStructure>& table);

struct Bench {
  explicit Bench(std::unique_ptr<pcsim::Machine> machine);
  explicit Bench(const std::string& preset) : Bench(Board(preset)) {}

  // Buffers, discovery (with the platform check), walk and the PCID version, as the entry
  // sequence begins.
  void Start();
  std::vector<pcsim::SmbiosStructure> Table();
  // The first structure of `type` in the firmware's table now (a copy).
  pcsim::SmbiosStructure Structure(uint8_t type);
  std::vector<uint8_t> Formatted(uint8_t type) { return Structure(type).formatted; }
  std::string String(uint8_t type, uint8_t fieldOffset);
  std::string OemString(uint8_t n) { return Structure(11).String(n); }

  pit_test::ToolRun run;
  RecordingFirmware firmware;
  pit::Platform platform;
  nk::dmi::DmiState state;
};

}  // namespace dmi_test
