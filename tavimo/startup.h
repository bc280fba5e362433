// Start-up of a Tavimo run: the banner, the board and its profile, the known-UUID check.
#pragma once

#include "tavimo/tavimo_state.h"

namespace tavimo {

inline constexpr const char kVersion[] = "1.4C";

void PrintBanner(TavimoState& s);

// Reads the board ID (FFFFh when the service fails) and sets the board profile from the
// board table; the family-check boards get the SKU item when the BIOS family check does
// not find the family code.
void IdentifyBoard(TavimoState& s);

// Before the start menu: a board whose UUID is a known one gets a UUID reset.
void CheckKnownUuid(TavimoState& s);

}  // namespace tavimo
