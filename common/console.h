// The PC text screen and keyboard as the DOS tools use them. 80 x 25 cells of code page
// 437 characters with attributes; positions are 1-based (column 1-80, row 1-25).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace pit {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// Key codes the tools tell apart. Extended keys arrive as 0 followed by the scan code.
namespace key {
inline constexpr uint8_t kEnter = 0x0D;
inline constexpr uint8_t kEsc = 0x1B;
inline constexpr uint8_t kBackspace = 0x08;
inline constexpr uint8_t kTab = 0x09;
inline constexpr uint8_t kExtended = 0x00;
// Scan codes of the extended keys.
inline constexpr uint8_t kF1 = 0x3B;
inline constexpr uint8_t kUp = 0x48;
inline constexpr uint8_t kPgUp = 0x49;
inline constexpr uint8_t kLeft = 0x4B;
inline constexpr uint8_t kRight = 0x4D;
inline constexpr uint8_t kDown = 0x50;
inline constexpr uint8_t kPgDn = 0x51;
inline constexpr uint8_t kDel = 0x53;
// Scan codes of plain keys, as "read key with scan code" returns them.
inline constexpr uint8_t kScanEsc = 0x01;
inline constexpr uint8_t kScanBackspace = 0x0E;
inline constexpr uint8_t kScanTab = 0x0F;
inline constexpr uint8_t kScanEnter = 0x1C;
}  // namespace key

// Colours of the PC text mode: foreground 0-15, background 0-7.
namespace color {
inline constexpr uint8_t kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5,
                         kBrown = 6, kLightGray = 7, kDarkGray = 8, kLightBlue = 9,
                         kLightGreen = 10, kLightCyan = 11, kLightRed = 12, kLightMagenta = 13,
                         kYellow = 14, kWhite = 15;
}  // namespace color

struct KeyWithScan {
  uint8_t ascii = 0;  // 0 for an extended key
  uint8_t scan = 0;
};

enum class CursorShape { kHidden, kUnderline, kBlock };

class Console {
 public:
  virtual ~Console() = default;

  // All cells blank in the current colours; cursor at column 1, row 1.
  virtual void Clear() = 0;
  // Values outside the screen are moved to the nearest edge (column 0 means column 1).
  virtual void SetCursor(int column, int row) = 0;
  virtual void GetCursor(int& column, int& row) = 0;

  virtual void SetTextColor(uint8_t foreground) = 0;
  virtual void SetBackground(uint8_t background) = 0;
  virtual void SetAttribute(uint8_t attribute) = 0;  // background << 4 | foreground
  virtual uint8_t Attribute() = 0;

  // Console write: text at the cursor in the current colours; LF moves one row down in
  // the same column, CR to column 1, BS one column left. The cursor moves on.
  virtual void Write(const char* text, size_t length) = 0;
  // Standard-output write on the screen: a line feed goes to column 1 of the next row;
  // the screen scrolls up at the bottom. Cells keep the current colours.
  virtual void StdWrite(const char* text, size_t length) = 0;
  // One character at the cursor (the echo of a typed key); the cursor moves on.
  virtual void PutChar(char c) = 0;
  // The cell under the cursor shows a blank; the cursor does not move.
  virtual void BlankCell() = 0;

  // Waits for a key, no echo. An extended key yields 0, then its scan code on the next read.
  virtual uint8_t ReadKey() = 0;
  // Waits; the character and the scan code together.
  virtual KeyWithScan ReadKeyWithScan() = 0;
  // True when a key is waiting; it is not consumed.
  virtual bool KeyAvailable() = 0;
  // Typed text up to Enter, echoed, Backspace erases; without the line end. Returns the
  // length; at most capacity - 1 characters are kept and the text is zero-terminated.
  virtual size_t ReadLine(char* buffer, size_t capacity) = 0;
  // Keys typed before a prompt are thrown away.
  virtual void DiscardKeys() = 0;

  virtual void SetCursorShape(CursorShape shape) = 0;

  // printf-style forms of Write and StdWrite.
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void StdPrintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void VPrintf(const char* format, va_list args);
  void VStdPrintf(const char* format, va_list args);
};

// The process's standard output: result lines, read-outs and help texts go here byte for
// byte, zero bytes and missing newlines included, so scripts can capture them.
class StdOut {
 public:
  virtual ~StdOut() = default;
  virtual void Write(const char* bytes, size_t length) = 0;
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void VPrintf(const char* format, va_list args);
  void PutChar(char c) { Write(&c, 1); }
};

// Standard-output text written through a console's standard-output write: for a screen
// that stands where standard output would (the host's terminal, a tool's menus).
class ConsoleStdOut : public StdOut {
 public:
  explicit ConsoleStdOut(Console& console) : console_(console) {}
  void Write(const char* bytes, size_t length) override { console_.StdWrite(bytes, length); }

 private:
  Console& console_;
};

}  // namespace pit
