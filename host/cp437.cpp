/*
 * Maps a screen byte to a constant UTF-8 string. Cp437ToUtf8 picks a table by range: kLow below
 * 20h, kAscii up to 7Eh, kHigh from 7Fh. The tables are compile-time constants, so the returned
 * pointers stay valid for the whole run and are not to be freed.
 */
#include <array>
#include <cstdint>

#include "host/virtual_screen.h"

namespace host {

namespace {
// Glyphs of bytes 00h-1Fh and 7Fh-FFh as the PC's video ROM draws them.
constexpr std::array<const char*, 32> kLow = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
constexpr std::array<const char*, 129> kHigh = {
    "⌂", "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " "};

// With too few initializers a std::array fills its tail with null pointers, which this catches; it
// does not notice glyphs in the wrong order.
constexpr bool AllGlyphs() {
  for (const char* g : kLow)
    if (!g) return false;
  for (const char* g : kHigh)
    if (!g) return false;
  return true;
}
static_assert(AllGlyphs(), "every byte has a glyph");

struct Ascii {
  std::array<std::array<char, 2>, 95> text{};
  constexpr Ascii() {
    for (int i = 0; i < 95; ++i) text[static_cast<size_t>(i)] = {static_cast<char>(0x20 + i), '\0'};
  }
};
constexpr Ascii kAscii;
}  // namespace

const char* Cp437ToUtf8(uint8_t c) {
  if (c < 0x20) return kLow[c];
  if (c < 0x7F) return kAscii.text[static_cast<size_t>(c - 0x20)].data();
  // 7Fh gives index 0 and FFh index 128, the last of the 129.
  return kHigh[static_cast<size_t>(c - 0x7F)];
}

}  // namespace host
