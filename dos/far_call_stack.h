// The stack a far call into firmware starts from. The arguments are pushed right to left,
// so args[0] (the first of the C declaration) lies just above the far return address, at
// SS:SP+4 when the entry point runs. The call is made by a far return into the entry: the
// image also holds the entry's address below the return address, and the assembly only
// copies the image below SP and executes RETF.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/firmware.h"

namespace dos {

inline constexpr size_t kMaxFarCallArguments = 16;
inline constexpr size_t kFarCallImageWords = 4 + kMaxFarCallArguments;

// Fills `image` (lowest address first) and returns its length in words: entry offset,
// entry segment, return offset, return segment, args[0] ... args[count - 1]. Returns 0
// (nothing to call) when count is above kMaxFarCallArguments.
size_t BuildFarCallStack(pit::RealPtr entry, pit::RealPtr return_to, const uint16_t* args,
                         size_t count, uint16_t (&image)[kFarCallImageWords]);

}  // namespace dos
