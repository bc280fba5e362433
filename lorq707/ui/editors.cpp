#include "lorq707/ui/editors.h"

#include "common/hex.h"
#include "common/ui/keys.h"
#include "lorq707/item_store.h"

namespace lorq707 {

using pit::ui::EditResult;
using pit::ui::Key;

EditResult EditRound(Lorq707State& s, pit::ui::TextEditor& ed, int column, Key& key) {
  pit::Console& con = s.console();
  con.SetCursor(column, kEditorRow);
  con.StdWrite(ed.value, ed.width);
  con.SetCursor(column + static_cast<int>(ed.cursor), kEditorRow);
  key = pit::ui::ReadKey(con);
  return pit::ui::TextEditorKey(ed, key);
}

EditResult ChoiceRound(Lorq707State& s, pit::ui::ChoiceEditor& ed, int column, int row, Key& key) {
  pit::Console& con = s.console();
  con.SetCursor(column + static_cast<int>(ed.cursor), row);
  key = pit::ui::ReadKey(con);
  return pit::ui::ChoiceEditorKey(ed, key);
}

void EditTextField(Lorq707State& s, const pit::Field& field, int column) {
  pit::ui::TextEditor ed;
  pit::ui::EditFieldInPlace(ed, s.aEditBuffer, field.width, kTextFieldRules);
  for (Key key;;) {
    const EditResult r = EditRound(s, ed, column, key);
    if (r == EditResult::kEsc) return;
    if (r == EditResult::kEnter) return StoreText(s, field, s.aEditBuffer);
  }
}

void EditHexField(Lorq707State& s, const pit::Field& field) {
  char* text = s.aEditBuffer;
  for (int k = 0; k < field.width; ++k) pit::PutHexByte(text + 2 * k, s.aProductImage[field.offset + k]);
  pit::ui::TextEditor ed;
  pit::ui::EditFieldInPlace(ed, text, 2 * static_cast<size_t>(field.width), kHexFieldRules);
  for (Key key;;) {
    const EditResult r = EditRound(s, ed, kEditorColumn, key);
    if (r == EditResult::kEsc) return;
    if (r == EditResult::kEnter) return StoreHexText(s, field, text);
  }
}

}  // namespace lorq707
