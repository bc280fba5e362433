// The two one-line editors of the item screens: a fixed text field and a field of hex
// digits over bytes. Both edit aEditBuffer in place (overwrite, no insertion); in
// command-line mode they take aEditBuffer as it is and write the area at once.
#pragma once

#include <cstdint>

#include "common/layout.h"
#include "lorq707/lorq707_state.h"

namespace lorq707 {

inline constexpr int kEditorRow = 2;
inline constexpr int kEditorColumn = 24;

// "0"-"9", "A"-"F", "a"-"f" give 0-15 (a digit); Esc gives 1 and anything else 99.
inline constexpr uint8_t kHexEsc = 1;
inline constexpr uint8_t kHexNoDigit = 99;
uint8_t HexCharValue(char c);
inline bool IsHexDigitValue(uint8_t v) { return v < 16; }

// The text field `field` of aProductImage, edited at row 2, `column`. Enter copies the
// field's characters into the image and writes the area; Esc leaves nothing changed.
void EditTextField(Lorq707State& s, const pit::Field& field, int column = kEditorColumn);

// The bytes of `field` as 2 x width hex digits at row 2, column 24; Enter converts them
// back (a space counts as "0") and writes the area.
void EditHexField(Lorq707State& s, const pit::Field& field);

// The first 2 x width characters of aEditBuffer as bytes of `field`, two per byte, a space
// in the second place counting as "0" (the command line's conversion).
void StoreHexDigits(Lorq707State& s, const pit::Field& field);

}  // namespace lorq707
