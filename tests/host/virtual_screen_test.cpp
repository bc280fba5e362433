/*
 * Checks an 80 by 25 text screen whose columns and rows count from 1: where characters land, how
 * the cursor moves, when rows scroll and how code page 437 bytes read back as Unicode. Characters
 * go in through a console path and a teletype path, which treat a line feed differently.
 */
#include "host/virtual_screen.h"

#include <gtest/gtest.h>

namespace {

using host::VirtualScreen;

TEST(VirtualScreen, WriteReachingColumn80GoesOnAtColumn1OfTheNextRow) {
  VirtualScreen s;
  s.SetCursor(79, 3);
  for (char c : std::string("abc")) s.WriteConsole(static_cast<uint8_t>(c), 0x1E);
  EXPECT_EQ(s.At(79, 3).ch, 'a');
  EXPECT_EQ(s.At(80, 3).ch, 'b');
  EXPECT_EQ(s.At(1, 4).ch, 'c');
  EXPECT_EQ(s.At(1, 4).attr, 0x1E);
  EXPECT_EQ(s.column(), 2);
  EXPECT_EQ(s.row(), 4);
}

TEST(VirtualScreen, ScrollsUpAtTheBottom) {
  VirtualScreen s;
  s.SetCursor(1, 1);
  for (char c : std::string("top")) s.WriteTeletype(static_cast<uint8_t>(c), 7);
  s.SetCursor(1, 25);
  for (char c : std::string("last\nnew")) s.WriteTeletype(static_cast<uint8_t>(c), 7);
  EXPECT_EQ(s.RowText(1), "");       // "top" scrolled away
  EXPECT_EQ(s.RowText(24), "last");
  EXPECT_EQ(s.RowText(25), "new");
  EXPECT_EQ(s.row(), 25);
}

// The write to column 80 wraps at once, without waiting for another character, so x already stands
// in row 24.
TEST(VirtualScreen, WrapOnTheLastCellScrolls) {
  VirtualScreen s;
  s.SetCursor(80, 25);
  s.WriteConsole('x', 7);
  EXPECT_EQ(s.At(80, 24).ch, 'x');
  EXPECT_EQ(s.column(), 1);
  EXPECT_EQ(s.row(), 25);
}

TEST(VirtualScreen, ConsoleLineFeedKeepsTheColumnTeletypeReturns) {
  VirtualScreen s;
  s.SetCursor(10, 5);
  s.WriteConsole('\n', 7);
  EXPECT_EQ(s.column(), 10);
  EXPECT_EQ(s.row(), 6);
  s.WriteTeletype('\n', 7);
  EXPECT_EQ(s.column(), 1);
  EXPECT_EQ(s.row(), 7);
  // Tab stops lie 8 columns apart, so column 1 goes to 9.
  s.WriteTeletype('\t', 7);
  EXPECT_EQ(s.column(), 9);
}

TEST(VirtualScreen, CursorOutsideTheScreenMovesToTheNearestEdge) {
  VirtualScreen s;
  s.SetCursor(0, 0);
  EXPECT_EQ(s.column(), 1);
  EXPECT_EQ(s.row(), 1);
  s.SetCursor(200, 99);
  EXPECT_EQ(s.column(), 80);
  EXPECT_EQ(s.row(), 25);
}

TEST(VirtualScreen, BoxDrawingAndFullBlockShowAsUnicode) {
  VirtualScreen s;
  // Byte 0x00 still takes a cell and reads back as the space before A.
  for (int c : {0xC9, 0xCD, 0xBB, 0xB3, 0xDB, 0x00, 0x41}) s.WriteConsole(static_cast<uint8_t>(c), 7);
  EXPECT_EQ(s.RowText(1), "╔═╗│█ A");
}

}  // namespace
