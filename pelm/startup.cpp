#include "pelm/startup.h"

#include "common/console.h"
#include "pelm/bios_path.h"
#include "pelm/ec_path.h"
#include "pelm/ui/menus.h"
#include "pelm/ec_commands.h"
#include "pelm/flash_path.h"
#include "pelm/image.h"
#include "pelm/platform_class.h"
#include "pelm/platform_id.h"
#include "pelm/platform_table.h"

namespace pelm {

namespace {

// The Quorin board cleans up its System Board CT Number at start-up once its revision
// gives class 4 (menus only).
constexpr uint8_t kQuorinCleanUpClass = 4;

bool IsUnknown(const PelmState& s) {
  return s.items.bCheckPlatform == kUnknownPlatformClass;
}

}  // namespace

bool vStartUp(PelmCommandLine& run, int words) {
  PelmState& s = run.s;
  pit::Console& con = s.console();
  vIdentifyPlatform(s);  // steps 1 to 4
  for (;;) {
    vClearSPIBuffer(s);
    if (IsUnknown(s) || words != 0) break;  // a command-line run keeps class 0 here
    const int result = vCheckPlatformRevision(s, &vPlatformRevisionRepair);
    if (result == kRevisionRepairAbandoned) return false;
    if (result != kRevisionNotAccepted) {
      if (CurrentRevisionGroup(s) == RevisionGroup::kQuorin &&
          s.items.bCheckPlatform == kQuorinCleanUpClass) {
        vReadBlock(s);
        vAutoUpdateCTNumber(s);
      }
      break;
    }
    // A valid revision has been stored: the lookup, read and check run again.
    vLookupPlatform(s);
  }
  if (!IsUnknown(s)) vCheckPlatformRevisionFun(s);
  con.Clear();
  con.SetTextColor(pit::color::kWhite);
  con.SetCursorShape(pit::CursorShape::kHidden);
  run.exitFlag = 0;
  s.bCheckOldk417Platform = 0;
  if (!s.int15Support) send64cmd(s.firmware(), kKbcDisableKeyboard);
  return true;
}

}  // namespace pelm
