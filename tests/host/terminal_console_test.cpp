/*
 * Checks how a VirtualScreen turns into terminal bytes, at two levels. The ScreenRenderer tests
 * compare escape sequences exactly, since a draw should send only what changed and only what fits
 * the terminal. The TerminalConsole tests let the console write into a pipe, feed the drained
 * bytes to TerminalModel, a small terminal emulator, and compare its rows and cursor with the
 * screen; Update does these steps in one call. The model keeps its state from call to call, so
 * drained bytes must be applied in order, or it no longer matches what the console has sent.
 */
#include "host/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/console.h"

namespace {

using host::ScreenRenderer;
using host::TerminalSize;
using host::VirtualScreen;

// --- the renderer on a small terminal ---------------------------------------------------

TEST(ScreenRenderer, DrawsClippedToASmallTerminalThenOnlyWhatChanged) {
  VirtualScreen screen;
  screen.SetCell(1, 1, {'A', 0x1E});  // yellow on blue
  screen.SetCell(2, 1, {'B', 0x1E});
  screen.SetCell(3, 1, {0xC9, 0x07});  // double box corner
  screen.SetCell(7, 1, {'Z', 0x07});   // outside a 6-column terminal
  screen.SetCursor(2, 2);
  ScreenRenderer renderer;
  // After this nothing on the terminal counts as known, so the first draw sends blank cells too.
  renderer.Invalidate();
  const TerminalSize small{6, 2};

  // 1Eh gives 93 (yellow) on 44 (blue). The box corner is followed by an explicit move to column
  // 4, so the rest of the row lands correctly whatever width the terminal gave the glyph. Z in
  // column 7 sends nothing and only sets clipped().
  EXPECT_EQ(renderer.Draw(screen, screen.TakeDirtyRows(), small),
            "\x1b[1;1H\x1b[0;93;44mAB\x1b[0;37;40m╔\x1b[1;4H   "
            "\x1b[2;1H      "
            "\x1b[2;2H\x1b[?25h");
  EXPECT_TRUE(renderer.clipped());

  // White on red; the blanks before it are resent, shorter than a cursor movement.
  screen.SetCell(5, 2, {'x', 0x4F});
  // The cursor was left at column 2 and x belongs in column 5: three blanks take three bytes,
  // while the movement \x1b[2;5H takes six.
  EXPECT_EQ(renderer.Draw(screen, screen.TakeDirtyRows(), small), "   \x1b[0;97;41mx\x1b[2;2H");
  EXPECT_EQ(renderer.Draw(screen, screen.TakeDirtyRows(), small), "");

  screen.set_cursor_visible(false);
  EXPECT_EQ(renderer.Draw(screen, screen.TakeDirtyRows(), small), "\x1b[?25l");
}

TEST(ScreenRenderer, ClippedOnlyWhenSomethingShownFallsOutside) {
  VirtualScreen screen;
  screen.SetCell(80, 24, {'x', 0x07});
  ScreenRenderer renderer;
  renderer.Invalidate();
  (void)renderer.Draw(screen, screen.TakeDirtyRows(), {80, 24});
  EXPECT_FALSE(renderer.clipped()) << "row 25 is blank";
  // A space on a coloured background is visible, so losing it counts as clipping, unlike the
  // default blanks of row 25 before.
  screen.SetCell(3, 25, {' ', 0x17});  // a blue blank
  (void)renderer.Draw(screen, screen.TakeDirtyRows(), {80, 24});
  EXPECT_TRUE(renderer.clipped());
  EXPECT_EQ(renderer.clipped_size().rows, 24);
}

TEST(ScreenRenderer, MapsThePcPaletteToSgr) {
  struct Case {
    uint8_t attr;
    const char* sgr;
  };
  // PC colours have blue in bit 0 and red in bit 2, SGR has them the other way round, and green
  // stays in bit 1. So brown, 6, becomes 3 and is sent as 33, and a cyan background, 3, becomes 6
  // and is sent as 46. Bit 3 selects the bright codes from 90 up, and bit 7 adds the 5 for
  // blinking.
  const Case cases[] = {
      {0x07, "\x1b[0;37;40m"},  // light grey on black
      {0x01, "\x1b[0;34;40m"},  // blue
      {0x06, "\x1b[0;33;40m"},  // brown
      {0x0C, "\x1b[0;91;40m"},  // light red
      {0x0F, "\x1b[0;97;40m"},  // white
      {0x70, "\x1b[0;30;47m"},  // black on light grey
      {0x3E, "\x1b[0;93;46m"},  // yellow on cyan
      {0x9F, "\x1b[0;97;44;5m"},  // blinking white on blue
  };
  for (const Case& c : cases) EXPECT_EQ(host::SgrOf(c.attr), c.sgr) << int{c.attr};
}

// --- the console against a small terminal model -------------------------------------------

// What a terminal shows after the console's bytes: glyphs by cell, enough of VT100 for
// the sequences the console sends (cursor position, SGR, modes, CR, LF, BS, scrolling).
class TerminalModel {
 public:
  TerminalModel(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(static_cast<size_t>(columns * rows), " ") {}

  // No partial sequence is remembered between calls, so an escape sequence or a UTF-8 glyph has to
  // arrive whole in one string. A failed ASSERT leaves only this method; the calling test goes on.
  void Apply(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b) {
        ASSERT_EQ(bytes[i + 1], '[') << "only CSI sequences are sent";
        size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7e)) ++end;
        ASSERT_LT(end, bytes.size());
        const std::string params = bytes.substr(i + 2, end - i - 2);
        Csi(params, bytes[end]);
        i = end + 1;
      } else if (c == '\r') {
        col_ = 1, ++i;
      } else if (c == '\n') {
        LineFeed(), ++i;
      } else if (c == '\b') {
        if (col_ > 1) --col_;
        ++i;
      } else {
        // The first byte of a UTF-8 character tells its length: a box glyph starts with E2h, so
        // three bytes go into one cell.
        const size_t len = c < 0x80 ? 1 : c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
        if (col_ <= columns_) cells_[Index(col_, row_)] = bytes.substr(i, len);
        // The model never wraps. With wrapping off the cursor stays in the last column and further
        // glyphs overwrite that cell; with it on, the column runs past the edge, where glyphs are
        // dropped.
        if (col_ < columns_ || !wrap_off_) ++col_;
        i += len;
      }
    }
  }
  std::string Row(int row) const {
    std::string s;
    for (int c = 1; c <= columns_; ++c) s += cells_[Index(c, row)];
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  int column() const { return col_; }
  int row() const { return row_; }
  int scrolled() const { return scrolled_; }
  bool alternate_screen_used() const { return alternate_; }
  bool wrap_off() const { return wrap_off_; }
  bool cursor_hidden() const { return hidden_; }

 private:
  size_t Index(int c, int r) const { return static_cast<size_t>((r - 1) * columns_ + (c - 1)); }
  // The column is kept, so text starts at the left edge only if a CR was sent too. In the bottom
  // row the top row is lost, which scrolled_ counts.
  void LineFeed() {
    if (row_ < rows_) {
      ++row_;
      return;
    }
    cells_.erase(cells_.begin(), cells_.begin() + columns_);
    cells_.insert(cells_.end(), static_cast<size_t>(columns_), " ");
    ++scrolled_;
  }
  void Csi(const std::string& params, char final_byte) {
    if (final_byte == 'H') {
      // These defaults stand when the sequence has no parameters, which means the top left corner.
      int r = 1, c = 1;
      std::sscanf(params.c_str(), "%d;%d", &r, &c);
      row_ = r, col_ = c;
    } else if (params == "?7" ) {
      wrap_off_ = final_byte == 'l';
    } else if (params == "?25") {
      hidden_ = final_byte == 'l';
    } else if (params == "?1049" || params == "?47") {
      // Set by switching to the alternate screen or back, and never cleared, so a single use at
      // any time is seen.
      alternate_ = true;
    } else if (final_byte == 'J') {
      std::fill(cells_.begin(), cells_.end(), " ");
    }
  }

  int columns_, rows_;
  std::vector<std::string> cells_;
  int col_ = 1, row_ = 1, scrolled_ = 0;
  bool wrap_off_ = false, hidden_ = false, alternate_ = false;
};

// The console's terminal: a pipe whose read end the test drains.
struct Pipe {
  Pipe() {
    // With a non-blocking read end, Drain stops once the pipe is empty instead of waiting. Writes
    // still block, and nobody reads meanwhile, so the output between two drains has to fit into
    // the pipe's buffer.
    if (::pipe(fds) == 0) ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  int fds[2] = {-1, -1};
};

// A TerminalConsole drawing into a pipe whose bytes feed the model.
class TerminalConsoleTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_GE(pipe_.fds[0], 0); }
  std::string Drain() {
    std::string bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipe_.fds[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
    return bytes;
  }
  void Update() {
    console_.Flush();
    terminal_.Apply(Drain());
  }
  // Every row of the screen model as the terminal shows it.
  void ExpectTerminalShowsTheScreen(int rows = VirtualScreen::kRows) {
    for (int r = 1; r <= rows; ++r) ASSERT_EQ(terminal_.Row(r), screen_.RowText(r)) << "row " << r;
    // A hidden cursor may stand anywhere, since nobody can see it.
    if (screen_.cursor_visible()) {
      EXPECT_EQ(terminal_.column(), screen_.column());
      EXPECT_EQ(terminal_.row(), screen_.row());
    }
  }

  Pipe pipe_;
  TerminalSize size_{80, 30};
  TerminalModel terminal_{80, 30};
  VirtualScreen screen_;
  host::QueueKeySource keys_;
  // Built last because it uses the members above. The size is asked for through a function, so a
  // test can change size_ after construction.
  host::TerminalConsole console_{screen_, keys_, pipe_.fds[1], [this] { return size_; }};
};

TEST_F(TerminalConsoleTest, LineModeRunsOnFromTheCursorLikeATeletype) {
  terminal_.Apply("$ nk /sn\r\n");  // the shell's line
  console_.StdWrite("SERIAL\n", 7);
  console_.SetTextColor(pit::color::kYellow);
  console_.StdWrite("\tok", 3);
  console_.SetTextColor(pit::color::kLightGray);
  console_.Write("a\nb", 3);  // console write: line feed keeps the column
  const std::string bytes = Drain();
  // StdWrite turns \n into CR LF and the tab into eight blanks, up to column 9. Write sends a bare
  // line feed, so b lands in column 12, just right of where a stood. Light grey on black is sent
  // as a plain reset, which returns to the terminal's own colours.
  EXPECT_EQ(bytes, "SERIAL\r\n\x1b[0;93;40m        ok\x1b[0ma\nb");
  terminal_.Apply(bytes);
  EXPECT_EQ(terminal_.Row(1), "$ nk /sn");
  EXPECT_EQ(terminal_.Row(2), "SERIAL");
  EXPECT_EQ(terminal_.Row(3), "        oka");
  EXPECT_EQ(terminal_.Row(4), "           b");
  EXPECT_FALSE(console_.screen_mode());
  console_.Finish();
  EXPECT_EQ(Drain(), "");  // default colours already, cursor shown: nothing to undo
}

TEST_F(TerminalConsoleTest, ScreenModeKeepsTheShellTextInTheScrollbackAndRedrawsIncrementally) {
  terminal_.Apply("$ nk\r\n");
  console_.Clear();
  Update();
  // The cursor stood in row 2, so exactly the two rows in use are pushed up. Erasing them in place
  // would have lost the shell's text.
  EXPECT_EQ(terminal_.scrolled(), 2) << "the shell's lines went up into the scrollback";
  EXPECT_TRUE(terminal_.wrap_off());

  // A menu-like screen: colours, box glyphs, cursor positioning, a full last row.
  console_.SetAttribute(0x1F);
  console_.Printf("\xc9\xcd\xcd\xbb EEPROM Utility\n");
  console_.SetCursor(1, 3);
  console_.SetAttribute(0x07);
  console_.Printf("<0>  Serial Number");
  console_.SetCursor(1, 25);
  for (int i = 0; i < 80; ++i) console_.PutChar(static_cast<char>('0' + i % 10));
  console_.SetCursor(27, 3);
  Update();
  ExpectTerminalShowsTheScreen();
  EXPECT_EQ(terminal_.scrolled(), 2) << "the glyph in the corner did not scroll";

  // Small edits draw only the changed cells.
  console_.SetCursor(6, 3);
  console_.Printf("S");
  console_.BlankCell();
  console_.Flush();
  const std::string edit = Drain();
  // Two cells changed; resending even one full row would take at least 80 bytes.
  EXPECT_LT(edit.size(), 40u) << edit;
  terminal_.Apply(edit);
  ExpectTerminalShowsTheScreen();

  // Scrolling the whole screen, then a clear: both redraw correctly.
  console_.SetCursor(1, 25);
  // Both line feeds come in the bottom row, so the screen scrolls twice and its contents move up
  // two rows.
  console_.StdWrite("one\ntwo\n", 8);
  Update();
  ExpectTerminalShowsTheScreen();
  console_.Clear();
  console_.Printf("again");
  Update();
  ExpectTerminalShowsTheScreen();

  EXPECT_FALSE(terminal_.alternate_screen_used());
  EXPECT_FALSE(console_.clipped());
}

TEST_F(TerminalConsoleTest, FinishLeavesTheScreenVisibleAndTheCursorBelowIt) {
  console_.Clear();
  console_.SetCursor(1, 10);
  console_.Printf("last line");
  console_.SetCursor(5, 2);
  console_.SetCursorShape(pit::CursorShape::kHidden);
  Update();
  EXPECT_TRUE(terminal_.cursor_hidden());
  console_.Finish();
  terminal_.Apply(Drain());
  EXPECT_EQ(terminal_.Row(10), "last line");
  // The row below the last text, 10, and not the one below the cursor, which was in row 2:
  // otherwise the shell's prompt would overwrite the screen.
  EXPECT_EQ(terminal_.row(), 11);
  EXPECT_EQ(terminal_.column(), 1);
  EXPECT_FALSE(terminal_.wrap_off());
  EXPECT_FALSE(terminal_.cursor_hidden());
}

TEST_F(TerminalConsoleTest, SmallTerminalShowsTheTopLeftPart) {
  size_ = {40, 10};
  terminal_ = TerminalModel{40, 10};
  console_.Clear();
  console_.SetCursor(35, 2);
  console_.Printf("Choice:");   // crosses the right edge
  console_.SetCursor(1, 20);
  console_.Printf("below");     // under the bottom edge
  console_.SetCursor(38, 2);
  Update();
  // The text starts in column 35, so six letters reach column 40 and the colon is cut off.
  EXPECT_EQ(terminal_.Row(2), std::string(34, ' ') + "Choice");
  for (int r = 1; r <= 10; ++r)
    if (r != 2) {
      EXPECT_EQ(terminal_.Row(r), "") << r;
    }
  EXPECT_TRUE(console_.clipped());
}

}  // namespace
