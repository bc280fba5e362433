// Storing an item: its value into aProductImage, then the whole area written. The command
// line stores the values it is given here directly; the item screens store what was edited
// here after Enter. Nothing here shows anything or reads a key.
#pragma once

#include <cstdint>

#include "common/layout.h"
#include "lorq707/lorq707_state.h"

namespace lorq707 {

// "0"-"9", "A"-"F", "a"-"f" give 0-15 (a digit); Esc gives 1 and anything else 99.
inline constexpr uint8_t kHexEsc = 1;
inline constexpr uint8_t kHexNoDigit = 99;
uint8_t HexCharValue(char c);
inline bool IsHexDigitValue(uint8_t v) { return v < 16; }

// The field's width of characters of `text`, as they are.
void StoreText(Lorq707State& s, const pit::Field& field, const char* text);

// A value given on the command line, in aEditBuffer: its characters up to its terminating
// zero, the rest of the field spaces, a longer value cut at the width. From the zero up to
// and including the position after the field aEditBuffer becomes spaces too.
void StoreGivenText(Lorq707State& s, const pit::Field& field);

// Two hex digits per byte of the field, high digit first, a space counting as "0".
void StoreHexText(Lorq707State& s, const pit::Field& field, const char* digits);

// The Zoomdeck Mode bytes F6h and F7h, and the Lumaplex edition FDh or kKeepLumaplex.
inline constexpr int kKeepLumaplex = -1;
struct ZoomdeckBytes {
  uint8_t first, second;
  int lumaplex;
};
// In memory only: a selection screen's key, which Enter writes.
void SetZoomdeck(Lorq707State& s, const ZoomdeckBytes& z);
void StoreZoomdeck(Lorq707State& s, const ZoomdeckBytes& z);

}  // namespace lorq707
