#include "pelm/ui/screen.h"

#include <cstdarg>

#include "common/text.h"

namespace pelm {

namespace {

constexpr char kSaveLine[] = " Save to EEPROM        : <Enter>";
constexpr char kReturnLine[] = " Return to Main Menu   : <ESC>";
constexpr char kSaveQuestion[] = "Save to EEPROM (Y/N)?";

using pit::Length;

void Repeat(pit::Console& con, char c, int count) {
  for (int i = 0; i < count; ++i) con.Write(&c, 1);
}

void VShowMessageBox(pit::Console& con, const char* format, va_list args) {
  DrawFrame(con, kMessageBox, pit::color::kWhite);
  con.SetCursor(kMessageColumn, kMessageRow);
  con.VPrintf(format, args);
}

}  // namespace

Key ReadScreenKey(pit::Console& con) {
  Key k;
  k.code = con.ReadKey();
  if (k.code == pit::key::kExtended) {
    k.extended = true;
    k.code = con.ReadKey();
  }
  return k;
}

void DrawFrame(pit::Console& con, const Rect& r, uint8_t color) {
  con.SetTextColor(pit::color::kWhite);
  for (int row = r.top + 1; row < r.bottom; ++row) {
    con.SetCursor(r.left + 1, row);
    Repeat(con, ' ', r.right - r.left - 1);
  }
  con.SetTextColor(color);
  con.SetCursor(r.left, r.top);
  con.Write(&kCornerTopLeft, 1);
  Repeat(con, kEdgeHorizontal, r.right - r.left - 1);
  con.Write(&kCornerTopRight, 1);
  for (int row = r.top + 1; row < r.bottom; ++row) {
    con.SetCursor(r.left, row);
    con.Write(&kEdgeVertical, 1);
    con.SetCursor(r.right, row);
    con.Write(&kEdgeVertical, 1);
  }
  con.SetCursor(r.left, r.bottom);
  con.Write(&kCornerBottomLeft, 1);
  Repeat(con, kEdgeHorizontal, r.right - r.left - 1);
  con.Write(&kCornerBottomRight, 1);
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
  const int rowsPerColumn = kListLastRow - row + 1;
  int column = frame.left + 1;
  size_t i = 0;
  while (i < page.labels.size()) {
    size_t widest = 0;
    for (int r = 0; r < rowsPerColumn && i < page.labels.size(); ++r, ++i) {
      const char* text = page.labels[i].text;
      con.SetCursor(column, row + r);
      con.Printf("%s", text);
      if (Length(text) > widest) widest = Length(text);
    }
    column += static_cast<int>(widest) + 1;
  }
  if (page.pageEnd != nullptr) {
    con.SetCursor(frame.left + 1, kPageEndRow);
    con.Printf("%s", page.pageEnd);
  }
  const size_t firstColumn = page.labels.size() < static_cast<size_t>(rowsPerColumn)
                                 ? page.labels.size()
                                 : static_cast<size_t>(rowsPerColumn);
  return row + static_cast<int>(firstColumn);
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
