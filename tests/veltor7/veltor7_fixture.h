// Runs Veltor7 on a simulated notebook through the UEFI stand-in and keeps what a test
// checks: the result, the console bytes, the flash before and after, the SPI cycles.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pcsim/boards/veltor7_board.h"
#include "pcsim/machine.h"
#include "host/uefi/uefi_standin.h"

namespace veltor7_test {

inline constexpr uint32_t kMeBase = pcsim::kMeRegionBase;
inline constexpr uint32_t kMasterWords = 0x60;  // master base 06h x 16 on the board
inline constexpr uint32_t kAreaBytes = 4096;

struct Veltor7Run {
  EFI_STATUS status = 0;
  std::string out;
  std::vector<uint8_t> before;
  std::vector<uint8_t> after;
  std::vector<std::string> cycles;  // pcsim::Describe of every SPI cycle
  uint64_t clock_ns = 0;            // virtual time the run took
  size_t pool_left = 0;             // pool blocks not freed
};

// `args` follow the program name.
Veltor7Run RunOn(pcsim::Machine& machine, const std::vector<std::string>& args,
                 veltor7::standin::Shell shell = veltor7::standin::Shell::kParameters);
Veltor7Run RunPreset(const std::string& preset, const std::vector<std::string>& args,
                     veltor7::standin::Shell shell = veltor7::standin::Shell::kParameters);

uint32_t Le32(const std::vector<uint8_t>& bytes, uint32_t offset);

}  // namespace veltor7_test
