#include "nk/menu_input.h"

#include "common/ui/keys.h"
#include "common/ui/text_editor.h"

namespace nk {

namespace {

// An empty position of a character field; it shows as a blank.
constexpr char kEmpty = '\0';

// Writes the field's positions and puts the cursor back where the next key goes.
void EchoField(pit::Console& console, const ChoiceField& field) {
  console.SetCursor(field.column, field.row);
  for (size_t i = 0; i < field.ed.width; ++i)
    console.PutChar(field.ed.value[i] == kEmpty ? ' ' : field.ed.value[i]);
  console.SetCursor(field.column + static_cast<int>(field.ed.cursor), field.row);
}

constexpr pit::ui::ChoiceRules Rules(pit::ui::ChoiceRule rule, bool clearsFollowing) {
  return {rule, kEmpty, clearsFollowing, false, false, pit::ui::ChoiceBackspace::kEraseBefore};
}

size_t PcidLimit(const char* text) { return static_cast<size_t>(PcidEditLimit(text)); }

constexpr pit::ui::TextRules kStringRules{kFirstTypedCode, kLastTypedCode, pit::ui::AnyCharacter,
                                          '\0', true, true, nullptr};
constexpr pit::ui::TextRules kPcidRules{kFirstTypedCode, kLastTypedCode, pit::ui::AnyCharacter,
                                        '\0', true, true, PcidLimit};

}  // namespace

ChoiceField CharacterField(const char* stored, int width, const char* allowed, int column, int row) {
  ChoiceField field;
  field.column = column;
  field.row = row;
  pit::ui::StartChoiceEditor(field.ed, static_cast<size_t>(width), stored,
                             Rules({pit::ui::CharacterOfSet, allowed}, false));
  return field;
}

ChoiceField CodeField(const char* stored, const pit::FeatureItem& item, int column, int row) {
  ChoiceField field;
  field.column = column;
  field.row = row;
  pit::ui::StartChoiceEditor(field.ed, 2, stored, Rules({pit::ui::CatalogueHexCode, &item}, true));
  return field;
}

ChoiceAnswer ReadCharacterChoice(pit::Console& console, ChoiceField& field,
                                 pit::ui::PagedList* pages) {
  console.SetCursor(field.column, field.row);
  for (;;) {
    const pit::ui::Key k = pit::ui::ReadKey(console);
    if (pages != nullptr) {
      const pit::ui::PageTurn turn = pages->Turn(k);
      if (turn == pit::ui::PageTurn::kTurned) {
        field.ed.cursor = 0;
        return ChoiceAnswer::kPageTurned;
      }
      if (turn == pit::ui::PageTurn::kNoPage) continue;
    }
    switch (pit::ui::ChoiceEditorKey(field.ed, k)) {
      case pit::ui::EditResult::kEsc:
        return ChoiceAnswer::kEscape;
      case pit::ui::EditResult::kEnter:
        if (field.ed.Complete()) return ChoiceAnswer::kAccepted;
        break;
      case pit::ui::EditResult::kContinue:
        if (!k.extended) EchoField(console, field);
        break;
    }
  }
}

int PcidEditLimit(const char* text) {
  // Version "01" texts have 17 characters, "02" texts 18, every later version 25.
  constexpr int kVersion1Length = 17, kVersion2Length = 18, kFullLength = 25;
  if (text[0] == 0) return kFullLength;
  if (text[1] == '1') return kVersion1Length;
  if (text[1] == '2') return kVersion2Length;
  return kFullLength;
}

EditAnswer EditString(pit::Console& console, char* text, size_t capacity, int max, int column,
                      int row, bool pcid) {
  if (capacity == 0) return EditAnswer::kEscape;
  if (static_cast<size_t>(max) >= capacity) max = static_cast<int>(capacity - 1);
  pit::ui::TextEditor ed;
  pit::ui::EditTextInPlace(ed, text, static_cast<size_t>(max), pcid ? kPcidRules : kStringRules);
  console.SetCursor(column, row);
  for (;;) {
    const pit::ui::EditResult result = pit::ui::TextEditorKey(ed, pit::ui::ReadKey(console));
    if (result == pit::ui::EditResult::kEsc) return EditAnswer::kEscape;
    if (result == pit::ui::EditResult::kEnter && text[0] != 0) return EditAnswer::kAccepted;
    // The field again, its trailer wiping what a deletion left, the cursor back in place.
    console.SetCursor(column, row);
    console.StdWrite(text, ed.length);
    console.StdWrite(kFieldTrailer, sizeof kFieldTrailer - 1);
    if (pcid) {
      console.SetCursor(kPcidLiveColumn, kPcidLiveRow);
      console.StdPrintf("%d(%d) ", PcidEditLimit(text), static_cast<int>(ed.cursor) + 1);
    }
    console.SetCursor(column + static_cast<int>(ed.cursor), row);
  }
}

}  // namespace nk
