#include "host/terminal_console.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace host {

namespace {

constexpr int kColumns = VirtualScreen::kColumns;
constexpr int kRows = VirtualScreen::kRows;
constexpr uint8_t kDefaultAttr = 0x07;
constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kBrightBit = 0x08;
// While the screen is drawn, changes are sent when the tool waits for a key; a tool that
// goes on writing without waiting has its changes sent after this long.
constexpr auto kFlushInterval = std::chrono::milliseconds(40);

// PC colour number (black, blue, green, cyan, red, magenta, brown, light grey) to the
// ANSI colour number (black, red, green, yellow, blue, magenta, cyan, white).
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr char kSgrReset[] = "\x1b[0m";
constexpr char kCursorShow[] = "\x1b[?25h";
constexpr char kCursorHide[] = "\x1b[?25l";
// Autowrap is off while the screen is drawn: a glyph in the last column of the last row
// must not scroll the terminal.
constexpr char kWrapOff[] = "\x1b[?7l";
constexpr char kWrapOn[] = "\x1b[?7h";
constexpr char kHomeAndErase[] = "\x1b[H\x1b[2J";
// What the signal handlers send before the tty settings are restored.
constexpr char kResetBytes[] = "\x1b[0m\x1b[?7h\x1b[?25h";

void Append(std::string& out, const char* text) { out += text; }

void AppendCursorPosition(std::string& out, int column, int row) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "\x1b[%d;%dH", row, column);
  out += buffer;
}

void WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

// State the signal handlers reach: only async-signal-safe use (write, tcsetattr, sigaction).
struct TtyState {
  int in_fd = -1;
  int out_fd = -1;
  termios saved{};
  termios raw{};
  volatile sig_atomic_t armed = 0;
};
TtyState g_tty;
volatile sig_atomic_t g_redraw = 0;

constexpr std::array<int, 5> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};

void RestoreTty() {
  if (!g_tty.armed) return;
  WriteAll(g_tty.out_fd, kResetBytes, sizeof kResetBytes - 1);
  WriteAll(g_tty.out_fd, "\r\n", 2);
  ::tcsetattr(g_tty.in_fd, TCSANOW, &g_tty.saved);
}

void OnEndingSignal(int sig) {
  RestoreTty();
  g_tty.armed = 0;
  // SA_RESETHAND has put the default action back; the signal, blocked while this handler
  // runs, ends the process as soon as the handler returns.
  ::raise(sig);
}

void InstallHandler(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(sig, &action, nullptr);
}

bool Ignored(int sig) {
  struct sigaction current {};
  return ::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void OnStop(int) {
  const int saved_errno = errno;
  if (g_tty.armed) ::tcsetattr(g_tty.in_fd, TCSANOW, &g_tty.saved);
  WriteAll(g_tty.out_fd, kResetBytes, sizeof kResetBytes - 1);
  InstallHandler(SIGTSTP, SIG_DFL, 0);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);  // stops here until SIGCONT
  InstallHandler(SIGTSTP, OnStop, 0);
  if (g_tty.armed) ::tcsetattr(g_tty.in_fd, TCSANOW, &g_tty.raw);
  g_redraw = 1;
  errno = saved_errno;
}

void OnResize(int) { g_redraw = 1; }

}  // namespace

TerminalSize QueryTerminalSize(int fd) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
    return {ws.ws_col, ws.ws_row};
  return {};
}

std::string SgrOf(uint8_t attr) {
  const int fg = kAnsiOfPc[attr & 0x07] + ((attr & kBrightBit) ? 90 : 30);
  const int bg = kAnsiOfPc[(attr >> 4) & 0x07] + 40;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "\x1b[0;%d;%d%sm", fg, bg, (attr & kBlinkBit) ? ";5" : "");
  return buffer;
}

// ---------------------------------------------------------------------------------------
// ScreenRenderer

void ScreenRenderer::Invalidate() {
  valid_ = false;
  attr_ = column_ = row_ = cursor_on_ = -1;
}

void ScreenRenderer::MoveTo(int column, int row, std::string& out) {
  if (column == column_ && row == row_) return;
  AppendCursorPosition(out, column, row);
  column_ = column;
  row_ = row;
}

bool ScreenRenderer::FillGap(const VirtualScreen& screen, int column, int row, std::string& out) {
  if (row != row_ || column_ < 1 || column <= column_ || column - column_ > kMaxGapFill) return false;
  for (int c = column_; c < column; ++c) {
    const Cell& cell = screen.At(c, row);
    if (cell.attr != attr_ || cell.ch < 0x20 || cell.ch >= 0x7F) return false;
  }
  for (int c = column_; c < column; ++c) out += static_cast<char>(screen.At(c, row).ch);
  column_ = column;
  return true;
}

void ScreenRenderer::NoteClipping(const VirtualScreen& screen, uint32_t rows_to_check,
                                  TerminalSize size) {
  // Only cells that show something count: a glyph, or a coloured background.
  constexpr uint8_t kBackgroundBits = 0x70;
  for (int r = 1; r <= kRows; ++r) {
    if (!(rows_to_check & (1u << (r - 1)))) continue;
    for (int c = r > size.rows ? 1 : size.columns + 1; c <= kColumns; ++c) {
      const Cell& cell = screen.At(c, r);
      if ((cell.ch != ' ' && cell.ch != 0) || (cell.attr & kBackgroundBits)) {
        clipped_ = true;
        clipped_size_ = size;
        return;
      }
    }
  }
}

std::string ScreenRenderer::Draw(const VirtualScreen& screen, uint32_t dirty_rows,
                                 TerminalSize size) {
  std::string out;
  const int columns = std::min(kColumns, size.columns);
  const int rows = std::min(kRows, size.rows);
  if (columns < kColumns || rows < kRows) NoteClipping(screen, valid_ ? dirty_rows : ~0u, size);
  for (int r = 1; r <= rows; ++r) {
    if (valid_ && !(dirty_rows & (1u << (r - 1)))) continue;
    for (int c = 1; c <= columns; ++c) {
      const Cell& cell = screen.At(c, r);
      Cell& shown = shown_[static_cast<size_t>((r - 1) * kColumns + (c - 1))];
      if (valid_ && shown == cell) continue;
      if (!FillGap(screen, c, r, out)) MoveTo(c, r, out);
      if (attr_ != cell.attr) {
        out += SgrOf(cell.attr);
        attr_ = cell.attr;
      }
      out += Cp437ToUtf8(cell.ch);
      shown = cell;
      // An ASCII glyph is one cell wide everywhere; after any other glyph, or in the
      // terminal's last column, the terminal's cursor is placed anew before the next cell.
      if (cell.ch >= 0x20 && cell.ch < 0x7F && c < size.columns)
        ++column_;
      else
        column_ = -1;
    }
  }
  valid_ = true;

  const bool show = screen.cursor_visible() && screen.column() <= size.columns &&
                    screen.row() <= size.rows;
  if (show) MoveTo(screen.column(), screen.row(), out);
  if (cursor_on_ != static_cast<int>(show)) {
    Append(out, show ? kCursorShow : kCursorHide);
    cursor_on_ = show;
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// TerminalSession

TerminalSession::TerminalSession(int in_fd, int out_fd) {
  if (::tcgetattr(in_fd, &g_tty.saved) != 0) return;
  g_tty.in_fd = in_fd;
  g_tty.out_fd = out_fd;
  g_tty.raw = g_tty.saved;
  termios& raw = g_tty.raw;
  // Keys one by one, unechoed, untranslated (Enter stays CR, Ctrl-S/Ctrl-Q are keys);
  // ISIG stays on so Ctrl-C ends the run the usual way (through the handler below).
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                        ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // the console sends its own CR LF
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // A signal the parent set to be ignored (nohup) stays ignored.
  for (int sig : kEndingSignals)
    if (!Ignored(sig)) InstallHandler(sig, OnEndingSignal, SA_RESETHAND);
  InstallHandler(SIGTSTP, OnStop, 0);
  InstallHandler(SIGWINCH, OnResize, 0);  // no SA_RESTART: a wait for a key wakes to redraw
  // A parent that dies (a closed terminal window, a killed tmux) ends the run by SIGHUP.
  ::prctl(PR_SET_PDEATHSIG, SIGHUP);
  g_tty.armed = 1;
  if (::tcsetattr(in_fd, TCSADRAIN, &raw) != 0) {
    g_tty.armed = 0;
    return;
  }
  active_ = true;
}

TerminalSession::~TerminalSession() {
  if (!active_) return;
  g_tty.armed = 0;
  ::tcsetattr(g_tty.in_fd, TCSADRAIN, &g_tty.saved);
  for (int sig : kEndingSignals)
    if (!Ignored(sig)) InstallHandler(sig, SIG_DFL, 0);
  InstallHandler(SIGTSTP, SIG_DFL, 0);
  InstallHandler(SIGWINCH, SIG_DFL, 0);
}

bool TerminalSession::TakeRedrawRequest() {
  if (!g_redraw) return false;
  g_redraw = 0;
  return true;
}

// ---------------------------------------------------------------------------------------
// TerminalConsole

TerminalConsole::TerminalConsole(VirtualScreen& screen, KeySource& keys, int out_fd,
                                 std::function<TerminalSize()> size)
    : ScreenConsole(screen, keys), fd_(out_fd), size_query_(std::move(size)) {
  if (!size_query_) size_query_ = [fd = fd_] { return QueryTerminalSize(fd); };
  size_ = size_query_();
}

TerminalConsole::~TerminalConsole() { Finish(); }

void TerminalConsole::Send() {
  if (out_.empty()) return;
  WriteAll(fd_, out_.data(), out_.size());
  out_.clear();
}

void TerminalConsole::EnterScreenMode() {
  size_ = size_query_();
  Append(out_, kSgrReset);
  // Everything the terminal showed moves up into the scrollback, unharmed.
  for (int r = 0; r < size_.rows; ++r) out_ += "\r\n";
  Append(out_, kWrapOff);
  renderer_.Invalidate();
  screen_mode_ = true;
}

void TerminalConsole::Flush() {
  if (TerminalSession::TakeRedrawRequest()) {
    size_ = size_query_();
    if (screen_mode_) {
      Append(out_, kSgrReset);
      Append(out_, kHomeAndErase);
      Append(out_, kWrapOff);
      renderer_.Invalidate();
    }
  }
  const uint32_t dirty = screen().TakeDirtyRows();
  if (screen_mode_) out_ += renderer_.Draw(screen(), dirty, size_);
  Send();
  changes_pending_ = false;
}

void TerminalConsole::Changed() {
  if (!screen_mode_) return;
  const auto now = std::chrono::steady_clock::now();
  if (!changes_pending_) {
    changes_pending_ = true;
    pending_since_ = now;
  } else if (now - pending_since_ >= kFlushInterval) {
    Flush();  // a long burst of output without a wait for a key
  }
}

void TerminalConsole::LineAttr(uint8_t attr) {
  if (attr == line_attr_) return;
  if (attr == kDefaultAttr)
    Append(out_, kSgrReset);
  else
    out_ += SgrOf(attr);
  line_attr_ = attr;
}

void TerminalConsole::LineByte(uint8_t c, bool teletype) {
  const int column = screen().column();
  const int row = screen().row();
  if (teletype)
    ScreenConsole::StdWrite(reinterpret_cast<const char*>(&c), 1);
  else
    ScreenConsole::Write(reinterpret_cast<const char*>(&c), 1);
  switch (c) {
    case '\n': out_ += teletype ? "\r\n" : "\n"; return;  // the tty does no CR LF of its own
    case '\r': out_ += '\r'; return;
    case '\b': if (column > 1) out_ += '\b'; return;
    case '\a': return;
    case '\t':
      if (teletype) {
        LineAttr(Attribute());
        const bool wrapped = screen().row() != row || screen().column() < column;
        out_.append(static_cast<size_t>((wrapped ? kColumns + 1 : screen().column()) - column), ' ');
        if (wrapped) {
          out_ += "\r\n";
          out_.append(static_cast<size_t>(screen().column() - 1), ' ');
        }
        return;
      }
      break;
    default: break;
  }
  LineAttr(Attribute());
  out_ += Cp437ToUtf8(c);
  if (column == kColumns) out_ += "\r\n";  // the screen wrapped to the next row
}

void TerminalConsole::Write(const char* text, size_t length) {
  if (screen_mode_) return ScreenConsole::Write(text, length);
  for (size_t i = 0; i < length; ++i) LineByte(static_cast<uint8_t>(text[i]), false);
  Send();
}

void TerminalConsole::StdWrite(const char* text, size_t length) {
  if (screen_mode_) return ScreenConsole::StdWrite(text, length);
  for (size_t i = 0; i < length; ++i) LineByte(static_cast<uint8_t>(text[i]), true);
  Send();
}

void TerminalConsole::PutChar(char c) {
  if (screen_mode_) return ScreenConsole::PutChar(c);
  const int column = screen().column();
  ScreenConsole::PutChar(c);
  LineAttr(Attribute());
  out_ += Cp437ToUtf8(static_cast<uint8_t>(c));
  if (column == kColumns) out_ += "\r\n";
  Send();
}

void TerminalConsole::Clear() {
  if (!screen_mode_) EnterScreenMode();
  ScreenConsole::Clear();
}

void TerminalConsole::SetCursor(int column, int row) {
  if (!screen_mode_) EnterScreenMode();
  ScreenConsole::SetCursor(column, row);
}

void TerminalConsole::BlankCell() {
  if (!screen_mode_) EnterScreenMode();
  ScreenConsole::BlankCell();
}

bool TerminalConsole::KeyAvailable() {
  Flush();
  return ScreenConsole::KeyAvailable();
}

void TerminalConsole::SetCursorShape(pit::CursorShape shape) {
  ScreenConsole::SetCursorShape(shape);
  if (!screen_mode_) {
    Append(out_, shape == pit::CursorShape::kHidden ? kCursorHide : kCursorShow);
    Send();
  }
}

void TerminalConsole::Finish() {
  if (finished_) return;
  finished_ = true;
  if (screen_mode_) {
    Flush();
    int last = screen().row();
    for (int r = kRows; r > last; --r)
      if (!screen().RowText(r).empty()) {
        last = r;
        break;
      }
    Append(out_, kSgrReset);
    AppendCursorPosition(out_, 1, std::min(last, size_.rows));
    out_ += "\r\n";
    Append(out_, kWrapOn);
    Append(out_, kCursorShow);
  } else {
    if (line_attr_ != kDefaultAttr) Append(out_, kSgrReset);
    if (!screen().cursor_visible()) Append(out_, kCursorShow);
  }
  Send();
}

}  // namespace host
