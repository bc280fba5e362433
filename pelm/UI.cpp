#include "pelm/UI.h"

namespace pelm {

int RunPelmMenus(PelmState& /*state*/, pit::Platform& /*platform*/) { return 0; }

bool vPlatformRevisionRepair(PelmState& /*state*/) { return false; }

}  // namespace pelm
