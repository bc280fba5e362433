// The platform controller hub's SPI flash controller as the platform firmware programs it:
// an opcode menu of eight opcodes and two prefix opcodes, software flash cycles of at most
// 64 data bytes, and addresses relative to a flash region of the descriptor's region table
// (read from the flash when the controller starts, as the hub does at reset). Region
// numbers: 0 the whole flash, 1 BIOS, 2 management engine, 3 GbE, 4 descriptor,
// 5 platform data. The flash master access words are not enforced.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pcsim/call_log.h"
#include "pcsim/devices/spi_flash_chip.h"
#include "pcsim/devices/spi_flash_descriptor.h"

namespace pcsim {

enum class SpiResult { kSuccess, kInvalidParameter, kDeviceError };

// One software flash cycle as the firmware's flash-cycle function receives it.
struct SpiCycle {
  uint8_t opcode_index = 0;
  uint8_t prefix_index = 0;
  bool data_phase = false;
  bool atomic = false;
  bool to_flash = false;
  uint32_t address = 0;
  uint32_t count = 0;
  uint32_t region = 0;
  SpiResult result = SpiResult::kSuccess;  // filled in by Execute
};

// "program(wren) r2+000400 1", with " -> invalid" or " -> error" when it failed.
std::string Describe(const SpiCycle& cycle);

class SpiFlashController {
 public:
  static constexpr uint32_t kMaxDataBytes = 64;

  // Cycles are recorded while `log` is enabled.
  SpiFlashController(SpiFlashChip& chip, const CallLog& log);

  // Runs one cycle; `buffer` holds `count` bytes (unused without a data phase).
  SpiResult Execute(SpiCycle cycle, uint8_t* buffer);
  const std::vector<SpiCycle>& cycles() const { return cycles_; }

 private:
  SpiResult Run(const SpiCycle& cycle, uint8_t* buffer);
  std::optional<FlashRegion> Region(uint32_t number) const;

  SpiFlashChip& chip_;
  const CallLog& log_;
  std::optional<std::array<FlashRegion, kFlashRegionCount>> regions_;
  std::vector<SpiCycle> cycles_;
};

}  // namespace pcsim
