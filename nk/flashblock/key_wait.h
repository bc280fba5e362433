// Waiting for one key press on the console.
#pragma once

#include "common/console.h"

namespace nk {

// Reads one key press; an extended key's scan code is read too, so it is not left over
// for the next prompt.
void WaitKeyPress(pit::Console& console);

}  // namespace nk
