// What `pcsim show` and `pcsim dump` print.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "pcsim/machine.h"
#include "pcsim/show_format.h"

namespace pcsim {
// The profile, the images with their sizes, then the board family's decoded summary.
void ShowMachine(Machine& machine, std::ostream& out);

}  // namespace pcsim
