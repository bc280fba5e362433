#include "pelm/ui/item_screen_parts.h"

#include "pelm/flash_path.h"
#include "pelm/platform_class.h"

namespace pelm {

void ShowValue(pit::Console& con, const Rect& frame, const char* label, const char* value,
               size_t length, size_t width, size_t cursor) {
  const int column = ValueColumn(frame, label);
  con.SetCursor(column, LabelRow(frame));
  for (size_t i = 0; i < width; ++i) {
    const char c = i < length ? Shown(value[i]) : kSpace;
    con.Write(&c, 1);
  }
  con.SetCursor(column + static_cast<int>(cursor), LabelRow(frame));
}

pit::FeatureFields Fields(MenuSession& m, pit::FeatureId id) {
  pit::FeatureFields f;
  pit::FeatureFieldsOf(Items(m), id, f);
  return f;
}

int DrawSelectionBody(MenuSession& m, const Rect& frame, const pit::FeatureItem& item,
                      size_t page) {
  int row = DrawLines(m.con, frame, InfoRow(frame), item.leadLines);
  if (item.heading != nullptr) {
    m.con.SetCursor(frame.left + 1, row++);
    m.con.Printf("%s", item.heading);
  }
  const pit::Table<pit::LabelPage> pages = pit::SelectionPages(item, ClassTraits(Class(m)).oddLabels);
  if (page < pages.size()) row = DrawLabelPage(m.con, frame, row, pages[page]);
  return DrawLines(m.con, frame, row + 1, item.notes);
}

void SaveFeature(MenuSession& m, const pit::FeatureFields& f) {
  if (AskSaveToEeprom(m.con)) {
    for (uint8_t i = 0; i < f.width; ++i) *f.oldValue[i] = *f.newValue[i];
    vWriteBlock(m.s);
  } else {
    for (uint8_t i = 0; i < f.width; ++i) *f.newValue[i] = *f.oldValue[i];
  }
}

}  // namespace pelm
