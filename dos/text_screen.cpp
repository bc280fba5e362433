/*
 * Turns bytes into cell writes, cursor moves and scrolls. TeletypeByte handles LF and TAB itself
 * and leaves the rest to ConsoleByte, which passes printable bytes to Glyph. The cursor is inside
 * the screen whenever a call returns.
 */
#include "dos/text_screen.h"

namespace dos {

namespace {
constexpr int kTabStop = 8;
int Clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }
}  // namespace

void TextScreen::Clear(uint8_t attr) {
  display_.Fill(attr);
  column_ = row_ = 1;
}

void TextScreen::SetCursor(int column, int row) {
  column_ = Clamp(column, 1, pit::kScreenColumns);
  row_ = Clamp(row, 1, pit::kScreenRows);
}

void TextScreen::LineFeed(uint8_t attr) {
  if (row_ < pit::kScreenRows) ++row_;
  else display_.ScrollUp(attr);
}

void TextScreen::Glyph(uint8_t c, uint8_t attr) {
  display_.PutCell(column_, row_, c, attr);
  // The wrap comes at once, not with the next glyph: writing column 80 of row 25 already scrolls.
  if (++column_ > pit::kScreenColumns) {
    column_ = 1;
    LineFeed(attr);
  }
}

void TextScreen::Blank(uint8_t attr) { display_.PutCell(column_, row_, ' ', attr); }

void TextScreen::ConsoleByte(uint8_t c, uint8_t attr) {
  switch (c) {
    case '\n': LineFeed(attr); break;
    case '\r': column_ = 1; break;
    case '\b': column_ = column_ > 1 ? column_ - 1 : 1; break;
    case '\a': break;
    default: Glyph(c, attr); break;
  }
}

void TextScreen::TeletypeByte(uint8_t c, uint8_t attr) {
  if (c == '\n') {
    column_ = 1;
    LineFeed(attr);
  } else if (c == '\t') {
    // From column 8 one blank reaches column 9, and 8 % 8 ends it.
    do Glyph(' ', attr);
    while ((column_ - 1) % kTabStop != 0);
  } else {
    ConsoleByte(c, attr);
  }
}

}  // namespace dos
