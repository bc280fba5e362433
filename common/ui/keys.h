// Reading keys as the screens see them: a plain character, or an extended key with its scan
// code, read whole (its 0 and its scan code) so nothing is left over for the next prompt.
#pragma once

#include <cstdint>

#include "common/console.h"
#include "common/text.h"

namespace pit::ui {

struct Key {
  bool extended = false;
  uint8_t code = 0;  // the character, or the scan code of an extended key

  constexpr bool Is(uint8_t plain) const { return !extended && code == plain; }
  constexpr bool IsExtended(uint8_t scan) const { return extended && code == scan; }
  // 20h-7Eh, the space included.
  constexpr bool Printable() const { return !extended && IsPrintable(static_cast<char>(code)); }
  // The character of a plain key; 0 for an extended one.
  constexpr char Char() const { return extended ? '\0' : static_cast<char>(code); }
};

constexpr Key PlainKey(char c) { return {false, static_cast<uint8_t>(c)}; }
constexpr Key ExtendedKey(uint8_t scan) { return {true, scan}; }

// Waits for a key through the console's read (extended keys as 0, then the scan code).
Key ReadKey(Console& console);

// Waits for a key through the read with scan code; a character 0 names an extended key by
// its scan code.
Key ReadKeyWithScan(Console& console);

// Waits for one key press and forgets it.
void WaitKeyPress(Console& console);

// Waits until one of the plain keys of `keys` is pressed (every other key, extended ones
// included, is read and ignored); returns it.
char WaitForKeyOf(Console& console, const char* keys);

// The key values that turn the page of a paged list where a tool compares the value alone:
// PgDn's scan code, which the letter "Q" shares, and PgUp's, which "I" shares.
inline constexpr uint8_t kNextPageValue = 0x51;
inline constexpr uint8_t kPreviousPageValue = 0x49;
static_assert(kNextPageValue == key::kPgDn && kNextPageValue == 'Q');
static_assert(kPreviousPageValue == key::kPgUp && kPreviousPageValue == 'I');

}  // namespace pit::ui
