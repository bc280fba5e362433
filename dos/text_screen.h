// Where the bytes of a console write land on the 80 x 25 text screen: the cursor, the
// wrap at column 80, the scroll at row 25, and the control bytes of the two kinds of
// write. The cells themselves are the display's (the DOS build's is video memory).
#pragma once

#include <cstdint>

#include "common/console.h"

namespace dos {

class CellDisplay {
 public:
  virtual ~CellDisplay() = default;
  // 1-based column and row, inside the screen.
  virtual void PutCell(int column, int row, uint8_t ch, uint8_t attr) = 0;
  // Rows 2-25 move up one; row 25 becomes blanks in `attr`.
  virtual void ScrollUp(uint8_t attr) = 0;
  // Every cell a blank in `attr`.
  virtual void Fill(uint8_t attr) = 0;
};

class TextScreen {
 public:
  explicit TextScreen(CellDisplay& display) : display_(display) {}

  void Clear(uint8_t attr);
  // Values outside the screen are moved to the nearest edge.
  void SetCursor(int column, int row);
  int column() const { return column_; }
  int row() const { return row_; }

  // Console write: LF one row down in the same column, CR to column 1, BS one column left,
  // BEL nothing; every other byte is a glyph.
  void ConsoleByte(uint8_t c, uint8_t attr);
  // Standard-output write on the screen: as above, but LF also goes to column 1 and TAB
  // to the next multiple of 8.
  void TeletypeByte(uint8_t c, uint8_t attr);
  // Any byte as a glyph at the cursor; the cursor moves on, wrapping and scrolling.
  void Glyph(uint8_t c, uint8_t attr);
  // A blank under the cursor, which stays.
  void Blank(uint8_t attr);

 private:
  void LineFeed(uint8_t attr);

  CellDisplay& display_;
  int column_ = 1;
  int row_ = 1;
};

}  // namespace dos
