#include "pelm/ui/screen.h"

#include <cstdarg>

#include "common/text.h"
#include "common/ui/label_list.h"

namespace pelm {

namespace {

constexpr char kSaveLine[] = " Save to EEPROM        : <Enter>";
constexpr char kReturnLine[] = " Return to Main Menu   : <ESC>";
constexpr char kSaveQuestion[] = "Save to EEPROM (Y/N)?";

void VShowMessageBox(pit::Console& con, const char* format, va_list args) {
  DrawFrame(con, kMessageBox, pit::color::kWhite);
  con.SetCursor(kMessageColumn, kMessageRow);
  con.VPrintf(format, args);
}

}  // namespace

void DrawFrame(pit::Console& con, const Rect& r, uint8_t color) {
  con.SetTextColor(pit::color::kWhite);
  pit::ui::ClearInside(con, r);
  con.SetTextColor(color);
  pit::ui::DrawEdges(con, r, pit::ui::kSingleLine);
  con.SetTextColor(pit::color::kWhite);
}

void ShowMessageBox(pit::Console& con, const char* format, ...) {
  va_list args;
  va_start(args, format);
  VShowMessageBox(con, format, args);
  va_end(args);
}

void ShowMessageAndWait(pit::Console& con, const char* format, ...) {
  va_list args;
  va_start(args, format);
  VShowMessageBox(con, format, args);
  va_end(args);
  ReadScreenKey(con);
}

bool AskSaveToEeprom(pit::Console& con) {
  con.SetTextColor(pit::color::kYellow);
  con.SetCursor(kSaveQuestionColumn, kSaveQuestionRow);
  con.Printf("%s", kSaveQuestion);
  con.SetTextColor(pit::color::kWhite);
  con.SetCursorShape(pit::CursorShape::kHidden);
  bool yes = false;
  for (;;) {
    const Key k = ReadScreenKey(con);
    if (k.Is('Y') || k.Is('y')) {
      yes = true;
      break;
    }
    if (k.Is('N') || k.Is('n')) break;
  }
  con.SetCursorShape(pit::CursorShape::kUnderline);
  return yes;
}

void DrawItemScreenFrame(pit::Console& con, const Rect& frame) {
  con.SetTextColor(pit::color::kWhite);
  con.Clear();
  DrawFrame(con, frame, pit::color::kBlue);
  con.SetCursor(frame.left + 1, kSaveLineRow);
  con.Printf("%s", kSaveLine);
  con.SetCursor(frame.left + 1, kReturnLineRow);
  con.Printf("%s", kReturnLine);
}

int DrawLines(pit::Console& con, const Rect& frame, int row, pit::TextLines lines) {
  for (const char* line : lines) {
    con.SetCursor(frame.left + 1, row++);
    con.Printf("%s", line);
  }
  return row;
}

int DrawLabelPage(pit::Console& con, const Rect& frame, int row, const pit::LabelPage& page) {
  const int firstColumn = pit::ui::DrawLabelColumns(con, frame.left + 1, row, kListLastRow, page.labels);
  if (page.pageEnd != nullptr) {
    con.SetCursor(frame.left + 1, kPageEndRow);
    con.Printf("%s", page.pageEnd);
  }
  return row + firstColumn;
}

int ValueColumn(const Rect& frame, const char* labelFormat) {
  int offset = 0;
  while (labelFormat[offset] != '\0' && labelFormat[offset] != '%') ++offset;
  return frame.left + 1 + offset;
}

void PrintableCopy(char* out, const char* value, size_t width) {
  size_t n = 0;
  while (n < width && value[n] >= 0x20 && value[n] <= 0x7E) {
    out[n] = value[n];
    ++n;
  }
  out[n] = '\0';
}

}  // namespace pelm
