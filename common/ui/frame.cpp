/*
 * Draws boxes cell by cell at the cursor; ClearInside and DrawEdges touch separate cells, so an
 * edge can be redrawn without losing the text inside it.
 */
#include "common/ui/frame.h"

namespace pit::ui {

// A count of zero or less writes nothing, which covers rectangles too narrow to have an inside.
void Repeat(Console& console, char c, int count) {
  for (int i = 0; i < count; ++i) console.Write(&c, 1);
}

void ClearInside(Console& console, const Rect& r) {
  for (int row = r.top + 1; row < r.bottom; ++row) {
    console.SetCursor(r.left + 1, row);
    Repeat(console, ' ', r.right - r.left - 1);
  }
}

void DrawEdges(Console& console, const Rect& r, const BoxStyle& style) {
  // Columns 1 to 80 leave 78 cells between the corners.
  const int inner = r.right - r.left - 1;
  console.SetCursor(r.left, r.top);
  console.Write(&style.topLeft, 1);
  Repeat(console, style.horizontal, inner);
  console.Write(&style.topRight, 1);
  for (int row = r.top + 1; row < r.bottom; ++row) {
    console.SetCursor(r.left, row);
    console.Write(&style.vertical, 1);
    console.SetCursor(r.right, row);
    console.Write(&style.vertical, 1);
  }
  console.SetCursor(r.left, r.bottom);
  console.Write(&style.bottomLeft, 1);
  Repeat(console, style.horizontal, inner);
  console.Write(&style.bottomRight, 1);
}

void DrawBox(Console& console, const Rect& r, const BoxStyle& style) {
  ClearInside(console, r);
  DrawEdges(console, r, style);
}

}  // namespace pit::ui
