// The console on a real terminal. The VirtualScreen stays the model; this draws it on the
// terminal's normal screen (no alternate screen, so what a tool leaves stays visible after
// it ends), 80 x 25 cells in the PC's 16 foreground and 8 background colours, code page 437
// shown as Unicode.
//
// Two ways of drawing, as on a DOS console:
// - line mode, from the start: output runs on from the shell's cursor like a teletype, so
//   a command-line run ("nk /sn") prints its result where the prompt was;
// - screen mode, from the first full-screen operation (clear, cursor positioning, blanking
//   a cell): the previous terminal contents are scrolled up into the scrollback, the
//   screen's 25 rows take the top of the terminal and are redrawn incrementally (only the
//   changed cells of the rows the screen marks dirty).
// A terminal smaller than 80 x 25 shows the top-left part (clipped); clipped() tells.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "host/key_source.h"
#include "host/screen_console.h"
#include "host/virtual_screen.h"

namespace host {

struct TerminalSize {
  int columns = VirtualScreen::kColumns;
  int rows = VirtualScreen::kRows;
};

// Size of the terminal behind `fd`; 80 x 25 when it cannot be told.
TerminalSize QueryTerminalSize(int fd);

// SGR sequence of a PC attribute: foreground 0-15 (8-15 bright), background 0-7, bit 7 blink.
std::string SgrOf(uint8_t attr);

// Turns the screen into terminal bytes, remembering what the terminal already shows.
class ScreenRenderer {
 public:
  // Bytes that bring the terminal from the last drawing to the screen's present contents:
  // the changed cells of `dirty_rows` (bit r-1 for row r; every row after Invalidate),
  // then the cursor. Screen row r is terminal row r; cells outside `size` are not drawn.
  std::string Draw(const VirtualScreen& screen, uint32_t dirty_rows, TerminalSize size);
  // The terminal shows nothing known (first drawing, resize): the next Draw repaints all.
  void Invalidate();
  // True once a drawing had to leave out cells that show something; clipped_size() is
  // the terminal's size then.
  bool clipped() const { return clipped_; }
  TerminalSize clipped_size() const { return clipped_size_; }

 private:
  void MoveTo(int column, int row, std::string& out);
  // Unchanged plain cells between the terminal's cursor and `column` are sent again when
  // that is shorter than a cursor movement.
  bool FillGap(const VirtualScreen& screen, int column, int row, std::string& out);
  static constexpr int kMaxGapFill = 4;
  void NoteClipping(const VirtualScreen& screen, uint32_t rows_to_check, TerminalSize size);

  std::array<Cell, VirtualScreen::kColumns * VirtualScreen::kRows> shown_{};
  bool valid_ = false;
  bool clipped_ = false;
  TerminalSize clipped_size_;
  int attr_ = -1;         // attribute the terminal draws with; -1 unknown
  int column_ = -1;       // terminal cursor; -1 unknown
  int row_ = -1;
  int cursor_on_ = -1;    // terminal cursor shown (1), hidden (0), unknown (-1)
};

// Raw mode of the tty and its restoration on every way out: the destructor, SIGINT,
// SIGTERM, SIGHUP (also sent when the parent process dies), SIGQUIT and SIGABRT restore it
// and then end the process as the signal would; Ctrl-Z restores it while stopped.
// One per process.
class TerminalSession {
 public:
  TerminalSession(int in_fd, int out_fd);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  bool active() const { return active_; }

  // True once after the terminal was resized, or the process continued after Ctrl-Z.
  static bool TakeRedrawRequest();

 private:
  bool active_ = false;
};

class TerminalConsole : public ScreenConsole {
 public:
  // Draws on `out_fd`; `size` tells the terminal's size (default: asks `out_fd`).
  TerminalConsole(VirtualScreen& screen, KeySource& keys, int out_fd,
                  std::function<TerminalSize()> size = {});
  ~TerminalConsole() override;

  void Clear() override;
  void SetCursor(int column, int row) override;
  void BlankCell() override;
  void Write(const char* text, size_t length) override;
  void StdWrite(const char* text, size_t length) override;
  void PutChar(char c) override;
  bool KeyAvailable() override;
  void SetCursorShape(pit::CursorShape shape) override;

  // Brings the terminal up to date with the screen.
  void Flush();
  // Leaves the terminal for the shell: colours reset, cursor shown; in screen mode the
  // cursor goes below the last used row, so everything drawn stays visible. Idempotent.
  void Finish();
  bool screen_mode() const { return screen_mode_; }
  bool clipped() const { return renderer_.clipped(); }
  TerminalSize clipped_size() const { return renderer_.clipped_size(); }

 protected:
  void Changed() override;
  void BeforeWait() override { Flush(); }

 private:
  void EnterScreenMode();
  // Line mode: one byte through the screen model and its echo on the terminal.
  void LineByte(uint8_t c, bool teletype);
  void LineAttr(uint8_t attr);
  void Send();

  int fd_;
  std::function<TerminalSize()> size_query_;
  TerminalSize size_;
  ScreenRenderer renderer_;
  std::string out_;
  bool screen_mode_ = false;
  bool finished_ = false;
  int line_attr_ = 0x07;  // attribute of the line-mode output; 07h is the terminal's default
  bool changes_pending_ = false;
  std::chrono::steady_clock::time_point pending_since_{};
};

}  // namespace host
