/*
 * Answers the PC's screen and keyboard interrupts, and reads and writes of text video memory, from
 * the state of a host console. The dispatchers switch on AH and return false for a function they
 * do not handle, which leaves the report to the caller. The cells of the first page are not stored
 * here: they are read from and written to the console's virtual screen, and only bytes past that
 * page live in `pages_`. A key that a status call takes from the console is held in `waiting_`
 * until a read call hands it out.
 */
#include "host/dos_runner/bios_console.h"

#include <algorithm>

#include "host/dos_runner/bios_data_area.h"
#include "pcsim/little_endian.h"
#include "pcsim/machine.h"

namespace dos_runner {

using namespace bda;

namespace {

// The functions of INT 10h and 16h, from the BIOS's side: dos/ writes its own from the
// caller's, and the equivalence rows hold the two together.
constexpr uint8_t kSetMode = 0x00;
constexpr uint8_t kSetCursorShape = 0x01;
constexpr uint8_t kSetCursorPosition = 0x02;
constexpr uint8_t kGetCursorPosition = 0x03;
constexpr uint8_t kScrollUp = 0x06;
constexpr uint8_t kReadKey = 0x00;
constexpr uint8_t kKeyStatus = 0x01;


constexpr uint32_t kColumns = pit::kScreenColumns;
constexpr uint32_t kRows = pit::kScreenRows;
// With 80 x 25 cells of two bytes this is 4000: offsets 0-3999 are the console's cells, higher
// ones plain bytes in `pages_`.
constexpr uint32_t kPageCellBytes = kColumns * kRows * 2;
constexpr uint8_t kBlankAttribute = 0x07;
constexpr uint8_t kCursorOffBit = 0x20;  // of the start line

bool TextMode(uint8_t mode) { return mode == 0x02 || mode == 0x03 || mode == 0x07; }

}  // namespace

BiosConsole::BiosConsole(pcsim::Machine& machine, host::ScreenConsole& console)
    : machine_(machine), console_(console), cursor_shape_(kUnderlineCursor) {}

// An even offset is a cell's character, an odd one its attribute. With 80 columns, offset 163 is
// cell 81, so column 2 of row 2, and being odd it gives the attribute.
uint8_t BiosConsole::VideoByte(uint32_t offset) {
  if (offset >= kPageCellBytes) return pages_[offset];
  const host::Cell& cell = console_.screen().At(static_cast<int>(offset / 2 % kColumns) + 1,
                                                static_cast<int>(offset / 2 / kColumns) + 1);
  return offset % 2 ? cell.attr : cell.ch;
}

void BiosConsole::SetVideoByte(uint32_t offset, uint8_t value) {
  if (offset >= kPageCellBytes) {
    pages_[offset] = value;
    return;
  }
  const int column = static_cast<int>(offset / 2 % kColumns) + 1;
  const int row = static_cast<int>(offset / 2 / kColumns) + 1;
  // A byte write changes half a cell, so the current cell is read first and its other half goes
  // back unchanged.
  host::Cell cell = console_.screen().At(column, row);
  (offset % 2 ? cell.attr : cell.ch) = value;
  console_.screen().SetCell(column, row, cell);
  ScreenChanged();
}

uint32_t BiosConsole::ReadVideo(uint32_t offset, unsigned size) {
  uint32_t value = 0;
  // The lowest address gives the lowest byte. Bytes past the end of video memory stay 0, and the
  // bound also keeps the index into `pages_` in range.
  for (unsigned i = 0; i < size && offset + i < kVideoSize; ++i) value |= uint32_t{VideoByte(offset + i)} << (8 * i);
  return value;
}

void BiosConsole::WriteVideo(uint32_t offset, unsigned size, uint32_t value) {
  for (unsigned i = 0; i < size && offset + i < kVideoSize; ++i)
    SetVideoByte(offset + i, static_cast<uint8_t>(value >> (8 * i)));
}

// Cells written behind the console's back: the console hears of it as a full-screen
// operation (the terminal starts drawing the whole screen), the cursor staying where it is.
void BiosConsole::ScreenChanged() { console_.SetCursor(console_.screen().column(), console_.screen().row()); }

void BiosConsole::Scroll(const pit::Regs& r) {
  // The registers count rows and columns from 0, the screen from 1. Corners beyond the screen are
  // pulled to its edge: DH = 24 and DH = FFh both give row 25.
  const int top = std::min<int>(r.ch(), kRows - 1) + 1, left = std::min<int>(r.cl(), kColumns - 1) + 1;
  const int bottom = std::min<int>(r.dh(), kRows - 1) + 1, right = std::min<int>(r.dl(), kColumns - 1) + 1;
  const int height = bottom - top + 1;
  // AL = 0 asks for the whole window to be blanked. With `lines` equal to the height, `row +
  // lines` is past the bottom for every row, so nothing is copied.
  const int lines = r.al() == 0 || r.al() >= height ? height : r.al();
  host::VirtualScreen& screen = console_.screen();
  // Going from the top down, each row is copied from one that has not been overwritten yet. For
  // rows 1-25 and one line, row 1 takes row 2, and row 25 finds no row 26 and turns blank in BH.
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column)
      screen.SetCell(column, row, row + lines <= bottom ? screen.At(column, row + lines)
                                                        : host::Cell{' ', r.bh()});
  ScreenChanged();
}

bool BiosConsole::Video(pit::Regs& r) {
  uint8_t* memory = machine_.conventional().data();
  switch (r.ah()) {
    case kSetMode:
      if (!TextMode(r.al())) return false;
      memory[kVideoMode] = r.al();
      console_.screen().Clear(kBlankAttribute);
      console_.SetCursor(1, 1);
      return true;
    case kSetCursorShape:
      cursor_shape_ = r.cx();
      pcsim::Put16(memory + kCursorShape, cursor_shape_);
      console_.SetCursorShape((r.ch() & kCursorOffBit) ? pit::CursorShape::kHidden
                              : r.ch() <= 1            ? pit::CursorShape::kBlock
                                                       : pit::CursorShape::kUnderline);
      return true;
    case kSetCursorPosition:
      if (r.bh() != 0) return false;  // one page
      console_.SetCursor(std::min<int>(r.dl(), kColumns - 1) + 1, std::min<int>(r.dh(), kRows - 1) + 1);
      memory[kCursorPositions] = static_cast<uint8_t>(console_.screen().column() - 1);
      memory[kCursorPositions + 1] = static_cast<uint8_t>(console_.screen().row() - 1);
      return true;
    case kGetCursorPosition:
      if (r.bh() != 0) return false;
      r.set_dl(static_cast<uint8_t>(console_.screen().column() - 1));
      r.set_dh(static_cast<uint8_t>(console_.screen().row() - 1));
      r.set_cx(cursor_shape_);
      return true;
    case kScrollUp:
      Scroll(r);
      return true;
    default:
      return false;
  }
}

uint16_t BiosConsole::RingWord(uint32_t offset) { return pcsim::Get16(machine_.conventional().data() + offset); }

bool BiosConsole::RingHasKey() { return RingWord(kKeyboardHead) != RingWord(kKeyboardTail); }

bool BiosConsole::Keyboard(pit::Regs& r, bool& zero) {
  zero = false;
  switch (r.ah()) {
    case kReadKey:
      if (RingHasKey()) {
        // A machine with its own INT 16h takes the key out itself, so the head must not be moved
        // here as well.
        if (machine_.HasInterrupt(pcsim::kKeyboardVector)) {
          machine_.Interrupt(pcsim::kKeyboardVector, r);
        } else {  // the buffer's oldest keystroke, as a BIOS takes it out
          const uint16_t head = RingWord(kKeyboardHead);
          r.set_ax(RingWord(pcsim::kBdaBase + head));
          // Head and tail are offsets in segment 40h and a keystroke takes two bytes. In a buffer
          // from 1Eh to 3Eh, a head of 3Ch steps to 3Eh and so goes back to 1Eh.
          uint16_t next = static_cast<uint16_t>(head + 2);
          if (next >= RingWord(kKeyboardBufferEnd)) next = RingWord(kKeyboardBufferStart);
          pcsim::Put16(machine_.conventional().data() + kKeyboardHead, next);
        }
        return true;
      }
      {
        // A key that AH=01h has already reported comes first and is then forgotten, so it is
        // neither lost nor delivered twice.
        const pit::KeyWithScan key = waiting_ ? *waiting_ : console_.ReadKeyWithScan();
        waiting_.reset();
        r.set_al(key.ascii);
        r.set_ah(key.scan);
      }
      return true;
    case kKeyStatus:
      if (RingHasKey()) {
        // The head stays where it is: a status call shows the key without removing it.
        r.set_ax(RingWord(pcsim::kBdaBase + RingWord(kKeyboardHead)));
        return true;
      }
      // The console is asked for a new key only while none is held, so repeated status calls
      // report the same one.
      if (!waiting_ && console_.KeyAvailable()) waiting_ = console_.ReadKeyWithScan();
      zero = !waiting_;
      if (waiting_) {
        r.set_al(waiting_->ascii);
        r.set_ah(waiting_->scan);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace dos_runner
