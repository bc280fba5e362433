#include "dos/dos_console.h"

#include "common/firmware.h"
#include "dos/pc_services.h"
#include "dos/real_mode.h"

namespace dos {

namespace {

constexpr uint8_t kSetMode = 0x00;
constexpr uint8_t kSetCursorShape = 0x01;
constexpr uint8_t kSetCursorPosition = 0x02;
constexpr uint8_t kGetCursorPosition = 0x03;
constexpr uint8_t kScrollUp = 0x06;

constexpr uint8_t kReadKey = 0x00;
constexpr uint8_t kKeyStatus = 0x01;
constexpr uint8_t kEnhancedPrefix = 0xE0;  // grey keys of an enhanced keyboard

constexpr uint8_t kMonochromeMode = 0x07;
constexpr uint8_t kColorTextMode = 0x03;
constexpr uint8_t kGrayTextMode = 0x02;
constexpr uint16_t kMonochromeSegment = 0xB000;
constexpr uint16_t kColorSegment = 0xB800;

// Cursor start and end scan lines, in the 8-line form the BIOS scales to the font.
constexpr uint16_t kCursorHidden = 0x2000;
constexpr uint16_t kCursorUnderline = 0x0607;
constexpr uint16_t kCursorBlock = 0x0007;

pit::Regs Video(uint8_t function) {
  pit::Regs r;
  r.set_ah(function);
  return r;
}

}  // namespace

VideoMemory::VideoMemory() {
  uint8_t mode = FarPeek8(kBiosDataSegment, kVideoModeOffset);
  if (mode != kMonochromeMode && mode != kColorTextMode && mode != kGrayTextMode) {
    pit::Regs r = Video(kSetMode);  // not an 80-column text mode: 80 x 25 colour text
    r.set_al(kColorTextMode);
    CallInterrupt(kVideoVector, r);
    mode = kColorTextMode;
  }
  segment_ = mode == kMonochromeMode ? kMonochromeSegment : kColorSegment;
  page_ = FarPeek8(kBiosDataSegment, kActivePageOffset);
  page_offset_ = FarPeek16(kBiosDataSegment, kPageStartOffset);
}

void VideoMemory::PutCell(int column, int row, uint8_t ch, uint8_t attr) {
  const auto cell = static_cast<uint16_t>((row - 1) * pit::kScreenColumns + (column - 1));
  FarPoke16(segment_, static_cast<uint16_t>(page_offset_ + cell * 2),
            static_cast<uint16_t>(ch | (attr << 8)));
}

void VideoMemory::ScrollWindow(uint8_t lines, uint8_t attr) {
  pit::Regs r = Video(kScrollUp);
  r.set_al(lines);  // 0: the whole window blank
  r.set_bh(attr);
  r.set_cx(0x0000);  // row 0, column 0
  r.set_dh(pit::kScreenRows - 1);
  r.set_dl(pit::kScreenColumns - 1);
  CallInterrupt(kVideoVector, r);
}

void VideoMemory::ScrollUp(uint8_t attr) { ScrollWindow(1, attr); }
void VideoMemory::Fill(uint8_t attr) { ScrollWindow(0, attr); }

void DosConsole::FromBios() {
  pit::Regs r = Video(kGetCursorPosition);
  r.set_bh(video_.page());
  CallInterrupt(kVideoVector, r);
  screen_.SetCursor(r.dl() + 1, r.dh() + 1);
}

void DosConsole::ToBios() {
  pit::Regs r = Video(kSetCursorPosition);
  r.set_bh(video_.page());
  r.set_dh(static_cast<uint8_t>(screen_.row() - 1));
  r.set_dl(static_cast<uint8_t>(screen_.column() - 1));
  CallInterrupt(kVideoVector, r);
}

void DosConsole::Clear() {
  screen_.Clear(attr_);
  ToBios();
}

void DosConsole::SetCursor(int column, int row) {
  screen_.SetCursor(column, row);
  ToBios();
}

void DosConsole::GetCursor(int& column, int& row) {
  FromBios();
  column = screen_.column();
  row = screen_.row();
}

void DosConsole::SetTextColor(uint8_t foreground) {
  attr_ = static_cast<uint8_t>((attr_ & 0xF0) | (foreground & 0x0F));
}

void DosConsole::SetBackground(uint8_t background) {
  attr_ = static_cast<uint8_t>((attr_ & 0x0F) | ((background & 0x07) << 4));
}

void DosConsole::SetAttribute(uint8_t attribute) { attr_ = attribute; }

void DosConsole::Write(const char* text, size_t length) {
  FromBios();
  for (size_t i = 0; i < length; ++i) screen_.ConsoleByte(static_cast<uint8_t>(text[i]), attr_);
  ToBios();
}

void DosConsole::StdWrite(const char* text, size_t length) {
  FromBios();
  for (size_t i = 0; i < length; ++i) screen_.TeletypeByte(static_cast<uint8_t>(text[i]), attr_);
  ToBios();
}

void DosConsole::PutChar(char c) {
  FromBios();
  screen_.Glyph(static_cast<uint8_t>(c), attr_);
  ToBios();
}

void DosConsole::BlankCell() {
  FromBios();
  screen_.Blank(attr_);
}

// One key of the BIOS: AL the character (0, or E0h for a grey key, when extended), AH the
// scan code.
pit::KeyWithScan DosConsole::NextKey() {
  pit::Regs r;
  r.set_ah(kReadKey);
  CallInterrupt(kKeyboardVector, r);
  const bool extended = r.al() == 0 || (r.al() == kEnhancedPrefix && r.ah() != 0);
  return pit::KeyWithScan{extended ? uint8_t{0} : r.al(), r.ah()};
}

uint8_t DosConsole::ReadKey() {
  if (pending_scan_ >= 0) {
    const auto scan = static_cast<uint8_t>(pending_scan_);
    pending_scan_ = -1;
    return scan;
  }
  const pit::KeyWithScan k = NextKey();
  if (k.ascii == 0) pending_scan_ = k.scan;
  return k.ascii;
}

pit::KeyWithScan DosConsole::ReadKeyWithScan() {
  if (pending_scan_ >= 0) {  // the scan of an extended key half read with ReadKey
    const auto scan = static_cast<uint8_t>(pending_scan_);
    pending_scan_ = -1;
    return {0, scan};
  }
  return NextKey();
}

bool DosConsole::KeyAvailable() {
  if (pending_scan_ >= 0) return true;
  pit::Regs r;
  r.set_ah(kKeyStatus);
  return (CallInterrupt(kKeyboardVector, r) & kZeroFlag) == 0;
}

size_t DosConsole::ReadLine(char* buffer, size_t capacity) {
  size_t n = 0;
  for (;;) {
    const pit::KeyWithScan k = ReadKeyWithScan();
    if (k.ascii == 0) continue;  // extended keys do not edit a line
    if (k.ascii == pit::key::kEnter) break;
    if (k.ascii == pit::key::kBackspace) {
      if (n > 0) {
        --n;
        StdWrite("\b \b", 3);
      }
      continue;
    }
    if (n + 1 < capacity) {
      buffer[n++] = static_cast<char>(k.ascii);
      PutChar(static_cast<char>(k.ascii));
    }
  }
  if (capacity > 0) buffer[n] = '\0';
  StdWrite("\n", 1);
  return n;
}

// The BIOS keyboard buffer is emptied at once, head moved onto tail with interrupts off,
// rather than read out key by key: "is a key waiting" (INT 16h AH=01h) and "throw away what
// was typed ahead" stay two operations, which a keyboard that is typed as the program asks
// for keys (the DOS runner's scripted keys) keeps apart.
void DosConsole::DiscardKeys() {
  pending_scan_ = -1;
  const uint32_t flags = Flags();
  DisableInterruptFlag();
  FarPoke16(kBiosDataSegment, kKeyboardHeadOffset, FarPeek16(kBiosDataSegment, kKeyboardTailOffset));
  RestoreInterruptFlag(flags);
}

void DosConsole::SetCursorShape(pit::CursorShape shape) {
  pit::Regs r = Video(kSetCursorShape);
  r.set_cx(shape == pit::CursorShape::kHidden    ? kCursorHidden
           : shape == pit::CursorShape::kUnderline ? kCursorUnderline
                                                   : kCursorBlock);
  CallInterrupt(kVideoVector, r);
}

}  // namespace dos
