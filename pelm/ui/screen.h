// The building blocks every PELM screen is drawn with: frames, the message box, the save
// question, the item screen layout (label line, information lines, selection lists, the two
// bottom lines) and key reading.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/catalogue.h"
#include "common/console.h"

namespace pelm {

struct PelmState;

// A rectangle of text cells, 1-based, corners included.
struct Rect {
  int left, top, right, bottom;
};

inline constexpr Rect kItemFrame{7, 5, 74, 24};
inline constexpr Rect kChannelIdFrame{5, 3, 77, 24};  // the longer Channel ID list
inline constexpr Rect kMessageBox{10, 12, 71, 16};
inline constexpr int kMessageColumn = 11;
inline constexpr int kMessageRow = 14;

// Rows of the item screen layout, counted from the frame's top row.
inline constexpr int kLabelRowOffset = 1;  // label line with the value
inline constexpr int kInfoRowOffset = 3;   // first information line
// Last row that a selection list may use; the page-end line goes one row below it, the two
// bottom lines of the item screen follow.
inline constexpr int kListLastRow = 20;
inline constexpr int kPageEndRow = 21;
inline constexpr int kSaveLineRow = 22;
inline constexpr int kReturnLineRow = 23;

// Save question.
inline constexpr int kSaveQuestionColumn = 50;
inline constexpr int kSaveQuestionRow = 15;

// Frame characters (code page 437 single lines).
inline constexpr char kCornerTopLeft = '\xDA';
inline constexpr char kCornerTopRight = '\xBF';
inline constexpr char kCornerBottomLeft = '\xC0';
inline constexpr char kCornerBottomRight = '\xD9';
inline constexpr char kEdgeHorizontal = '\xC4';
inline constexpr char kEdgeVertical = '\xB3';

// Byte that marks an empty position of an editor buffer.
inline constexpr char kEmptyMark = '\xFF';

// One key as the screens see it: a plain character, or an extended key with its scan code.
struct Key {
  bool extended = false;
  uint8_t code = 0;
  bool Is(uint8_t plain) const { return !extended && code == plain; }
  bool IsExtended(uint8_t scan) const { return extended && code == scan; }
  bool Printable() const { return !extended && code >= 0x20 && code <= 0x7E; }
};

// Waits for a key; an extended key is read whole (its 0 and its scan code).
Key ReadScreenKey(pit::Console& con);

// Fills the inside with spaces in the current colours, then draws the edges in `color`;
// the text colour is white afterwards.
void DrawFrame(pit::Console& con, const Rect& r, uint8_t color);

// The white message box with one line of text at column 11, row 14.
void ShowMessageBox(pit::Console& con, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// A message box that waits for any key.
void ShowMessageAndWait(pit::Console& con, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// "Save to EEPROM (Y/N)?" in yellow at column 50, row 15 with the cursor hidden; true for
// "Y"/"y", false for "N"/"n", other keys ignored. The cursor is shown again afterwards.
bool AskSaveToEeprom(pit::Console& con);

// The frame of an item screen on a cleared screen, in blue, with the two bottom lines
// " Save to EEPROM        : <Enter>" and " Return to Main Menu   : <ESC>".
void DrawItemScreenFrame(pit::Console& con, const Rect& frame);

// Lines at the frame's left column + 1, one a row from `row`; returns the next free row.
int DrawLines(pit::Console& con, const Rect& frame, int row, pit::TextLines lines);

// One page of a selection list from `row`: in columns of at most kListLastRow - row + 1
// rows, each column as wide as its longest label and one blank; the page-end line (if
// any) at kPageEndRow. Returns the row after the first column.
int DrawLabelPage(pit::Console& con, const Rect& frame, int row, const pit::LabelPage& page);

// Column of the value in a label line: after the text in front of its first "%".
int ValueColumn(const Rect& frame, const char* labelFormat);

// The printable text at `value` (20h-7Eh, up to `width` characters) into `out` (capacity
// width + 1), zero-terminated. Screens show stored values this way, so an erased field
// (FFh bytes) shows empty rather than as a row of glyphs.
void PrintableCopy(char* out, const char* value, size_t width);

}  // namespace pelm
