/*
 * Holds the text screen's cells, cursor and changed-row mask. Glyphs from both write routes reach
 * PutGlyph, which stores through SetCell and leaves row changes and scrolling to LineFeed. Cell
 * changes set dirty bits; cursor moves alone set none.
 */
#include "host/virtual_screen.h"

#include <algorithm>

namespace host {

void VirtualScreen::Clear(uint8_t attr) {
  cells_.fill(Cell{' ', attr});
  column_ = row_ = 1;
  dirty_ = (1u << kRows) - 1;
}

void VirtualScreen::SetCursor(int column, int row) {
  column_ = std::clamp(column, 1, kColumns);
  row_ = std::clamp(row, 1, kRows);
}

void VirtualScreen::ScrollUp(uint8_t attr) {
  // The ranges overlap; a forward copy works because the destination starts before the source.
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), Cell{' ', attr});
  dirty_ = (1u << kRows) - 1;
}

void VirtualScreen::LineFeed(uint8_t attr) {
  if (row_ == kRows)
    ScrollUp(attr);
  else
    ++row_;
}

void VirtualScreen::SetCell(int column, int row, Cell cell) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  cells_[Index(column, row)] = cell;
  MarkDirty(row);
}

void VirtualScreen::PutGlyph(uint8_t c, uint8_t attr) {
  SetCell(column_, row_, Cell{c, attr});
  // Wraps at once, so a glyph in the bottom right cell already scrolls the screen.
  if (++column_ > kColumns) {
    column_ = 1;
    LineFeed(attr);
  }
}

void VirtualScreen::WriteConsole(uint8_t c, uint8_t attr) {
  switch (c) {
    case '\n': LineFeed(attr); return;
    case '\r': column_ = 1; return;
    case '\b': if (column_ > 1) --column_; return;
    case '\a': return;
    default: PutGlyph(c, attr);
  }
}

void VirtualScreen::WriteTeletype(uint8_t c, uint8_t attr) {
  switch (c) {
    case '\n':
      column_ = 1;
      LineFeed(attr);
      return;
    case '\t':
      // Writes before testing: a tab at column 9 gives eight blanks and stops at 17.
      do PutGlyph(' ', attr);
      while ((column_ - 1) % 8 != 0);
      return;
    default: WriteConsole(c, attr);
  }
}

std::string VirtualScreen::RowBytes(int row) const {
  std::string s;
  for (int c = 1; c <= kColumns; ++c) s += static_cast<char>(At(c, row).ch);
  return s;
}

std::string VirtualScreen::RowText(int row) const {
  // Attributes are ignored here, so coloured trailing blanks are cut too.
  int last = kColumns;
  while (last > 0 && (At(last, row).ch == ' ' || At(last, row).ch == 0)) --last;
  std::string s;
  for (int c = 1; c <= last; ++c) s += Cp437ToUtf8(At(c, row).ch);
  return s;
}

std::string VirtualScreen::Text() const {
  std::string s;
  int last_row = kRows;
  while (last_row > 0 && RowText(last_row).empty()) --last_row;
  // Blank rows above the last used one stay as empty lines, keeping line numbers equal to rows.
  for (int r = 1; r <= last_row; ++r) s += RowText(r) + "\n";
  return s;
}

}  // namespace host
