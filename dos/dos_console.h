// The PC console of a DOS program: cells written straight into text-mode video memory,
// the cursor, scrolling, clearing and the cursor shape through the BIOS video service
// (INT 10h), keys through the BIOS keyboard service (INT 16h). The BIOS cursor is the
// one cursor: DOS output to the screen moves it too, so every operation starts from it.
#pragma once

#include "common/console.h"
#include "dos/text_screen.h"

namespace dos {

// Video memory of the active page, in 80 x 25 text mode.
class VideoMemory : public CellDisplay {
 public:
  VideoMemory();
  void PutCell(int column, int row, uint8_t ch, uint8_t attr) override;
  void ScrollUp(uint8_t attr) override;
  void Fill(uint8_t attr) override;
  uint8_t page() const { return page_; }
  uint16_t segment() const { return segment_; }
  uint16_t page_offset() const { return page_offset_; }

 private:
  void ScrollWindow(uint8_t lines, uint8_t attr);
  uint16_t segment_;
  uint16_t page_offset_;
  uint8_t page_;
};

class DosConsole : public pit::Console {
 public:
  DosConsole() = default;

  void Clear() override;
  void SetCursor(int column, int row) override;
  void GetCursor(int& column, int& row) override;
  void SetTextColor(uint8_t foreground) override;
  void SetBackground(uint8_t background) override;
  void SetAttribute(uint8_t attribute) override;
  uint8_t Attribute() override { return attr_; }
  void Write(const char* text, size_t length) override;
  void StdWrite(const char* text, size_t length) override;
  void PutChar(char c) override;
  void BlankCell() override;
  uint8_t ReadKey() override;
  pit::KeyWithScan ReadKeyWithScan() override;
  bool KeyAvailable() override;
  size_t ReadLine(char* buffer, size_t capacity) override;
  void DiscardKeys() override;
  void SetCursorShape(pit::CursorShape shape) override;

 private:
  void FromBios();  // the screen's cursor from the BIOS cursor
  void ToBios();    // and back
  pit::KeyWithScan NextKey();

  VideoMemory video_;
  TextScreen screen_{video_};
  uint8_t attr_ = 0x07;
  int pending_scan_ = -1;  // scan code of an extended key whose 0 has been returned
};

}  // namespace dos
