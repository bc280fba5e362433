#include "host/screen_console.h"

#include <array>

namespace host {

namespace {
constexpr int kNone = -2;

// Scan codes of the printable keys and controls of a US keyboard, by ASCII code.
constexpr std::array<uint8_t, 128> MakeScanTable() {
  std::array<uint8_t, 128> t{};
  auto row = [&t](const char* keys, uint8_t first) {
    for (int i = 0; keys[i]; ++i) t[static_cast<size_t>(keys[i])] = static_cast<uint8_t>(first + i);
  };
  row("1234567890-=", 0x02);
  row("!@#$%^&*()_+", 0x02);
  row("qwertyuiop[]", 0x10);
  row("QWERTYUIOP{}", 0x10);
  row("asdfghjkl;'`", 0x1E);
  row("ASDFGHJKL:\"~", 0x1E);
  row("\\zxcvbnm,./", 0x2B);
  row("|ZXCVBNM<>?", 0x2B);
  t[' '] = 0x39;
  t[0x1B] = 0x01;
  t[0x08] = 0x0E;
  t[0x09] = 0x0F;
  t[0x0D] = 0x1C;
  t[0x0A] = 0x1C;
  for (int c = 1; c <= 26; ++c)  // Ctrl-letters share the letter's key
    if (t[static_cast<size_t>(c)] == 0) t[static_cast<size_t>(c)] = t[static_cast<size_t>('a' + c - 1)];
  return t;
}
constexpr std::array<uint8_t, 128> kScan = MakeScanTable();
}  // namespace

uint8_t ScanCodeOf(uint8_t ascii) { return ascii < 128 ? kScan[ascii] : 0; }

void ScreenConsole::Clear() {
  screen_.Clear(attr_);
  Changed();
}

void ScreenConsole::SetCursor(int column, int row) {
  screen_.SetCursor(column, row);
  Changed();
}

void ScreenConsole::GetCursor(int& column, int& row) {
  column = screen_.column();
  row = screen_.row();
}

void ScreenConsole::SetTextColor(uint8_t foreground) {
  attr_ = static_cast<uint8_t>((attr_ & 0xF0) | (foreground & 0x0F));
}

void ScreenConsole::SetBackground(uint8_t background) {
  attr_ = static_cast<uint8_t>((attr_ & 0x0F) | ((background & 0x07) << 4));
}

void ScreenConsole::SetAttribute(uint8_t attribute) { attr_ = attribute; }

void ScreenConsole::Write(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) screen_.WriteConsole(static_cast<uint8_t>(text[i]), attr_);
  Changed();
}

void ScreenConsole::StdWrite(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) screen_.WriteTeletype(static_cast<uint8_t>(text[i]), attr_);
  Changed();
}

void ScreenConsole::PutChar(char c) {
  screen_.PutGlyph(static_cast<uint8_t>(c), attr_);
  Changed();
}

void ScreenConsole::BlankCell() {
  screen_.SetCell(screen_.column(), screen_.row(), Cell{' ', attr_});
  Changed();
}

int ScreenConsole::NextByte() {
  idle_polls_ = 0;
  int k;
  if (lookahead_ != kNone) {
    k = lookahead_;
    lookahead_ = kNone;
  } else if (ended_) {
    k = KeySource::kEnd;
  } else {
    BeforeWait();
    k = keys_.Next();
  }
  if (k != KeySource::kEnd) return k;
  ended_ = true;
  if (++esc_reads_ > kEscReadsAfterEnd) throw InputEnded{};
  return pit::key::kEsc;
}

uint8_t ScreenConsole::ReadKey() {
  if (pending_scan_ >= 0) {
    const auto scan = static_cast<uint8_t>(pending_scan_);
    pending_scan_ = -1;
    return scan;
  }
  const int k = NextByte();
  if (k == 0) pending_scan_ = NextByte();
  return static_cast<uint8_t>(k);
}


pit::KeyWithScan ScreenConsole::ReadKeyWithScan() {
  if (pending_scan_ >= 0) {  // the scan of an extended key half read with ReadKey
    const auto scan = static_cast<uint8_t>(pending_scan_);
    pending_scan_ = -1;
    return {0, scan};
  }
  const int k = NextByte();
  if (k == 0) return {0, static_cast<uint8_t>(NextByte())};
  return {static_cast<uint8_t>(k), ScanCodeOf(static_cast<uint8_t>(k))};
}

bool ScreenConsole::KeyAvailable() {
  if (pending_scan_ >= 0 || lookahead_ != kNone) return true;
  if (!ended_ && keys_.Ready()) {
    lookahead_ = keys_.Next();
    if (lookahead_ != KeySource::kEnd) return true;
    lookahead_ = kNone;
    ended_ = true;
  }
  // After the end no key ever arrives: a tool that only polls is waiting forever.
  if (ended_ && ++idle_polls_ > kIdlePollsAfterEnd) throw InputEnded{};
  return false;
}

size_t ScreenConsole::ReadLine(char* buffer, size_t capacity) {
  size_t n = 0;
  for (;;) {
    // Once the scripted input has ended, its Esc keys do not end the line either (as on the
    // DOS console, where they go into it): the tool ends with InputEnded instead of taking
    // a line nobody typed to its end.
    const int k = NextByte();
    if (k == 0) {  // extended keys do not edit a line
      NextByte();
      continue;
    }
    if (k == pit::key::kEnter) break;
    if (k == pit::key::kBackspace) {
      if (n > 0) {
        --n;
        StdWrite("\b \b", 3);
      }
      continue;
    }
    if (n + 1 < capacity) {
      buffer[n++] = static_cast<char>(k);
      PutChar(static_cast<char>(k));
    }
  }
  if (capacity > 0) buffer[n] = '\0';
  StdWrite("\n", 1);
  return n;
}

void ScreenConsole::DiscardKeys() {
  if (!keys_.Discard()) return;
  pending_scan_ = -1;
  lookahead_ = kNone;
}

void ScreenConsole::SetCursorShape(pit::CursorShape shape) {
  screen_.set_cursor_visible(shape != pit::CursorShape::kHidden);
  Changed();
}

}  // namespace host
