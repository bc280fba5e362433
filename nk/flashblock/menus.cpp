#include "nk/flashblock/menus.h"

namespace nk {

// The menus are not built yet: leaving at once is leaving with ESC.
int RunBasicMenu(NkState& /*state*/, pit::Platform& /*platform*/) { return 0; }

}  // namespace nk
