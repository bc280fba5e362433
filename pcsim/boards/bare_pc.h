#pragma once
#include "pcsim/board.h"

namespace pcsim {
// A PC with the core devices and CMOS memory only: no product-information storage of any
// tool. Every tool started on it gives its own answer for a board it does not serve.
inline constexpr const char* kBarePcBoard = "pc";
BoardFamily BarePcFamily();
}  // namespace pcsim
