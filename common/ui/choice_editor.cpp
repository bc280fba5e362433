#include "common/ui/choice_editor.h"

#include "common/hex.h"
#include "common/text.h"

namespace pit::ui {

namespace {

constexpr uint8_t kDigitsPerCode = 16;

// Tries all sixteen second digits, so a first digit that leads to no accepted code is refused as
// soon as it is typed.
bool SomeCodeStartsWith(const FeatureItem& item, char first) {
  const char* const kDigits = "0123456789ABCDEF";
  for (size_t i = 0; i < kDigitsPerCode; ++i)
    if (CodeAccepted(item, first, kDigits[i])) return true;
  return false;
}

}  // namespace

size_t ChoiceEditor::Filled() const {
  size_t n = 0;
  while (n < width && value[n] != rules.empty) ++n;
  return n;
}

void StartChoiceEditor(ChoiceEditor& ed, size_t width, const char* stored, const ChoiceRules& rules) {
  ed.width = width < kMaxChoiceWidth ? width : kMaxChoiceWidth;
  ed.rules = rules;
  ed.cursor = 0;
  // The copy does not stop at a zero, so a non-null `stored` must supply ed.width characters.
  for (size_t i = 0; i < ed.width; ++i) ed.value[i] = stored != nullptr ? stored[i] : rules.empty;
  ed.value[ed.width] = '\0';
}

EditResult ChoiceEditorKey(ChoiceEditor& ed, const Key& k) {
  ed.typedAt = kNothingTyped;
  if (k.Is(key::kEnter)) return EditResult::kEnter;
  if (k.Is(key::kEsc)) return EditResult::kEsc;
  const ChoiceRules& r = ed.rules;
  if (k.extended) {
    if (!r.arrows) return EditResult::kContinue;
    if (k.code == key::kLeft && ed.cursor > 0) --ed.cursor;
    if (k.code == key::kRight && ed.cursor < ed.Filled()) ++ed.cursor;
    return EditResult::kContinue;
  }
  if (k.Is(key::kBackspace)) {
    if (ed.cursor == 0 || r.backspace == ChoiceBackspace::kIgnored) return EditResult::kContinue;
    --ed.cursor;
    if (r.backspace == ChoiceBackspace::kCloseGap) {
      for (size_t i = ed.cursor; i + 1 < ed.width; ++i) ed.value[i] = ed.value[i + 1];
      ed.value[ed.width - 1] = r.empty;
    } else {
      ed.value[ed.cursor] = r.empty;
    }
    return EditResult::kContinue;
  }
  const bool atEnd = ed.cursor >= ed.width;
  if (atEnd && !r.stayAtLast) return EditResult::kContinue;
  const size_t position = atEnd ? ed.width - 1 : ed.cursor;
  char c = k.Char();
  if (!r.rule.accepts(ed.value, position, c, r.rule.context)) return EditResult::kContinue;
  ed.value[position] = c;
  ed.typedAt = position;
  if (r.clearsFollowing)
    for (size_t i = position + 1; i < ed.width; ++i) ed.value[i] = r.empty;
  ed.cursor = r.stayAtLast && position + 1 == ed.width ? position : position + 1;
  return EditResult::kContinue;
}

bool CharacterOfSet(const char*, size_t, char& c, const void* context) {
  if (!Contains(static_cast<const char*>(context), c)) return false;
  c = ToUpper(c);
  return true;
}

bool CatalogueCharacter(const char*, size_t, char& c, const void* context) {
  return CharacterAccepted(*static_cast<const FeatureItem*>(context), c);
}

bool CatalogueHexCode(const char* value, size_t position, char& c, const void* context) {
  const FeatureItem& item = *static_cast<const FeatureItem*>(context);
  if (!IsHexDigit(c)) return false;
  c = HexToUpper(c);
  if (position == 0) return SomeCodeStartsWith(item, c);
  // Needs value[0] as stored by the first step, already upper case; positions after the second
  // take nothing.
  return position == 1 && CodeAccepted(item, value[0], c);
}

}  // namespace pit::ui
