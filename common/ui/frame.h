// Frames and boxes of code page 437 lines around a rectangle of text cells.
#pragma once

#include "common/console.h"

namespace pit::ui {

// A rectangle of text cells, 1-based, corners included.
struct Rect {
  int left, top, right, bottom;
};

struct BoxStyle {
  char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

inline constexpr BoxStyle kSingleLine{'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
inline constexpr BoxStyle kDoubleLine{'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};

// The cells inside the edges become spaces in the current colours.
void ClearInside(Console& console, const Rect& r);

// The corners and edges in the current colours.
void DrawEdges(Console& console, const Rect& r, const BoxStyle& style);

// Inside cleared, then the edges.
void DrawBox(Console& console, const Rect& r, const BoxStyle& style);

// `count` copies of one character at the cursor.
void Repeat(Console& console, char c, int count);

}  // namespace pit::ui
