#include "pelm/UI.h"

namespace pelm {

void vShowBanner(pit::Console& /*console*/, const MenuBanner& /*banner*/) {}

int RunPelmMenus(PelmState& /*state*/, pit::Platform& /*platform*/, const MenuBanner& /*banner*/) {
  return 0;
}

bool vPlatformRevisionRepair(PelmState& /*state*/) { return false; }

}  // namespace pelm
