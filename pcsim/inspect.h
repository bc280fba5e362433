// What `pcsim show` and `pcsim dump` print.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>

#include "pcsim/machine.h"

namespace pcsim {

// 16 bytes a line: offset, hex bytes, printable characters.
void HexDump(std::span<const uint8_t> bytes, std::ostream& out);
// The profile, the images with their sizes, then the board family's decoded summary.
void ShowMachine(Machine& machine, std::ostream& out);

}  // namespace pcsim
