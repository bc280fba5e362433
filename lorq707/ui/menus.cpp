#include "lorq707/ui/menus.h"

namespace lorq707 {

// The menus are still to come: until then a run without arguments, and "/SetZNVer" once it
// has set the override, ends here with status 0.
int RunMenus(Lorq707State&) { return 0; }

}  // namespace lorq707
