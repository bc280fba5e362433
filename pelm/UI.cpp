#include "pelm/UI.h"

namespace pelm {

int RunPelmMenus(PelmState& /*state*/, pit::Platform& /*platform*/) { return 0; }

}  // namespace pelm
