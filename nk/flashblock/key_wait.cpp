/*
 * Blocks until one key press is read whole, plain or extended.
 */
#include "nk/flashblock/key_wait.h"

namespace nk {

void WaitKeyPress(pit::Console& console) {
  if (console.ReadKey() == pit::key::kExtended) console.ReadKey();
}

}  // namespace nk
