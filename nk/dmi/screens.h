// The DMI engine's item screens, on the layout and input routines nk's two engines share:
// each reads its field from the structures when it opens and writes it back through 52h at
// Enter; the screens of PCID fields end with the PCID rebuild. A refused write shows the
// firmware's status text and waits for a key.
#pragma once

#include <cstdint>

#include "nk/dmi/dmi_state.h"
#include "nk/menu_layout.h"

namespace nk::dmi {

// One run of the menus besides the engine state.
struct MenuSession {
  DmiState& state;
  bool escapePressed = false;

  pit::Console& console() { return state.platform.console; }
};

void RunStringScreen(MenuSession& s, StringScreenIndex index);
void RunDigitScreen(MenuSession& s, DigitScreenIndex index);
void RunPagedScreen(MenuSession& s, PagedScreenIndex index);
void RunRevisionScreen(MenuSession& s);
void RunUuidScreen(MenuSession& s);
void RunPcidScreen(MenuSession& s);
void RunReadOut(MenuSession& s);
void RunSaveScreen(MenuSession& s);
void RunProgramScreen(MenuSession& s);

// The PCID screen's messages (at column 22 of row 1, closing the input's bracket).
inline constexpr char kVersionNotApplicableMessage[] = "the PCID version cannot be applied to target platform.]";
inline constexpr char kPcidInvalidMessage[] = "Error<<The input PCID is invalid>>]";
inline constexpr char kEStarRangeMessage[] = "Error<<ESL>>: The input value is out of range]";
// The Channel ID and Wallpaper screens' refusal, at the input field.
inline constexpr char kOutOfRangeMessage[] = "Error: The input value is out of range] ";

}  // namespace nk::dmi
