// The DOS console's screen handling against the host's virtual screen: the same bytes
// leave the same cells and cursor.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dos/text_screen.h"
#include "host/virtual_screen.h"
#include "tests/support/param_name.h"

namespace {

constexpr int kColumns = pit::kScreenColumns;
constexpr int kRows = pit::kScreenRows;

// Video memory of the model: 80 x 25 character/attribute cells.
class CellArray : public dos::CellDisplay {
 public:
  void PutCell(int column, int row, uint8_t ch, uint8_t attr) override {
    // ASSERT_TRUE returns from this function when it fails, so a cell outside the screen is
    // reported and not written past the array.
    ASSERT_TRUE(column >= 1 && column <= kColumns && row >= 1 && row <= kRows);
    cells[Index(column, row)] = {ch, attr};
  }
  void ScrollUp(uint8_t attr) override {
    // Going upward through the array lets the copy work in place: cell i takes cell i + 80, which
    // has not been overwritten yet.
    for (int i = 0; i < kColumns * (kRows - 1); ++i) cells[static_cast<size_t>(i)] = cells[static_cast<size_t>(i + kColumns)];
    for (int c = 1; c <= kColumns; ++c) cells[Index(c, kRows)] = {' ', attr};
  }
  void Fill(uint8_t attr) override { cells.fill({' ', attr}); }
  // Columns and rows count from 1: column 1 of row 2 is index 80, and column 80 of row 25 is index
  // 1999, the last.
  static size_t Index(int column, int row) { return static_cast<size_t>((row - 1) * kColumns + column - 1); }
  std::array<host::Cell, kColumns * kRows> cells{};
};

enum class Kind { kConsole, kTeletype, kGlyph, kBlank };

// The bytes are sent singly, with one attribute for the whole step. For kBlank their values are
// ignored and their number says how often to blank.
struct Step {
  Kind kind;
  std::string bytes;
  uint8_t attr;
};

struct ScreenCase {
  const char* name;
  int column, row;  // where the cursor starts
  std::vector<Step> steps;
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class SameAsVirtualScreen : public ::testing::TestWithParam<ScreenCase> {};

// Both screens get the same starting cells, cursor and bytes; the comparison comes after the last
// step, so a case shows the combined effect of its steps.
TEST_P(SameAsVirtualScreen, CellsAndCursor) {
  const ScreenCase& c = GetParam();
  CellArray cells;
  dos::TextScreen screen(cells);
  host::VirtualScreen model;
  screen.Clear(0x07);
  for (int r = 1; r <= kRows; ++r)  // a recognisable screen to scroll
    for (int col = 1; col <= kColumns; ++col) {
      // Neighbouring rows differ by one letter and the attribute is the row number, so a scroll by
      // the wrong distance shows up in both halves of a cell. Row 1, column 1 holds 'C' with
      // attribute 1.
      const auto ch = static_cast<uint8_t>('A' + (r + col) % 26);
      cells.PutCell(col, r, ch, static_cast<uint8_t>(r));
      model.SetCell(col, r, host::Cell{ch, static_cast<uint8_t>(r)});
    }
  // The starting position goes to both sides unchecked, so a case can also compare how they treat
  // one outside the screen, such as column 0, row 99.
  screen.SetCursor(c.column, c.row);
  model.SetCursor(c.column, c.row);
  for (const Step& s : c.steps) {
    for (const char byte : s.bytes) {
      // char may be signed, so the byte is made unsigned before it is passed on.
      const auto b = static_cast<uint8_t>(byte);
      switch (s.kind) {
        case Kind::kConsole: screen.ConsoleByte(b, s.attr); model.WriteConsole(b, s.attr); break;
        case Kind::kTeletype: screen.TeletypeByte(b, s.attr); model.WriteTeletype(b, s.attr); break;
        case Kind::kGlyph: screen.Glyph(b, s.attr); model.PutGlyph(b, s.attr); break;
        case Kind::kBlank:
          screen.Blank(s.attr);
          // The model's blank is built from a space stored at its own cursor, which is where the
          // screen under test has to blank too.
          model.SetCell(model.column(), model.row(), host::Cell{' ', s.attr});
          break;
      }
    }
  }
  EXPECT_EQ(screen.column(), model.column());
  EXPECT_EQ(screen.row(), model.row());
  // The first differing cell ends the test, which keeps one shifted row from printing up to 2000
  // failures.
  for (int r = 1; r <= kRows; ++r)
    for (int col = 1; col <= kColumns; ++col)
      ASSERT_EQ(cells.cells[CellArray::Index(col, r)], model.At(col, r)) << "column " << col << " row " << r;
}

// 85 characters exceed the 80 columns, so the line wraps from whatever column it starts. It has to
// be defined before kScreens, which copies it during initialisation.
const std::string kLongLine(85, '#');

// The glyph case gives its string an explicit length of 7, because a plain literal would end at
// the zero byte and lose the escape byte behind it.
const ScreenCase kScreens[] = {
    {"console text wraps at column 80", 78, 3, {{Kind::kConsole, "abcdef", 0x1F}}},
    {"console line feed keeps the column", 10, 4, {{Kind::kConsole, "ab\ncd\r\ne", 0x4E}}},
    {"backspace stops at column 1 and bell shows nothing", 2, 5, {{Kind::kConsole, "\b\b\bx\ay", 0x07}}},
    {"teletype line feed returns to column 1", 30, 7, {{Kind::kTeletype, "one\ntwo\n\nthree", 0x0A}}},
    {"teletype tab goes to the next multiple of 8", 3, 2, {{Kind::kTeletype, "\tA\t\tB\t", 0x07}}},
    {"scroll at the bottom row blanks in the current colours", 70, 25,
     {{Kind::kTeletype, "last\nnew", 0x5C}, {Kind::kConsole, kLongLine, 0x21}}},
    {"a glyph shows control bytes", 1, 1, {{Kind::kGlyph, std::string("\r\n\b\a\t\0\x1B", 7), 0x70}}},
    {"glyph at the last cell scrolls", 80, 25, {{Kind::kGlyph, "Z", 0x07}}},
    {"blank leaves the cursor", 40, 12, {{Kind::kConsole, "xyz", 0x07}, {Kind::kBlank, "-", 0x30}}},
    {"cursor outside the screen moves to the edge", 0, 99, {{Kind::kConsole, "q", 0x07}}},
};

INSTANTIATE_TEST_SUITE_P(Writes, SameAsVirtualScreen, ::testing::ValuesIn(kScreens),
                         pit_test::NameFrom<&ScreenCase::name>());

TEST(TextScreen, ClearBlanksInTheAttributeAndHomesTheCursor) {
  CellArray cells;
  dos::TextScreen screen(cells);
  // The cursor is moved away from the corner first, so finding it at column 1, row 1 shows that
  // Clear put it there.
  screen.SetCursor(40, 20);
  screen.Clear(0x1E);
  EXPECT_EQ(screen.column(), 1);
  EXPECT_EQ(screen.row(), 1);
  // The cells start zeroed, so one that Clear missed differs in both character and attribute.
  for (const host::Cell& cell : cells.cells) ASSERT_EQ(cell, (host::Cell{' ', 0x1E}));
}

}  // namespace
