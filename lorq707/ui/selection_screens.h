// The selection screens of the feature items: the stored value on one line, the choices,
// a prompt, and keys that store a value in aProductImage at once (Enter writes the area,
// Esc leaves the chosen value in memory for the next save of any item). The command line
// sets the bytes of these items through item_store, never through a screen.
#pragma once

#include "lorq707/lorq707_state.h"

namespace lorq707 {

void vKeyboardTypeScreen(Lorq707State& s);
void vChannelIdScreen(Lorq707State& s);
void vOsSkuScreen(Lorq707State& s);
void vZoomdeckModeScreen(Lorq707State& s);
void vWallPaperScreen(Lorq707State& s);
void vBurningSwVersionScreen(Lorq707State& s);
void vWwanCarrierScreen(Lorq707State& s);
void vWwanAntennaScreen(Lorq707State& s);
void vGpsAntennaScreen(Lorq707State& s);
void vLumaplexScreen(Lorq707State& s);
void vOddConfigScreen(Lorq707State& s);
void vWin7ConfigScreen(Lorq707State& s);
void vImageIdScreen(Lorq707State& s);
void vEStarScreen(Lorq707State& s);

}  // namespace lorq707
