// The building blocks every PELM screen is drawn with: frames, the message box, the save
// question, the item screen layout (label line, information lines, selection lists, the two
// bottom lines) and key reading.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/catalogue.h"
#include "common/console.h"
#include "common/ui/frame.h"
#include "common/ui/keys.h"

namespace pelm {

struct PelmState;

using pit::ui::Key;
using pit::ui::Rect;

// The version the banner shows: ZNver when verindex is 1 (after /SetZNVer), otherwise the
// vendor version.
struct MenuBanner {
  uint8_t verindex = 0;
  const char* ZNver = nullptr;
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

// Byte that marks an empty position of an editor buffer.
inline constexpr char kEmptyMark = '\xFF';

// Waits for a key; an extended key is read whole (its 0 and its scan code).
inline Key ReadScreenKey(pit::Console& con) { return pit::ui::ReadKey(con); }

// Fills the inside with spaces in white, then draws the single-line edges in `color`; the
// text colour is white afterwards.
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
