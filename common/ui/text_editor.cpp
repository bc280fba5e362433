/*
 * Edits one line of text in a buffer the caller provides, one key per call. StartTextEditor or
 * EditTextInPlace sets up the state, then TextEditorKey changes it, keeping cursor <= length <=
 * width. RestartTextEditor reloads a value into the same buffer under the same rules. Enter and
 * Esc are only reported and leave the value as it stands.
 */
#include "common/ui/text_editor.h"

#include "common/text.h"

namespace pit::ui {

namespace {

// Removes the character at `at`; the ones after it move up and the freed end is marked.
void DeleteAt(TextEditor& ed, size_t at) {
  // `at` must be below the length, as both callers ensure; at length 0 the index of the freed end
  // would wrap. Deleting at 1 in "ABCD" leaves "ACD" with the mark at index 3.
  for (size_t i = at; i + 1 < ed.length; ++i) ed.value[i] = ed.value[i + 1];
  ed.value[ed.length - 1] = ed.rules.endMark;
  --ed.length;
  ed.typed = true;
}

// Asked again for every typed character, since an edit can change the live limit; the rule can
// only narrow the width.
size_t Limit(const TextEditor& ed) {
  if (ed.rules.limit == nullptr) return ed.width;
  const size_t live = ed.rules.limit(ed.value);
  return live < ed.width ? live : ed.width;
}

}  // namespace

bool AnyCharacter(const char*, size_t, char&) { return true; }

bool HexLettersUpper(const char*, size_t, char& c) {
  c = HexToUpper(c);
  return true;
}

void StartTextEditor(TextEditor& ed, char* buffer, const char* stored, size_t width, char lowest,
                     const TextRules& rules) {
  ed.value = buffer;
  ed.width = width;
  ed.rules = rules;
  ed.typed = false;
  RestartTextEditor(ed, stored, lowest);
}

void RestartTextEditor(TextEditor& ed, const char* stored, char lowest) {
  size_t n = 0;
  while (n < ed.width && stored[n] >= lowest && stored[n] <= kLastPrintable) {
    ed.value[n] = stored[n];
    ++n;
  }
  // A stored value of full width puts this zero at index `width`, hence the buffer's extra byte.
  ed.value[n] = '\0';
  ed.length = n;
  ed.loaded = n;
  ed.cursor = 0;
}

void EditTextInPlace(TextEditor& ed, char* buffer, size_t width, const TextRules& rules) {
  ed.value = buffer;
  ed.width = width;
  ed.rules = rules;
  ed.typed = false;
  ed.length = BoundedLength(buffer, width);
  ed.value[ed.length] = '\0';
  ed.loaded = ed.length;
  ed.cursor = 0;
}

EditResult TextEditorKey(TextEditor& ed, const Key& k) {
  if (k.Is(key::kEnter)) return EditResult::kEnter;
  if (k.Is(key::kEsc)) return EditResult::kEsc;
  if (k.IsExtended(key::kLeft)) {
    if (ed.cursor > 0) --ed.cursor;
  } else if (k.IsExtended(key::kRight)) {
    if (ed.cursor < ed.length) ++ed.cursor;
  } else if (k.IsExtended(key::kDel)) {
    if (ed.rules.deleteKey && ed.cursor < ed.length) DeleteAt(ed, ed.cursor);
  } else if (k.Is(key::kBackspace)) {
    if (ed.cursor > 0) {
      --ed.cursor;
      DeleteAt(ed, ed.cursor);
    }
  } else if (!k.extended && k.code >= ed.rules.firstTyped && k.code <= ed.rules.lastTyped) {
    char c = k.Char();
    if (ed.cursor < Limit(ed) && ed.rules.filter(ed.value, ed.cursor, c)) {
      ed.value[ed.cursor++] = c;
      // Overwriting inside the value keeps its length; only typing at its end grows it.
      if (ed.cursor > ed.length) {
        ed.length = ed.cursor;
        if (ed.rules.zeroTerminated) ed.value[ed.length] = '\0';
      }
      ed.typed = true;
    }
  }
  return EditResult::kContinue;
}

}  // namespace pit::ui
