// A Console over a VirtualScreen and a KeySource. Scripted runs and tests use it as it is;
// the terminal console adds drawing on a real terminal.
//
// End of input: when the keys run out while the tool waits for one, the first
// kEscReadsAfterEnd reads return Esc, so a tool that ends on Esc ends normally. A tool that
// goes on waiting (more reads, or kIdlePollsAfterEnd polls of "key available" without a
// read) ends the run: InputEnded is thrown and the program entry turns it into a message
// on standard error and the exit status kExitInputEnded.
#pragma once

#include <cstdint>

#include "common/console.h"
#include "host/key_source.h"
#include "host/virtual_screen.h"

namespace host {

inline constexpr int kExitInputEnded = 111;
inline constexpr int kEscReadsAfterEnd = 16;
inline constexpr long kIdlePollsAfterEnd = 100000;

struct InputEnded {};

class ScreenConsole : public pit::Console {
 public:
  ScreenConsole(VirtualScreen& screen, KeySource& keys) : screen_(screen), keys_(keys) {}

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

  VirtualScreen& screen() { return screen_; }
  bool input_ended() const { return ended_; }

 protected:
  // Called after every change of the screen or the cursor (the terminal console draws).
  virtual void Changed() {}
  // Called before the console waits for a key.
  virtual void BeforeWait() {}

 private:
  int NextByte();  // a key byte, Esc after the end; throws InputEnded when the budget is spent

  VirtualScreen& screen_;
  KeySource& keys_;
  uint8_t attr_ = 0x07;
  int lookahead_ = -2;
  int pending_scan_ = -1;  // scan code of an extended key whose 0 was returned
  bool ended_ = false;
  int esc_reads_ = 0;
  long idle_polls_ = 0;
};

// PC scan code of a plain key byte (US layout), as read-key-with-scan reports it.
uint8_t ScanCodeOf(uint8_t ascii);

}  // namespace host
