// Hex digits of the product-information texts: the catalogue's digit value (letters up to
// "Z" count on), the strict digit conversions of the flash-block engine and the wrapping
// ones of the INT 15h area tool.
#pragma once

#include <cstdint>

namespace pit {

inline constexpr uint8_t kNotHexDigit = 0xFF;

// "0"-"9" give 0-9, "A"-"Z" and "a"-"z" give 10-35, anything else FFh.
uint8_t ChartoHex(char c);

// Value of a two-character code: ChartoHex(hi) x 16 + ChartoHex(lo), not cut to 8 bits, so
// "0G" is 16 and a non-digit character gives a value above every accepted one.
uint16_t HexPairValue(char hi, char lo);

// 0-15 as "0"-"9", "A"-"F" (only the low four bits of v are used).
char HexDigitChar(uint8_t v);

// Two upper-case hex digits of v into two[0] (high) and two[1] (low); no terminator.
void PutHexByte(char* two, uint8_t v);

// Flash-block engine: 0-15 as "0"-"9", "A"-"F"; a larger value becomes a space.
char DigitOrSpace(uint8_t v);

// Flash-block engine: "0"-"9", "A"-"F", "a"-"f" read back as 0-15; anything else as 20h.
inline constexpr uint8_t kNotDigitValue = 0x20;
uint8_t HexValueOr20(char c);

// INT 15h area tool: c - 30h up to "9", c - 37h up to "F", else c - 57h, in 8 bits; no
// character is refused ("a"-"f" give 10-15 like "A"-"F").
uint8_t WrappingDigitValue(char c);

// INT 15h area tool: WrappingDigitValue(hi) x 16 + (WrappingDigitValue(lo) AND 0Fh), 8 bits.
uint8_t WrappingByteValue(char hi, char lo);

// INT 15h area tool: 0-15 as "0"-"9", "A"-"F"; a larger value becomes "F".
char DigitOrF(uint8_t v);

}  // namespace pit
