// The PC text screen: 80 x 25 cells of code page 437 characters with attributes, a cursor
// and scrolling. Tests read cells and rows from it; the terminal console draws it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/console.h"

namespace host {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

class VirtualScreen {
 public:
  static constexpr int kColumns = pit::kScreenColumns;
  static constexpr int kRows = pit::kScreenRows;

  VirtualScreen() { Clear(0x07); }

  void Clear(uint8_t attr);
  // 1-based; values outside the screen are moved to the nearest edge.
  void SetCursor(int column, int row);
  int column() const { return column_; }
  int row() const { return row_; }

  // Console write: LF one row down in the same column, CR column 1, BS one left, BEL
  // nothing; every other byte is a glyph. Wraps at column 80, scrolls at the bottom.
  void WriteConsole(uint8_t c, uint8_t attr);
  // Teletype (standard output): as above, but LF also returns to column 1 and TAB goes to
  // the next multiple of 8.
  void WriteTeletype(uint8_t c, uint8_t attr);
  // A glyph at the cursor, cursor moves on (wrap, scroll).
  void PutGlyph(uint8_t c, uint8_t attr);
  void SetCell(int column, int row, Cell cell);
  void ScrollUp(uint8_t attr);

  const Cell& At(int column, int row) const { return cells_[Index(column, row)]; }
  // One row as code page 437 bytes (80 characters).
  std::string RowBytes(int row) const;
  // One row in UTF-8, trailing blanks removed.
  std::string RowText(int row) const;
  // The whole screen in UTF-8, one line per row, trailing blanks and rows removed.
  std::string Text() const;

  // Rows changed since the last call (bit r-1 for row r), for incremental drawing.
  uint32_t TakeDirtyRows() {
    const uint32_t d = dirty_;
    dirty_ = 0;
    return d;
  }
  bool cursor_visible() const { return cursor_visible_; }
  void set_cursor_visible(bool v) { cursor_visible_ = v; }

 private:
  static size_t Index(int column, int row) {
    return static_cast<size_t>((row - 1) * kColumns + (column - 1));
  }
  void LineFeed(uint8_t attr);
  void MarkDirty(int row) { dirty_ |= 1u << (row - 1); }

  std::array<Cell, kColumns * kRows> cells_{};
  int column_ = 1;
  int row_ = 1;
  uint32_t dirty_ = 0;
  bool cursor_visible_ = true;
};

// Code page 437 glyph of a byte as UTF-8 (0 shows as a blank).
const char* Cp437ToUtf8(uint8_t c);

}  // namespace host
