#include "nk/dmi/dmi_engine.h"

namespace nk {

// The engine itself is not built yet: it returns at once and the program ends with 0.
int RunDmiEngine(int /*argc*/, char** /*argv*/, pit::Platform& /*platform*/) { return 0; }

// The usage pages come with the DMI engine; until then /? prints nothing.
void PrintDmiUsagePages(pit::Platform& /*platform*/) {}

}  // namespace nk
