// The item screens of PELM's menus: one screen routine (draws the screen from the old and
// new values) and one key routine (runs the screen until Esc) per item. Each pair is a thin
// entry into one of four shared screens, driven by the item catalogue: the text screen, the
// selection screen, the two-character code screen and the Platform Revision screen; the
// UUID screen is the one screen of its own.
#pragma once

#include "common/console.h"
#include "common/ui/hidden_sequence.h"
#include "pelm/ui/editors.h"
#include "pelm/ui/screen.h"

namespace pelm {

struct PelmState;

// What one interactive run shares between its screens.
struct MenuSession {
  MenuSession(PelmState& state, pit::Console& console, const MenuBanner& menuBanner = {})
      : s(state), con(console), banner(menuBanner) {}
  PelmState& s;
  pit::Console& con;
  MenuBanner banner;
  // The access sequence of the hidden Advance Menu (none until the menus set it).
  pit::ui::HiddenSequence access{"", 0, {}};
  // Set by a screen that ends the program (the PCI BIOS failed during UUID generation, or
  // Esc on the start-up Platform Revision screen); the menus return exitStatus at once.
  bool endProgram = false;
  int exitStatus = 0;
};

// Basic Menu items.
void vSerialNumberScreen(MenuSession& m, const TextEditor& ed);
void vSerialNumberCtrl(MenuSession& m);
void vNotebookModelScreen(MenuSession& m, const TextEditor& ed);
void vNotebookModelCtrl(MenuSession& m);
void vUUIDNumberScreen(MenuSession& m);
void vUUIDNumberCtrl(MenuSession& m);
void vSKUNumberScreen(MenuSession& m, const TextEditor& ed);
void vSKUNumberCtrl(MenuSession& m);
void vCTOCodeScreen(MenuSession& m, const TextEditor& ed);
void vCTOCodeCtrl(MenuSession& m);
void vPCIDScreen(MenuSession& m, const TextEditor& ed);
void vPCIDCtrl(MenuSession& m);
void vCTNumberScreen(MenuSession& m, const TextEditor& ed);
void vCTNumberCtrl(MenuSession& m);

// Advance Menu items.
void vKeyboardTypeScreen(MenuSession& m);
void vKeyboardTypeCtrl(MenuSession& m);
void vChannelIDImageScreen(MenuSession& m, const ChoiceEditor& ed, size_t page);
void vChannelIDImageCtrl(MenuSession& m);
void vOSSKUScreen(MenuSession& m);
void vOSSKUCtrl(MenuSession& m);
void vZoomdeckModeScreen(MenuSession& m);
void vZoomdeckModeCtrl(MenuSession& m);
void vWallPaperScreen(MenuSession& m, const ChoiceEditor& ed, size_t page);
void vWallPaperCtrl(MenuSession& m);
void vBurningSWVersionScreen(MenuSession& m);
void vBurningSWVersionCtrl(MenuSession& m);
void vWWANUNDPScreen(MenuSession& m);
void vWWANUNDPCtrl(MenuSession& m);
void vWWANConfigScreen(MenuSession& m);
void vWWANConfigCtrl(MenuSession& m);
void vGPSConfigScreen(MenuSession& m);
void vGPSConfigCtrl(MenuSession& m);
void vLumaplexConfigScreen(MenuSession& m);
void vLumaplexConfigCtrl(MenuSession& m);
void vPlatformRevisionScreen(MenuSession& m, const TextEditor& ed);
void vPlatformRevisionCtrl(MenuSession& m);
void vODDConfigScreen(MenuSession& m);
void vODDConfigCtrl(MenuSession& m);
void vWIN7ConfigScreen(MenuSession& m);
void vWIN7ConfigCtrl(MenuSession& m);
void vImageIDConfigScreen(MenuSession& m);
void vImageIDConfigCtrl(MenuSession& m);
void vEStarScreen(MenuSession& m);
void vEStarCtrl(MenuSession& m);

// The Platform Revision screen opened by the start-up check: true once a revision that the
// board's group accepts has been stored; false when the operator left with Esc before (the
// screen is cleared, endProgram is set with status 0).
bool vPlatformRevisionStartupCtrl(MenuSession& m);

}  // namespace pelm
